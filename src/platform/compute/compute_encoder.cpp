/*
 * Checks and records one compute dispatch at a time into the owning command buffer. The set
 * methods only fill a map from binding number to resource, and that map persists across dispatches
 * and pipeline changes. dispatchThreadgroups checks the pipeline, group size, device limits and
 * bindings, then writes a fresh descriptor set. It next asks the command buffer to order the
 * command and move its images to GENERAL, and only then records the bind and the dispatch. Any
 * failed check goes to the command buffer's fail(), and that dispatch records nothing.
 */
#include "platform/compute/compute_encoder.h"

#include <string>
#include <vector>

#include "platform/compute/command_buffer.h"

namespace platform::compute {

void ComputeEncoder::setComputePipelineState(std::shared_ptr<ComputePipeline> pipeline) { pipeline_ = std::move(pipeline); }

void ComputeEncoder::setTexture(std::shared_ptr<Image2D> texture, std::uint32_t binding) {
    // Each setter replaces the whole entry, so setting a texture at binding 3 and then a buffer at
    // binding 3 leaves only the buffer.
    bound_[binding] = Bound{.texture = std::move(texture)};
}

void ComputeEncoder::setBuffer(std::shared_ptr<Buffer> buffer, std::uint64_t offset, std::uint32_t binding) {
    bound_[binding] = Bound{.buffer = std::move(buffer), .offset = offset};
}

void ComputeEncoder::setSampler(std::shared_ptr<Sampler> sampler, std::uint32_t binding) {
    bound_[binding] = Bound{.sampler = std::move(sampler)};
}

void ComputeEncoder::dispatchThreadgroups(ThreadgroupSize threadgroups, ThreadgroupSize threadsPerThreadgroup) {
    CommandBuffer& owner = *commandBuffer_;
    const std::string operation = "dispatch " + (pipeline_ ? pipeline_->functionName() : std::string("(no pipeline)"));
    if (ended_) return owner.fail(ComputeError::other(operation, "the encoder has ended"));
    if (!pipeline_) return owner.fail(ComputeError::other(operation, "no pipeline is set"));
    if (threadsPerThreadgroup != pipeline_->threadsPerThreadgroup()) {
        return owner.fail(ComputeError::other(operation, "the thread-group size differs from the pipeline's"));
    }
    const DeviceInfo& info = owner.device_->info();
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis is checked on its own: with a limit of 65535 on x, 70000 groups on x fails
        // even when y and z are 1.
        if (threadgroups[axis] > info.maxComputeWorkGroupCount[axis]) {
            return owner.fail(ComputeError::other(operation, "more thread groups than the device allows"));
        }
    }

    // Gathers the resources first: images need their layouts before the set is used.
    std::vector<Image2D*> images;
    for (const Binding& binding : pipeline_->bindings()) {
        const auto found = bound_.find(binding.index);
        const bool isImage = binding.kind == BindingKind::sampledImage || binding.kind == BindingKind::storageImage;
        // The entry must hold the field that matches the pipeline's kind: a buffer set at binding
        // 2 where the pipeline wants a storage image leaves texture null and gives "binding 2 is
        // not set".
        const bool present = found != bound_.end() &&
                             (isImage ? found->second.texture != nullptr
                                      : binding.kind == BindingKind::sampler ? found->second.sampler != nullptr
                                                                             : found->second.buffer != nullptr);
        if (!present) {
            return owner.fail(ComputeError::other(operation, "binding " + std::to_string(binding.index) + " is not set"));
        }
        if (isImage) images.push_back(found->second.texture.get());
    }
    const VkDescriptorSet set = owner.allocateDescriptorSet(pipeline_->setLayout());
    // A null set means no set could be allocated; the dispatch stops here with no command
    // recorded.
    if (set == VK_NULL_HANDLE) return;

    std::vector<VkDescriptorImageInfo> imageInfos;
    std::vector<VkDescriptorBufferInfo> bufferInfos;
    // The reserves matter because each write keeps a pointer to the back element, and at most one
    // info per binding is pushed, so no push_back reallocates and moves an earlier info.
    imageInfos.reserve(pipeline_->bindings().size());
    bufferInfos.reserve(pipeline_->bindings().size());
    std::vector<VkWriteDescriptorSet> writes;
    for (const Binding& binding : pipeline_->bindings()) {
        // at() cannot throw here, as the first loop already returned on any binding without a
        // usable entry.
        const Bound& resource = bound_.at(binding.index);
        VkWriteDescriptorSet write{.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                                   .dstSet = set,
                                   .dstBinding = binding.index,
                                   .descriptorCount = 1,
                                   .descriptorType = descriptorType(binding.kind)};
        switch (binding.kind) {
            case BindingKind::sampledImage:
            case BindingKind::storageImage:
                // GENERAL matches the layout prepareCommand leaves images in before the dispatch
                // runs.
                imageInfos.push_back({VK_NULL_HANDLE, resource.texture->view(), VK_IMAGE_LAYOUT_GENERAL});
                write.pImageInfo = &imageInfos.back();
                // Retaining ties the resource's lifetime to the command buffer, so replacing the
                // encoder's entry later does not free it.
                owner.retain(resource.texture);
                break;
            case BindingKind::sampler:
                imageInfos.push_back({resource.sampler->handle(), VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED});
                write.pImageInfo = &imageInfos.back();
                owner.retain(resource.sampler);
                break;
            case BindingKind::storageBuffer:
                bufferInfos.push_back({resource.buffer->handle(), resource.offset, VK_WHOLE_SIZE});
                write.pBufferInfo = &bufferInfos.back();
                owner.retain(resource.buffer);
                break;
        }
        writes.push_back(write);
    }
    vkUpdateDescriptorSets(owner.device_->handle(), static_cast<std::uint32_t>(writes.size()), writes.data(), 0, nullptr);

    // Ordering and layout moves are recorded before the bind and dispatch, so the dispatch sees
    // earlier writes and finds its images in GENERAL.
    owner.prepareCommand(images);
    vkCmdBindPipeline(owner.commandBuffer_, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline_->handle());
    vkCmdBindDescriptorSets(owner.commandBuffer_, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline_->layout(), 0, 1, &set, 0,
                            nullptr);
    vkCmdDispatch(owner.commandBuffer_, threadgroups[0], threadgroups[1], threadgroups[2]);
    owner.retain(pipeline_);
    owner.dispatches_.push_back({pipeline_->functionName(), threadgroups, threadsPerThreadgroup});
}

void ComputeEncoder::endEncoding() {
    // A second call does nothing; clearing encoding_ lets the command buffer take another encoder
    // or transfer command.
    if (ended_) return;
    ended_ = true;
    commandBuffer_->encoding_ = false;
}

}  // namespace platform::compute
