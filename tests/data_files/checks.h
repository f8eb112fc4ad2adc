#pragma once

// What each kind of data file must be, as functions over decoded content; each returns the
// problems it finds (empty when the file is fit for its users).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data_file_table.h"

namespace mirre::data_files {

struct Image {
    int width = 0;
    int height = 0;
    int channels_in_file = 0;         // 2 or 4 when the file carries alpha
    std::vector<std::uint8_t> rgba;   // width * height * 4

    std::uint8_t alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};

// Decodes a PNG (or any picture stb_image reads); false with a reason on failure.
bool load_image(const std::string& file, Image& image, std::string& error);

// same_size_ref: the picture named by spec.same_size_as, when there is one and it loaded.
std::vector<std::string> picture_problems(const PictureSpec& spec, const Image& image,
                                          const Image* same_size_ref);

std::vector<std::string> svg_problems(std::string_view text);

// mono: the sound mixed down to one channel, at `rate` frames per second.
std::vector<std::string> sound_problems(SoundKind kind, const std::vector<float>& mono, int rate);

std::vector<std::string> shader_problems(const ShaderSpec& spec, std::string_view source);

// The data files a C++ source names as whole string literals ("assets/....png" and the like),
// outside comments; patterns ("scenario_%d.wav") and folders are left out.
std::vector<std::string> data_paths_named_in(std::string_view source);

// Opens the font file with FreeType.
std::vector<std::string> font_problems(const FontSpec& spec, const std::string& file);

}  // namespace mirre::data_files
