// The checks themselves, on small made-up files: each fault a wrong data file could have is caught.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

#include "checks.h"
#include "engine/io/resource_path.h"

namespace mirre::data_files {
namespace {

using testing::HasSubstr;

// A picture whose alpha at each pixel comes from `alpha(x, y)`; channels 3 means no alpha.
Image picture(int w, int h, int channels, const std::function<int(int, int)>& alpha) {
    // The buffer holds four bytes per pixel even when `channels` is 3, so the alpha offset below
    // is the same for both kinds. Colour bytes stay at 200, since the fixtures differ only in
    // size, channel count and alpha. The cast comes first so that the product is computed in
    // `std::size_t`, not `int`.
    Image image{w, h, channels, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
    // With 3 channels the callback is not called and alpha is stored as 255, so the `solid` passed
    // with such pictures has no effect of its own.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] =
                static_cast<std::uint8_t>(channels == 3 ? 255 : alpha(x, y));
    return image;
}

// A disc on a clear ground: transparent corners, solid middle.
int disc(int w, int h, int x, int y) {
    // The half-pixel step measures from pixel centres, and dividing by each side maps the picture
    // to -0.5..0.5. The limit 0.16 is 0.4 squared, so the disc reaches 0.4 of each side and
    // becomes an ellipse on an oblong picture. In a 16 x 16 picture the corner pixel gives 0.469²
    // + 0.469² = 0.44, which is clear.
    const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
    return dx * dx + dy * dy < 0.16 ? 255 : 0;
}

// A card frame: a solid border around a clear art window, clear outside its rounded corners.
int frame(int w, int h, int x, int y) {
    // Only the 2 x 2 block at each corner is cleared, enough to stand for rounding at fixture
    // size.
    if ((x < 2 || x >= w - 2) && (y < 2 || y >= h - 2)) return 0;
    // The window scales with the picture: at 113 x 148 it covers columns 8 to 105 and rows 31 to
    // 132, leaving a solid border around it.
    const bool window = x > 0.07 * w && x < 0.93 * w && y > 0.205 * h && y < 0.895 * h;
    return window ? 0 : 255;
}

// Every problem ends in a newline, and an empty list gives an empty string, which is what the "no
// problems" expectations compare with.
std::string joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
}

// The one problem a fixture must raise, or none at all when `expected` is null.
void expect_reported(const std::vector<std::string>& problems, const char* expected, const char* what) {
    // A substring match lets a fixture raise further problems beside the expected one. The null
    // case is stricter: a single problem of whatever kind fails it, and the comparison prints its
    // text.
    if (expected)
        EXPECT_THAT(joined(problems), HasSubstr(expected)) << what;
    else
        EXPECT_EQ(joined(problems), "") << what;
}

// One row of the picture table: a spec and an image made to satisfy it or to break it in a chosen
// way.
struct PictureCase {
    const char* what;
    PictureSpec spec;
    Image image;
    const char* expected;  // a problem that must be reported; null when none
};

// The cases run in the suite `Fixtures/PictureCheck`; the plain `TEST` further down shares the
// short name but does not use this class or its parameter.
class PictureCheck : public testing::TestWithParam<PictureCase> {};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `PictureCase`. Without it a failure would print the raw bytes of the case.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.what; }

TEST_P(PictureCheck, ReportsWhatIsWrong) {
    const PictureCase& c = GetParam();
    // No row in the table sets `same_size_as`, so there is no reference picture to pass.
    expect_reported(picture_problems(c.spec, c.image, nullptr), c.expected, c.what);
}

// These bind a size and return the two-argument callback `picture` expects. The size must repeat
// the one given to `picture`, or the shape would be drawn to another scale than the image.
const auto disc_at = [](int w, int h) { return [w, h](int x, int y) { return disc(w, h, x, y); }; };
const auto frame_at = [](int w, int h) { return [w, h](int x, int y) { return frame(w, h, x, y); }; };
const auto solid = [](int, int) { return 255; };
const auto clear = [](int, int) { return 0; };

// The numbers sit close to the limits they test. 148 / 113 is 1.310 against the card's 1.314, so
// the small frame passes, while 100 x 100 does not. The logo region ends at 540 + 230 = 770, past
// a width of 700, though 96 + 148 = 244 just fits the height. The scroll picture is clear in rows
// 0 to 112, exactly its first region. The bar is 5 times as wide as tall where 8 is needed. The
// half-filled figure has clear left corners and solid right ones.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PictureCheck,
    testing::Values(
        PictureCase{"a fitting card frame",
                    {.path = "f", .shape = Shape::Card, .alpha = true, .clear_corners = true, .clear_art_window = true},
                    picture(113, 148, 4, frame_at(113, 148)), nullptr},
        PictureCase{"a flame strip one pixel too wide",
                    {.path = "f", .width = 768, .height = 80, .alpha = true},
                    picture(769, 80, 4, disc_at(769, 80)), "should be exactly 768 x 80"},
        PictureCase{"a plate smaller than its nine-slice borders",
                    {.path = "p", .min_width = 57, .min_height = 41}, picture(40, 41, 3, solid), "at least 57 x 41"},
        PictureCase{"an icon saved without alpha", {.path = "i", .alpha = true},
                    picture(16, 16, 3, solid), "needs real transparency"},
        PictureCase{"an icon with alpha but no clear pixel", {.path = "i", .alpha = true},
                    picture(16, 16, 4, solid), "needs real transparency"},
        PictureCase{"an icon that is all clear", {.path = "i", .alpha = true},
                    picture(16, 16, 4, clear), "almost entirely transparent"},
        PictureCase{"a figure on a filled ground",
                    {.path = "c", .shape = Shape::Portrait, .clear_corners = true},
                    picture(20, 30, 4, [](int x, int) { return x < 10 ? 0 : 255; }), "transparent in its corners"},
        PictureCase{"a frame whose art window is painted over",
                    {.path = "f", .clear_art_window = true}, picture(113, 148, 4, disc_at(113, 148)),
                    "inside the art window"},
        PictureCase{"a landscape preview drawn upright", {.path = "p", .shape = Shape::Landscape},
                    picture(30, 40, 3, solid), "should be landscape"},
        PictureCase{"a card back in the wrong proportion", {.path = "b", .shape = Shape::Card},
                    picture(100, 100, 3, solid), "card proportion"},
        PictureCase{"a logo too small for its mark's region",
                    {.path = "l", .solid = {{{540, 96, 230, 148}}}}, picture(700, 244, 3, solid),
                    "lies outside the picture"},
        PictureCase{"a scroll reference with an empty thumb",
                    {.path = "s", .solid = {{{0, 0, 15, 113}, {0, 140, 15, 600}}}},
                    picture(15, 740, 4, [](int, int y) { return y < 113 ? 0 : 255; }), "region (0, 0, 15, 113) is empty"},
        PictureCase{"a loading bar that is not a bar", {.path = "b", .shape = Shape::Bar},
                    picture(100, 20, 3, solid), "should be a bar"}));

