#pragma once
// Records compute dispatches into a command buffer: set a pipeline and its resources, then
// dispatch thread groups. Resources stay bound across dispatches of one encoder.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/compute/buffer.h"
#include "platform/compute/compute_pipeline.h"
#include "platform/compute/image2d.h"
#include "platform/compute/sampler.h"

namespace platform::compute {

class CommandBuffer;

class ComputeEncoder {
public:
    void setComputePipelineState(std::shared_ptr<ComputePipeline> pipeline);
    // The resource at that binding number of the pipeline's descriptor set.
    void setTexture(std::shared_ptr<Image2D> texture, std::uint32_t binding);
    void setBuffer(std::shared_ptr<Buffer> buffer, std::uint64_t offset, std::uint32_t binding);
    void setSampler(std::shared_ptr<Sampler> sampler, std::uint32_t binding);

    // Runs the pipeline over `threadgroups` groups. `threadsPerThreadgroup` must be the size the
    // pipeline was made with, every binding of the pipeline must be set, and the counts must be
    // within the device's limits; otherwise the command buffer fails on commit.
    void dispatchThreadgroups(ThreadgroupSize threadgroups, ThreadgroupSize threadsPerThreadgroup);
    void endEncoding();

private:
    friend class CommandBuffer;
    explicit ComputeEncoder(CommandBuffer& commandBuffer) : commandBuffer_(&commandBuffer) {}

    struct Bound {
        std::shared_ptr<Image2D> texture;
        std::shared_ptr<Buffer> buffer;
        std::uint64_t offset = 0;
        std::shared_ptr<Sampler> sampler;
    };

    CommandBuffer* commandBuffer_;
    std::shared_ptr<ComputePipeline> pipeline_;
    std::map<std::uint32_t, Bound> bound_;
    bool ended_ = false;
};

}  // namespace platform::compute
