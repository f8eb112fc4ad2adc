// The floor for the game's start-up and frame loop: an SDL2 window with an OpenGL ES 3.0 context
// that clears, draws one textured quad and swaps, paced to the display like the game, and
// reports its first frame the way the game does (MV_FRAME_REPORT). Ends on a close request.
// With --fullscreen it opens full screen, as the game does by default.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/web_frame_report.h"

namespace {

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

constexpr const char* VERTEX = R"(#version 300 es
in vec2 position;
out vec2 uv;
void main() {
    uv = position * 0.5 + 0.5;
    gl_Position = vec4(position * 0.8, 0.0, 1.0);
})";

constexpr const char* FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() { colour = texture(picture, uv); })";

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument is checked, so --fullscreen has no effect in a later position.
    const bool fullscreen = argc > 1 && std::strcmp(argv[1], "--fullscreen") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    // SDL applies these attributes when it creates the window and its context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    // A failed window leaves the context null as well, so the single check below covers both
    // failures and SDL_GetError describes whichever happened.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, FRAGMENT));
    // Attribute locations are fixed at link time, and the shader gives no layout for position.
    // Binding it to 0 before glLinkProgram is what makes it match the glVertexAttribPointer call
    // on index 0.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    // Four corners in triangle strip order. The vertex shader scales them by 0.8, so the corner
    // (-1, -1) lands at (-0.8, -0.8) with uv (0, 0), and a border of clear colour stays visible.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0, vbo = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    std::vector<unsigned char> pixels(256 * 256 * 4);
    // A gradient with red growing by column and green by row: pixel 300 is column 44 of row 1, so
    // it gets red 44 and green 1.
    for (int i = 0; i < 256 * 256; ++i) {
        pixels[i * 4 + 0] = static_cast<unsigned char>(i % 256);
        pixels[i * 4 + 1] = static_cast<unsigned char>(i / 256);
        pixels[i * 4 + 2] = 128;
        pixels[i * 4 + 3] = 255;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter reads mipmaps, and only level 0 is uploaded. Without this line
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    SDL_DisplayMode mode{};
    // SDL gives a refresh rate of 0 when it is unspecified, so that case and a failed query both
    // fall back to 60 Hz.
    const double frame_time = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0
                                  ? 1.0 / mode.refresh_rate
                                  : 1.0 / 60.0;
    bool reported = false, running = true;
    while (running) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        // A close request ends the loop only after the current frame has been drawn and swapped.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                running = false;
        int width = 0, height = 0;
        // With high DPI allowed, the drawable can have more pixels than the window size suggests.
        // It is read every frame because the window can be resized.
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.02f, 0.08f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (!reported) {
            reported = true;
            mv::report_rendered_frame(width, height);
        }
        SDL_GL_SwapWindow(window);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        // Sleeps off what the swap left of the frame. At 60 Hz a frame is 16.67 ms: after 5 ms of
        // work the delay is 11 ms, the fraction being cut, and from about 15.8 ms on there is no
        // delay.
        if (spent < frame_time * 0.95)
            SDL_Delay(static_cast<Uint32>((frame_time - spent) * 1000.0));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