// The 32 x 18 map has the same proportion as the 64 x 36 art and must still be reported: equal
// size is required, not equal shape. The message takes its path from the spec and its size from
// the reference image.
TEST(PictureCheck, AlignedMapsMustMatchTheirArtInSize) {
    const PictureSpec spec{.path = "menu/depth_map.png", .same_size_as = "menu/approved_art.png"};
    const Image art = picture(64, 36, 3, solid);
    EXPECT_EQ(joined(picture_problems(spec, picture(64, 36, 3, solid), &art)), "");
    EXPECT_THAT(joined(picture_problems(spec, picture(32, 18, 3, solid), &art)),
                HasSubstr("should match menu/approved_art.png (64 x 36)"));
}

TEST(SvgCheck, AcceptsAnSvgAndRefusesOtherText) {
    EXPECT_TRUE(svg_problems(R"(<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0h1"/></svg>)").empty());
    // Text from another format, here the start of a PNG signature, and an opening tag that is
    // never closed both have to be refused.
    EXPECT_FALSE(svg_problems("\x89PNG\r\n").empty());
    EXPECT_FALSE(svg_problems("<svg").empty());
}

// ---- sounds ---------------------------------------------------------------------------------

constexpr int RATE = 8000;

// `seconds` of a sine at `hz`, peak `amplitude`, optionally fading out over its last 3 s.
std::vector<float> tone(double seconds, double hz, double amplitude, bool fade_out = false) {
    // One sample per step at `RATE`, mono, with a fractional last sample dropped.
    std::vector<float> x(static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        // The factor stays at 1 until 3 s before the end and then falls in a straight line: in a
        // 50 s tone, t = 48.5 gives 1.5 / 3 = 0.5.
        const double fade = fade_out ? std::clamp((seconds - t) / 3.0, 0.0, 1.0) : 1.0;
        // The value is not clamped to -1..1, because the clipping case needs an amplitude of 1.2
        // to reach the check intact.
        x[i] = static_cast<float>(amplitude * fade * std::sin(2.0 * std::numbers::pi * hz * t));
    }
    return x;
}

// One row of the sound table; `kind` decides which rules apply, and `expected` is a part of the
// problem's text, or null when there must be none.
struct SoundCase {
    const char* what;
    SoundKind kind;
    std::vector<float> sound;
    const char* expected;
};

class SoundCheck : public testing::TestWithParam<SoundCase> {};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.what; }

