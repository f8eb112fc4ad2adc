// Walks every data file the game names and checks that it is there and fit for its users.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

#include "checks.h"
#include "data_file_table.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/io/resource_path.h"
#include "required_files.h"

namespace mirre::data_files {

// Parameters print as their paths in test reports.
void PrintTo(const FontSpec& spec, std::ostream* os) { *os << spec.path; }
// These overloads stand outside the unnamed namespace, beside the spec types, where GoogleTest's
// argument-dependent lookup finds them.
void PrintTo(const SoundSpec& spec, std::ostream* os) { *os << spec.path; }
void PrintTo(const PictureSpec& spec, std::ostream* os) { *os << spec.path; }
void PrintTo(const ShaderSpec& spec, std::ostream* os) { *os << spec.path; }

namespace {

namespace fs = std::filesystem;

// A test name from a path: its letters and digits, the rest as '_', after its index so that two
// paths never share one.
template <class Info>
std::string name_of(const Info& info, std::string_view path) {
    // The index matters because only the file name is kept: `selected_card_model.png` is listed in
    // two folders, and GoogleTest refuses duplicate names. The font at index 3 becomes
    // `3_SourceSans3_Regular_ttf`.
    std::string name = std::to_string(info.index) + "_";
    const std::size_t slash = path.rfind('/');
    // A path without a slash is used whole. The cast to `unsigned char` is needed because bytes of
    // accented letters can be negative as `char`, which `std::isalnum` does not accept.
    for (char c : path.substr(slash == std::string_view::npos ? 0 : slash + 1))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

void report(std::string_view path, const std::vector<std::string>& problems) {
    // `ADD_FAILURE` does not end the test, so one run shows all the problems of a file.
    for (const std::string& problem : problems) ADD_FAILURE() << path << " " << problem;
}

std::string read_text(const fs::path& file) {
    // Binary mode keeps the bytes as stored, without newline conversion. A file that cannot be
    // opened gives an empty string, so callers test for existence first.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- fonts (always required) ----------------------------------------------------------------

class FontFile : public testing::TestWithParam<FontSpec> {};

TEST_P(FontFile, OpensWithEveryGlyphAndItsWeights) {
    const FontSpec& spec = GetParam();
    const fs::path file = mv::resource_path(spec.path);
    // The assertion leaves the test at once, so a missing font gives this one message rather than
    // the failures that would follow from opening it.
    ASSERT_TRUE(fs::exists(file)) << spec.path << " is missing";
    report(spec.path, font_problems(spec, file.string()));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, FontFile, testing::ValuesIn(FONTS),
                         [](const auto& info) { return name_of(info, info.param.path); });

// ---- sounds (ours, always required) ---------------------------------------------------------

class SoundFile : public testing::TestWithParam<SoundSpec> {};

TEST_P(SoundFile, DecodesAndPlaysWell) {
    const SoundSpec& spec = GetParam();
    const fs::path file = mv::resource_path(spec.path);
    ASSERT_TRUE(fs::exists(file)) << spec.path << " is missing";
    auto load = mv::AudioStreamWav::load_file(file.string());
    // `load.stream` is used only after this has passed.
    ASSERT_TRUE(load) << spec.path << " does not decode: " << load.error;
    const std::vector<float>& stereo = load.stream->stereo_frames();
    // Samples are interleaved left, right, so two floats make one mono sample.
    std::vector<float> mono(stereo.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // A channel that clips is a fault even where the other one hides it in the mix-down.
        const float l = stereo[2 * i], r = stereo[2 * i + 1];
        // The louder side is kept with its sign: 0.2 and -0.9 give -0.9, where an average would
        // give -0.35.
        mono[i] = std::abs(l) >= std::abs(r) ? l : r;
    }
    report(spec.path, sound_problems(spec.kind, mono, load.stream->sample_rate()));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, SoundFile, testing::ValuesIn(sound_specs()),
                         [](const auto& info) { return name_of(info, info.param.path); });

TEST(SoundFiles, TogetherStayUnderTheRepositoryBudget) {
    std::uintmax_t bytes = 0;
    for (const SoundSpec& spec : sound_specs()) {
        std::error_code ignored;
        const std::uintmax_t size = fs::file_size(mv::resource_path(spec.path), ignored);
        // A file whose size cannot be read is left out, because `file_size` then returns the
        // largest possible value and would spoil the sum. A missing sound fails in `SoundFile`
        // instead.
        if (!ignored) bytes += size;
    }
    // The limit is 25,000,000 bytes, in decimal megabytes, and the total must stay below it.
    EXPECT_LT(bytes, 25u * 1000u * 1000u) << "all sounds together take " << bytes << " bytes";
}

// ---- pictures (listed as skipped until they have all arrived) ----------------------------------

class PictureFile : public testing::TestWithParam<PictureSpec> {};

TEST_P(PictureFile, HasTheSizeShapeAndTransparencyItsUsersNeed) {
    const PictureSpec& spec = GetParam();
    const fs::path file = mv::resource_path(spec.path);
    // `FAIL` and `GTEST_SKIP` both return from the test, so nothing below runs without a file.
    // While `PICTURES_REQUIRED` is true the skip is not reached.
    if (!fs::exists(file)) {
        if (PICTURES_REQUIRED) FAIL() << spec.path << " is missing";
        GTEST_SKIP() << "not drawn yet: " << spec.path;
    }
    Image image;
    std::string error;
    ASSERT_TRUE(load_image(file.string(), image, error)) << spec.path << " does not decode: " << error;
    Image reference;
    // A reference that is not named or does not load is passed as null. Each picture named in
    // `same_size_as` also has a row of its own in the table, so its absence is reported there.
    const bool has_reference = !spec.same_size_as.empty() &&
                               load_image(mv::resource_path(spec.same_size_as).string(), reference, error);
    report(spec.path, picture_problems(spec, image, has_reference ? &reference : nullptr));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, PictureFile, testing::ValuesIn(picture_specs()),
                         [](const auto& info) { return name_of(info, info.param.path); });

class SvgIcon : public testing::TestWithParam<std::string_view> {};

TEST_P(SvgIcon, IsAnSvgDocument) {
    const fs::path file = mv::resource_path(GetParam());
    if (!fs::exists(file)) {
        if (PICTURES_REQUIRED) FAIL() << GetParam() << " is missing";
        GTEST_SKIP() << "not drawn yet: " << GetParam();
    }
    // Icons are checked as text, without being drawn.
    report(GetParam(), svg_problems(read_text(file)));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, SvgIcon, testing::ValuesIn(SVG_ICONS),
                         [](const auto& info) { return name_of(info, info.param); });

// ---- shader programs (a program still to come is listed as skipped) ----------------------------

class ShaderProgram : public testing::TestWithParam<ShaderSpec> {};

TEST_P(ShaderProgram, DeclaresEveryParameterItsUsersSet) {
    const ShaderSpec& spec = GetParam();
    // The table stores program paths without the ending. The full name serves for the file and the
    // messages, while `shader_required` must get the bare path, as its list is compared by exact
    // text.
    const std::string path = std::string(spec.path) + ".glsl";
    const fs::path file = mv::resource_path(path);
    if (!fs::exists(file)) {
        if (shader_required(spec.path)) FAIL() << path << " is missing";
        GTEST_SKIP() << "not written yet: " << path;
    }
    report(path, shader_problems(spec, read_text(file)));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, ShaderProgram, testing::ValuesIn(SHADERS),
                         [](const auto& info) { return name_of(info, info.param.path); });

// ---- the paths the code names ----------------------------------------------------------------

TEST(PathsInCode, AreAllInTheDataFileTable) {
    // Paths are compared as exact text, so a row must be spelled as the code spells it. Shader
    // programs are not added to this set.
    std::set<std::string> listed;
    for (const FontSpec& spec : FONTS) listed.emplace(spec.path);
    for (const SoundSpec& spec : sound_specs()) listed.insert(spec.path);
    for (const PictureSpec& spec : picture_specs()) listed.insert(spec.path);
    for (std::string_view icon : SVG_ICONS) listed.emplace(icon);

    const fs::path src = mv::resource_path("src");
    // The iterator below would throw on a missing folder, so this stops first with a plain
    // failure.
    ASSERT_TRUE(fs::is_directory(src));
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        // Only headers and `.cpp` files are read; a path named in a source with another ending
        // goes unnoticed.
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        // The comparison runs one way: a path in the code without a row fails, while a row that no
        // source names does not. `EXPECT_TRUE` lets the walk go on, so one run lists every
        // unlisted path.
        for (const std::string& path : data_paths_named_in(read_text(entry.path())))
            EXPECT_TRUE(listed.contains(path))
                << fs::relative(entry.path(), mv::resource_root()).string() << " names " << path
                << ", which tests/data_files/data_file_table.h does not list: add its row there";
    }
}

}  // namespace
}  // namespace mirre::data_files
