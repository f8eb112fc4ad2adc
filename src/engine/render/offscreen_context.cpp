/*
 * Creates an OpenGL ES 3 context on EGL's surfaceless platform and ties its life to an object.
 * create() goes from client extensions to display, context and current context, and reports the
 * first step that fails through `error`. The destructor undoes those steps in reverse.
 */
#include "engine/render/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace mv {

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<OffscreenContext> {
        if (error) *error = what;
        return nullptr;
    };
#ifdef __EMSCRIPTEN__
    // The browser build draws only into its page's canvas.
    return fail("no offscreen context in the browser build");
#else
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!client || !std::strstr(client, "EGL_MESA_platform_surfaceless")) return fail("EGL has no surfaceless platform");
    // Extension functions are looked up at run time, and the lookup can give null.
    auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_display) return fail("eglGetPlatformDisplayEXT is missing");
    EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return fail("EGL display does not start");
    // Owned from here on, so each later failure return runs the destructor, which terminates the
    // display and destroys the context if there is one.
    std::unique_ptr<OffscreenContext> ctx(new OffscreenContext());
    ctx->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL cannot bind OpenGL ES");
    const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
    if (context == EGL_NO_CONTEXT) return fail("no OpenGL ES 3.0 context");
    ctx->context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return fail("context cannot be made current");
    return ctx;
#endif
}

OffscreenContext::~OffscreenContext() {
    if (!display_) return;
    // Released first, because EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
    eglReleaseThread();
}

void OffscreenContext::make_current() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

std::string OffscreenContext::renderer() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when no context is current, and a std::string must not be built from
    // null.
    return r ? r : "";
}

}  // namespace mv