TEST_P(SoundCheck, ReportsWhatIsWrong) {
    const SoundCase& c = GetParam();
    // `RATE` must be the rate `tone` generated with, or lengths in seconds would come out wrong.
    expect_reported(sound_problems(c.kind, c.sound, RATE), c.expected, c.what);
}

// At 200 Hz, 50 s hold exactly 10000 periods, so the end runs smoothly into the start. The extra
// 1/800 s is a quarter period: the tone stops near its peak of 0.5 and would jump to 0 on
// repeating. Tracks other than the 30 s one stay inside 45 to 90 s, so that length is not what
// they are reported for.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, SoundCheck,
    testing::Values(
        SoundCase{"a loop of whole periods", SoundKind::Track, tone(50.0, 200.0, 0.5), nullptr},
        SoundCase{"a loop cut in mid-swing", SoundKind::Track, tone(50.0 + 1.0 / 800.0, 200.0, 0.5),
                  "a click where the end meets the start"},
        SoundCase{"a track that fades out instead of looping", SoundKind::Track,
                  tone(50.0, 200.0, 0.5, true), "the end fades away"},
        SoundCase{"a track too short to loop", SoundKind::Track, tone(30.0, 200.0, 0.5), "45 to 90 s"},
        SoundCase{"a cue that runs on", SoundKind::Cue, tone(6.0, 440.0, 0.5), "longer than a cue"},
        SoundCase{"a cue that clips", SoundKind::Cue, tone(0.5, 440.0, 1.2), "clips"},
        SoundCase{"a silent cue", SoundKind::Cue, tone(0.5, 440.0, 0.001), "silent"},
        SoundCase{"an empty file", SoundKind::Cue, {}, "holds no sound"},
        SoundCase{"a short clean cue", SoundKind::Cue, tone(0.3, 440.0, 0.5), nullptr}));

// ---- shader programs --------------------------------------------------------------------------

TEST(ShaderCheck, FindsEveryDeclaredParameterWhateverItsPrecision) {
    // The second declaration has a precision word before the type and a space before the
    // semicolon; neither may hide the name.
    const ShaderSpec spec{"src/ui/prismatic_capture_tint", {"capture_colour", "flash"}};
    EXPECT_TRUE(shader_problems(spec, "uniform vec3 capture_colour;\nuniform highp float flash ;\n").empty());
}

TEST(ShaderCheck, ReportsAParameterThatIsMissingOrOnlyInAComment) {
    // `flash` appears once in a line comment and once in a block comment, so both kinds have to be
    // ignored, while the real declaration beside them is still found.
    const ShaderSpec spec{"src/ui/prismatic_capture_tint", {"capture_colour", "flash"}};
    const std::string problems =
        joined(shader_problems(spec, "uniform vec3 capture_colour;\n// uniform float flash;\n/* uniform float flash; */"));
    EXPECT_THAT(problems, HasSubstr("declares no uniform `flash`"));
    EXPECT_THAT(problems, testing::Not(HasSubstr("capture_colour")));
}

