// A small program that exercises the browser pipeline end to end with the same libraries as the
// game: an SDL2 window with an OpenGL ES 3.0 (WebGL2) context, a shaded triangle, a glyph shaped
// by HarfBuzz and rasterised by FreeType, a file kept in the user data folder across runs, and
// the frame report that the browser test reads.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/web_frame_loop.h"
#include "engine/platform/web_frame_report.h"

namespace {

// Window size as asked of SDL; draw() takes the viewport from the drawable size instead.
constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

// The locations 0 and 1 are written into the shader and must match the attribute indices that
// main() sets up.
const char* const VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec3 color;
out vec3 v_color;
void main() {
    v_color = color;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char* const FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
in vec3 v_color;
out vec4 FRAG_COLOR;
void main() { FRAG_COLOR = vec4(v_color, 1.0); })";

// A compile error goes to stderr with up to 511 characters of the driver's log; the shader name is
// returned in either case.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
    }
    return shader;
}

// Counts this program's runs in the user data folder (the browser keeps it in its store).
int count_visit() {
    // Without HOME the file goes into the current directory.
    const char* home = std::getenv("HOME");
    const std::string path = std::string(home ? home : ".") + "/mirre_web_probe_visits.txt";
    int visits = 0;
    // A missing file leaves visits at 0, so the first run returns 1; a file holding 4 is rewritten
    // as 5. The reading stream is a temporary, closed at the end of this statement, before the
    // file is truncated for writing.
    std::ifstream(path) >> visits;
    ++visits;
    std::ofstream(path, std::ios::trunc) << visits << '\n';
    return visits;
}

// Shapes "M" with the font at `path` and returns its glyph's width in pixels at 64 px, or -1.
int shaped_glyph_width(const char* path) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int width = -1;
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path, 0, &face) == 0) {
        // A width of 0 means the same as the height. The size has to be set before the HarfBuzz
        // font is created, since that font takes its scale from the face at creation.
        FT_Set_Pixel_Sizes(face, 0, 64);
        hb_font_t* font = hb_ft_font_create_referenced(face);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, "M", -1, 0, -1);
        // Fills in direction, script and language from the text, which shaping relies on.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        // After shaping, codepoint holds a glyph index rather than a Unicode value, which is what
        // FT_Load_Glyph expects. Any other glyph count or a failed load leaves the width at -1.
        if (count == 1 && FT_Load_Glyph(face, glyphs[0].codepoint, FT_LOAD_RENDER) == 0) {
            // This is the width of the rendered bitmap, so the ink alone, not the advance to the
            // next glyph.
            width = static_cast<int>(face->glyph->bitmap.width);
        }
        // The HarfBuzz font holds its own reference to the face, so it is released before the
        // library goes.
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
    }
    // Closing the library also frees the face opened from it, and this runs even when the font
    // file could not be opened.
    if (library != nullptr)
        FT_Done_FreeType(library);
    return width;
}

// State that main() fills in once and draw() uses on every frame; reported keeps the frame report
// to the first one.
struct Probe {
    SDL_Window* window = nullptr;
    GLuint program = 0;
    GLuint vao = 0;
    bool reported = false;
};

// Draws one frame and returns true, or returns false on a close request before drawing anything.
bool draw(Probe& probe) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(probe.window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.07f, 0.05f, 0.04f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(probe.program);
    glBindVertexArray(probe.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (!probe.reported) {
        probe.reported = true;
        mv::report_rendered_frame(width, height);
    }
    SDL_GL_SwapWindow(probe.window);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Static storage lets the lambda given to run_frame_loop use the probe without capturing it.
    static Probe probe;
    probe.window = SDL_CreateWindow("web probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    if (probe.window == nullptr || SDL_GL_CreateContext(probe.window) == nullptr) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    probe.program = glCreateProgram();
    glAttachShader(probe.program, compile(GL_VERTEX_SHADER, VERTEX_SHADER));
    glAttachShader(probe.program, compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER));
    glLinkProgram(probe.program);
    // Three vertices of five floats each: x, y, then red, green, blue. The stride is therefore 20
    // bytes and the colour starts 8 bytes in; the first vertex is (-0.6, -0.6) in the colour
    // (0.85, 0.25, 0.2).
    const float vertices[] = {-0.6f, -0.6f, 0.85f, 0.25f, 0.2f,  0.6f, -0.6f, 0.2f,
                              0.7f,  0.35f, 0.0f,  0.7f,  0.95f, 0.8f, 0.3f};
    GLuint buffer = 0;
    glGenVertexArrays(1, &probe.vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(probe.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));

    const int visits = count_visit();
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library library = nullptr;
    // This library is opened only to read its version; shaped_glyph_width opens its own. If it
    // fails to start, the version prints as 0.0.0.
    if (FT_Init_FreeType(&library) == 0) {
        FT_Library_Version(library, &major, &minor, &patch);
        FT_Done_FreeType(library);
    }
    std::printf("web probe: visit %d, FreeType %d.%d.%d, HarfBuzz %s\n", visits, major, minor,
                patch, hb_version_string());
    // The optional first argument is a font file path; a width of -1 in the output means the glyph
    // could not be loaded, shaped or rendered.
    if (argc > 1)
        std::printf("web probe: glyph M of %s is %d px wide\n", argv[1],
                    shaped_glyph_width(argv[1]));
    mv::run_frame_loop([] { return draw(probe); });
    SDL_Quit();
    return 0;
}
