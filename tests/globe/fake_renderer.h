#pragma once
// A renderer without a graphics API for the coordinator's tests: it draws nothing but hit-tests
// the scene on the CPU like the real one.

#include "platform/scene/renderer.h"

namespace globe::testing {

class FakeRenderer final : public scene::Renderer {
public:
    explicit FakeRenderer(scene::Size size = {800, 600}) : size_(size) {}
    scene::Size viewSize() const override { return size_; }

private:
    scene::Size size_;
};

}  // namespace globe::testing