TEST(ShaderCheck, ReportsAnArrayOfTheWrongLength) {
    // The bracketed number is the length the users set, and the name is matched without it. A
    // plain `vec2` counts as 0 elements, so a missing array is told apart from a short one.
    const ShaderSpec spec{"src/ui/scenario_lighting", {"light_positions[8]", "light_count"}};
    EXPECT_THAT(joined(shader_problems(spec, "uniform vec2 light_positions[4];\nuniform int light_count;")),
                HasSubstr("`light_positions` with 4 elements, its users set 8"));
    EXPECT_THAT(joined(shader_problems(spec, "uniform vec2 light_positions;\nuniform int light_count;")),
                HasSubstr("`light_positions` with 0 elements"));
}

// ---- paths named in code -------------------------------------------------------------------

TEST(PathsInCode, FindsWholePathsOutsideComments) {
    // The `//` inside the web address must not be taken for a comment, or `menu.wav` later on that
    // line would be lost. The pattern with `%d` and the folder ending in a slash are not whole
    // file paths and must be left out; spaces, accents and square brackets belong to a path.
    const char* source = R"(
        // "assets/ui/commented_out.png" is an example only
        /* "assets/ui/old.png" */
        constexpr const char* LOGO = "assets/ui/mirre_vantle_logo.png";
        const std::string track = "assets/current/audio/scenario_%d.wav";
        const std::string folder = "assets/card_game_new/Personagens/";
        load("assets/card_game_new/Personagens/Mula sem Cabeça.png", "assets/fonts/Cinzel[wght].ttf");
        open_url("https://example.org/"); play("assets/current/audio/menu.wav");  // "assets/x.png"
    )";
    // Exact equality fixes the order of appearance too, and fails on an extra path as well as on a
    // missing one.
    EXPECT_EQ(data_paths_named_in(source),
              (std::vector<std::string>{"assets/ui/mirre_vantle_logo.png",
                                        "assets/card_game_new/Personagens/Mula sem Cabeça.png",
                                        "assets/fonts/Cinzel[wght].ttf",
                                        "assets/current/audio/menu.wav"}));
}

// ---- fonts: the real files standing in for wrong ones -------------------------------------------

std::string font_file(const char* name) { return mv::resource_path(std::string("assets/fonts/") + name).string(); }

TEST(FontCheck, ReportsAStaticFaceWhereAWeightAxisIsNeeded) {
    // `path` is a dummy in these specs, since the file to open is passed separately. The family is
    // the right one for this face, leaving the axis as the mismatch.
    const FontSpec wants_axis{.path = "x", .family = "Barlow Semi Condensed", .weight_axis = true};
    EXPECT_THAT(joined(font_problems(wants_axis, font_file("BarlowSemiCondensed-Medium.ttf"))),
                HasSubstr("no weight axis"));
}

TEST(FontCheck, ReportsTheWrongFamilyOrWeight) {
    // The first file is a variable font like the one wanted, but of another family; the second has
    // the right family and the wrong weight.
    const FontSpec cinzel{.path = "x", .family = "Cinzel", .weight_axis = true, .heaviest_weight = 800};
    EXPECT_THAT(joined(font_problems(cinzel, font_file("AtkinsonHyperlegibleNext-VF.ttf"))),
                HasSubstr("should be \"Cinzel\""));
    const FontSpec medium{.path = "x", .family = "Source Sans 3", .weight_class = 500};
    EXPECT_THAT(joined(font_problems(medium, font_file("SourceSans3-Regular.ttf"))),
                HasSubstr("has weight 400, should be 500"));
}

TEST(FontCheck, ReportsAnAxisThatStopsShortOfTheWeightAsked) {
    // The family and the presence of an axis are right here, so only the range of the axis can
    // fall short.
    const FontSpec black{.path = "x", .family = "Cinzel", .weight_axis = true, .heaviest_weight = 950};
    EXPECT_THAT(joined(font_problems(black, font_file("Cinzel[wght].ttf"))), HasSubstr("a screen asks for 950"));
}

TEST(FontCheck, ReportsAFileFreeTypeCannotOpen) {
    // A text file takes the place of a font: the failure to open must come back as a problem in
    // the list.
    const FontSpec any{.path = "x", .family = "Cinzel"};
    EXPECT_THAT(joined(font_problems(any, font_file("Cinzel-OFL.txt"))), HasSubstr("cannot open"));
}

}  // namespace
}  // namespace mirre::data_files
