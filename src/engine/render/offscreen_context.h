#pragma once

#include <memory>
#include <string>

namespace mv {

// An OpenGL ES 3 context with no window and no display (EGL surfaceless, e.g. Mesa's software
// rasteriser), made current on creation. For tests, tools and headless runs.
class OffscreenContext {
public:
    static std::unique_ptr<OffscreenContext> create(std::string* error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void make_current();
    // GL_RENDERER, for reports ("llvmpipe ..." for software GL).
    std::string renderer() const;

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace mv
