/*
 * Tests pictures, SVG text, sounds, shader sources and font files against what their users expect,
 * and hands back the shortfalls as short phrases. A checker gathers its findings in one list, and
 * returns early where the later tests would have nothing to work on. Pictures take two steps:
 * load_image fills an Image, then picture_problems judges it. Shader and C++ sources both go
 * through strip_comments before a regular expression searches them. Apart from two compiled
 * expressions nothing is kept between calls, so the checks can run in any order.
 */
#include "checks.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_TRUETYPE_TABLES_H
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <regex>

namespace mirre::data_files {

namespace {

std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// The limit itself still counts as clear, so faint leftovers up to CLEAR_ALPHA do not make a pixel
// solid.
bool clear_at(const Image& image, int x, int y) { return image.alpha(x, y) <= CLEAR_ALPHA; }

// Share of the pixels in [x0, x1) x [y0, y1) that are clear.
double clear_share(const Image& image, int x0, int y0, int x1, int y1) {
    std::size_t clear = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) clear += clear_at(image, x, y) ? 1 : 0;
    // A rectangle without pixels yields 0.0, meaning nothing clear, rather than dividing by zero.
    return all ? static_cast<double>(clear) / static_cast<double>(all) : 0.0;
}

// Returns the second half of a sentence, or an empty string when the shape fits; picture_problems
// puts the measured size in front of it. The ratio is height over width, with the width raised to
// at least 1 for the division.
std::string shape_problem(Shape shape, int w, int h) {
    const double ratio = static_cast<double>(h) / std::max(w, 1);
    switch (shape) {
    case Shape::Any: return {};
    case Shape::Portrait: return h > w ? "" : "should be portrait (taller than wide)";
    case Shape::Landscape: return w > h ? "" : "should be landscape (wider than tall)";
    // The two limits are reciprocals, so 4:3 passes lying down as well as standing: 400 x 300
    // gives 0.75 and 300 x 400 gives 1.33.
    case Shape::SquareIsh:
        return ratio >= 0.75 && ratio <= 4.0 / 3.0 ? "" : "should be about square (within 4:3)";
    // The 3 percent is relative to the proportion and applies in both directions, which leaves
    // room for sizes rounded to whole pixels.
    case Shape::Card:
        return std::abs(ratio / CARD_PROPORTION - 1.0) <= 0.03 ? "" : "should have the card proportion 1126 x 1480";
    case Shape::Tall: return ratio >= 1.6 ? "" : "should be tall (at least 1.6 times as tall as wide)";
    case Shape::Bar: return w >= 8 * h ? "" : "should be a bar (at least 8 times as wide as tall)";
    }
    // Reached only by a value outside the listed shapes; it counts as no problem.
    return {};
}

// Code points of a UTF-8 text known to be valid.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow, and 0x3F >> extra keeps just its
        // payload bits. For C3 A7, extra is 1, the mask is 0x1F, C3 leaves 3, and 3 << 6 joined
        // with 0x27 gives 0xE7.
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The reverse of code_points for code points up to 0xFFFF, in one to three bytes; 0xE7 becomes C3
// A7 again. Used to show missing characters readably in a message.
std::string utf8_of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Root mean square over the half-open range [from, to); an empty range gives 0. The sum is kept in
// double because a track adds up millions of small squares.
double rms(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Starts at the second sample because a step needs a predecessor inside the range; fewer than two
// samples give 0.
double largest_step(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double step = 0.0;
    for (std::size_t i = from + 1; i < to; ++i) step = std::max(step, std::abs(double(x[i]) - x[i - 1]));
    return step;
}

// The source with its comments blanked out; string and character literals are kept whole, so a
// "//" inside a literal is not taken for a comment.
std::string strip_comments(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        const char next = i + 1 < n ? source[i + 1] : '\0';
        // Stops in front of the newline, which the next round copies, so line ends survive.
        if (c == '/' && next == '/') {
            while (i < n && source[i] != '\n') ++i;
        } else if (c == '/' && next == '*') {
            // The comment leaves one space behind, so that the words on either side of it do not
            // run together. Without a closing mark the rest of the source is dropped.
            const std::size_t close = source.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
            out += ' ';
        } else if (c == 'R' && next == '"') {
            // Raw literal R"delim( ... )delim"
            const std::size_t open = source.find('(', i + 2);
            // The literal ends only at its own delimiter: for R"re( the search is for )re", so
            // plain quotes inside do not end it. When no end is found, everything up to the end of
            // the source is kept as literal.
            const std::string delim = ")" + std::string(source.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t close = open == std::string_view::npos ? n : source.find(delim, open);
            const std::size_t stop = close == std::string_view::npos ? n : close + delim.size();
            out.append(source.substr(i, stop - i));
            i = stop;
        } else if (c == '"' || c == '\'') {
            // A backslash skips two characters, so an escaped quote does not close the literal. A
            // newline also ends it, which confines an unclosed quote to its line. The skip can
            // carry j past the end, hence the min below.
            std::size_t j = i + 1;
            while (j < n && source[j] != c && source[j] != '\n') j += source[j] == '\\' ? 2 : 1;
            const std::size_t stop = std::min(n, j + 1);
            out.append(source.substr(i, stop - i));
            i = stop;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Ties the FreeType library to a scope. The constructor drops the error code, so font_problems
// tests the pointer before using it.
struct FtLibrary {
    FT_Library library = nullptr;
    FtLibrary() { FT_Init_FreeType(&library); }
    ~FtLibrary() { FT_Done_FreeType(library); }
};

// Area enclosed by a glyph's outline (its points joined in order), in 26.6 units squared.
double outline_area(const FT_Outline& outline) {
    // Shoelace sum over the contours. The sign is taken off only at the end, so that a hole, which
    // runs the opposite way, subtracts from the shape around it. A 64 by 64 square sums to 8192
    // and gives 4096, one square pixel.
    double area = 0.0;
    int start = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        // FreeType stores the index of a contour's last point, so the next contour begins one
        // after it; the last point is joined back to the first.
        const int end = outline.contours[c];
        for (int i = start; i <= end; ++i) {
            const FT_Vector& a = outline.points[i];
            const FT_Vector& b = outline.points[i == end ? start : i + 1];
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        start = end + 1;
    }
    return std::abs(area) / 2.0;
}

// The ink of "H" at one weight of the axis (the other axes at their defaults).
double ink_at_weight(FT_Face face, const FT_MM_Var& mm, unsigned axis, FT_Fixed weight) {
    // FreeType takes the coordinates as a full list in axis order, so the other axes are filled in
    // too. The face stays at this weight afterwards.
    std::vector<FT_Fixed> coords(mm.num_axis);
    for (unsigned i = 0; i < mm.num_axis; ++i) coords[i] = mm.axis[i].def;
    coords[axis] = weight;
    FT_Set_Var_Design_Coordinates(face, mm.num_axis, coords.data());
    // Hinting would bend the outline to the pixel grid and an embedded bitmap has no outline, so
    // both are turned off. A failed load counts as no ink.
    if (FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0.0;
    return outline_area(face->glyph->outline);
}

}  // namespace

bool load_image(const std::string& file, Image& image, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes the buffer RGBA whatever the file holds, while channels still
    // reports the file's own count. The smart pointer frees the buffer on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.c_str(), &w, &h, &channels, 4),
                                                     stbi_image_free);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable picture";
        return false;
    }
    image.width = w;
    image.height = h;
    image.channels_in_file = channels;
    // The width is widened before multiplying, so the byte count is not computed in int.
    image.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4);
    return true;
}

std::vector<std::string> picture_problems(const PictureSpec& spec, const Image& image,
                                          const Image* same_size_ref) {
    std::vector<std::string> problems;
    const int w = image.width, h = image.height;
    // The later checks read corner pixels and would index outside the buffer if there were none.
    if (w <= 0 || h <= 0) return {"has no pixels"};
    // A spec width of 0 switches the exact size off; otherwise both sides must match.
    if (spec.width && (w != spec.width || h != spec.height))
        problems.push_back("is " + size_text(w, h) + ", should be exactly " + size_text(spec.width, spec.height));
    if (w < spec.min_width || h < spec.min_height)
        problems.push_back("is " + size_text(w, h) + ", should be at least " +
                           size_text(spec.min_width, spec.min_height));
    if (std::string shape = shape_problem(spec.shape, w, h); !shape.empty())
        problems.push_back("is " + size_text(w, h) + ", " + shape);

    // The decoded buffer always has an alpha byte, so only the file's channel count (2 is grey
    // with alpha, 4 is RGBA) tells whether transparency was really stored.
    const bool has_alpha = image.channels_in_file == 2 || image.channels_in_file == 4;
    if (spec.alpha) {
        const double clear = clear_share(image, 0, 0, w, h);
        if (!has_alpha || clear <= 0.0)
            problems.push_back("needs real transparency (no pixel is clear)");
        else if (clear > 0.99)
            problems.push_back("is almost entirely transparent");
    }
    if (spec.clear_corners &&
        !(clear_at(image, 0, 0) && clear_at(image, w - 1, 0) && clear_at(image, 0, h - 1) &&
          clear_at(image, w - 1, h - 1)))
        problems.push_back("should be transparent in its corners");
    // Samples from 20 to 80 percent of the width and 30 to 80 percent of the height, well inside
    // the window so that its border does not count. At 1126 x 1480 that is x 225 to 900 and y 444
    // to 1184.
    if (spec.clear_art_window) {
        // The middle of the art window (0.07, 0.205, 0.86, 0.69 of the card) shows the art.
        const double clear = clear_share(image, w / 5, h * 3 / 10, w * 4 / 5, h * 8 / 10);
        if (clear < 0.95) problems.push_back("should be transparent inside the art window");
    }
    for (const Region& r : spec.solid) {
        if (r.empty()) continue;
        const std::string where = "region (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                                  std::to_string(r.w) + ", " + std::to_string(r.h) + ")";
        // Has to come before clear_share, because Image::alpha does not check its coordinates.
        // Inside the picture, a single pixel that is not clear is enough to fill the region.
        if (r.x < 0 || r.y < 0 || r.x + r.w > w || r.y + r.h > h)
            problems.push_back(where + " lies outside the picture");
        else if (clear_share(image, r.x, r.y, r.x + r.w, r.y + r.h) >= 1.0)
            problems.push_back(where + " is empty");
    }
    if (same_size_ref && (same_size_ref->width != w || same_size_ref->height != h))
        problems.push_back("is " + size_text(w, h) + ", should match " + spec.same_size_as + " (" +
                           size_text(same_size_ref->width, same_size_ref->height) + ")");
    return problems;
}

std::vector<std::string> svg_problems(std::string_view text) {
    if (text.find("<svg") == std::string_view::npos || text.find("</svg>") == std::string_view::npos)
        return {"is not an SVG document (no <svg> element)"};
    return {};
}

std::vector<std::string> sound_problems(SoundKind kind, const std::vector<float>& mono, int rate) {
    if (mono.empty() || rate <= 0) return {"holds no sound"};
    std::vector<std::string> problems;
    const double seconds = static_cast<double>(mono.size()) / rate;
    if (kind == SoundKind::Cue && seconds > 5.0)
        problems.push_back("lasts " + std::to_string(seconds) + " s, longer than a cue should (5 s)");
    if (kind == SoundKind::Track && (seconds < 45.0 || seconds > 90.0))
        problems.push_back("lasts " + std::to_string(seconds) + " s, a track should loop over 45 to 90 s");

    float peak = 0.0f;
    for (float v : mono) peak = std::max(peak, std::abs(v));
    if (peak >= 0.999f) problems.push_back("reaches full scale (clips)");
    if (peak < 0.01f) problems.push_back("is silent (peak below -40 dBFS)");

    // Runs only when length and level passed, so the track is neither silent nor shorter than the
    // windows measured below.
    if (kind == SoundKind::Track && problems.empty()) {
        // The loop's end must lead into its start: neither side fades away (a downbeat may well
        // be louder than the bar before it, so each is measured against the whole track), and no
        // jump at the seam larger than the steps the music itself takes around it.
        const std::size_t n = mono.size();
        const std::size_t half_second = std::min(n, static_cast<std::size_t>(rate / 2));
        // The tiny additions keep the division and the logarithm finite when a stretch is pure
        // digital silence. The limit of -10 dB is about 0.32 of the whole level: a track at 0.2
        // fails if its first or last half second falls below roughly 0.063.
        const double whole = rms(mono, 0, n) + 1e-9;
        const double head_db = 20.0 * std::log10((rms(mono, 0, half_second) + 1e-12) / whole);
        const double tail_db = 20.0 * std::log10((rms(mono, n - half_second, n) + 1e-12) / whole);
        if (head_db < -10.0 || tail_db < -10.0)
            problems.push_back("loop seam: the " + std::string(head_db < tail_db ? "start" : "end") +
                               " fades away (" + std::to_string(std::min(head_db, tail_db)) +
                               " dB against the whole track)");
        const std::size_t window = std::min(n, static_cast<std::size_t>(rate / 5));
        // This is the step a listener hears when the last sample is followed by the first. With
        // 0.02 at the start and -0.03 at the end it is 0.05, a click if the largest step within
        // 0.2 s of either end is 0.04.
        const double seam = std::abs(double(mono.front()) - mono.back());
        const double nearby = std::max(largest_step(mono, 0, window), largest_step(mono, n - window, n));
        if (seam > nearby + 1e-4) problems.push_back("loop seam: a click where the end meets the start");
    }
    return problems;
}

std::vector<std::string> shader_problems(const ShaderSpec& spec, std::string_view source) {
    static const std::regex uniform(
        R"(uniform\s+(?:(?:lowp|mediump|highp)\s+)?\w+\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?)");
    // Kept in a named variable because the regex iterators point into it. With comments gone, a
    // uniform that is commented out does not count as declared.
    const std::string code = strip_comments(source);
    std::map<std::string, int> declared;  // name -> array size (0 = not an array)
    for (std::sregex_iterator it(code.begin(), code.end(), uniform), end; it != end; ++it)
        declared[(*it)[1].str()] = (*it)[2].matched ? std::stoi((*it)[2].str()) : 0;

    std::vector<std::string> problems;
    for (std::string_view parameter : spec.parameters) {
        if (parameter.empty()) continue;
        // A parameter is written as a name or as name[size]. For "tint[8]" the name is "tint" and
        // stoi reads 8, stopping at the bracket; without a bracket the size is 0, matching the
        // mark for a non-array in the map.
        const std::size_t bracket = parameter.find('[');
        const std::string name(parameter.substr(0, bracket));
        const int size = bracket == std::string_view::npos ? 0 : std::stoi(std::string(parameter.substr(bracket + 1)));
        const auto found = declared.find(name);
        if (found == declared.end())
            problems.push_back("declares no uniform `" + name + "`");
        else if (found->second != size)
            problems.push_back("declares `" + name + "` with " + std::to_string(found->second) +
                               " elements, its users set " + std::to_string(size));
    }
    return problems;
}

std::vector<std::string> data_paths_named_in(std::string_view source) {
    // The path must start right after the opening quote and end right before the closing one.
    // Barring quotes in between keeps a match from running into the next literal. Paths come back
    // in source order, repeats included.
    static const std::regex literal(R"re("(assets/[^"\\%]*\.(?:png|svg|wav|ogg|ttf|otf))")re");
    const std::string code = strip_comments(source);
    std::vector<std::string> paths;
    for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it)
        paths.push_back((*it)[1].str());
    return paths;
}

std::vector<std::string> font_problems(const FontSpec& spec, const std::string& file) {
    // Declared first so that it is destroyed last: the face and the axis data below must be
    // released while the library is still open.
    FtLibrary ft;
    FT_Face face = nullptr;
    if (!ft.library || FT_New_Face(ft.library, file.c_str(), 0, &face) != 0) return {"FreeType cannot open it"};
    std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> owner(face, FT_Done_Face);

    std::vector<std::string> problems;
    const std::string family = face->family_name ? face->family_name : "";
    if (family != spec.family) problems.push_back("is the family \"" + family + "\", should be \"" + std::string(spec.family) + "\"");

    std::string missing;
    // Glyph index 0 is the font's missing-glyph box, so it means the character is not covered.
    for (char32_t cp : code_points(FONT_REQUIRED_TEXT))
        if (FT_Get_Char_Index(face, cp) == 0) missing += utf8_of(cp);
    if (!missing.empty()) problems.push_back("has no glyph for: " + missing);

    // A weight class of 0 in the spec skips this check. A font without an OS/2 table is reported
    // as weight 0.
    if (spec.weight_class) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (!os2 || os2->usWeightClass != spec.weight_class)
            problems.push_back("has weight " + std::to_string(os2 ? os2->usWeightClass : 0) + ", should be " +
                               std::to_string(spec.weight_class));
    }
    if (!spec.weight_axis) return problems;

    FT_MM_Var* mm = nullptr;
    if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &mm) != 0) {
        problems.push_back("has no weight axis (not a variable font)");
        return problems;
    }
    std::unique_ptr<FT_MM_Var, std::function<void(FT_MM_Var*)>> mm_owner(
        mm, [&ft](FT_MM_Var* p) { FT_Done_MM_Var(ft.library, p); });
    // The axis count serves as "not found", since valid indexes stop one below it.
    unsigned axis = mm->num_axis;
    for (unsigned i = 0; i < mm->num_axis; ++i)
        if (mm->axis[i].tag == FT_MAKE_TAG('w', 'g', 'h', 't')) axis = i;
    if (axis == mm->num_axis) {
        problems.push_back("has no weight axis (wght)");
        return problems;
    }
    const FT_Var_Axis& wght = mm->axis[axis];
    // Axis limits are 16.16 fixed point, so 58982400 / 65536 is weight 900.
    const double lightest = wght.minimum / 65536.0, heaviest = wght.maximum / 65536.0;
    if (spec.heaviest_weight > heaviest)
        problems.push_back("weight axis ends at " + std::to_string(heaviest) + ", a screen asks for " +
                           std::to_string(spec.heaviest_weight));
    // A size must be set before glyphs are loaded. 64 * 64 is 64 points in 26.6 units, and at 72
    // dpi a point is a pixel. Both inks are measured at this size, so only their ratio matters.
    FT_Set_Char_Size(face, 0, 64 * 64, 72, 72);
    const double light_ink = ink_at_weight(face, *mm, axis, wght.minimum);
    const double heavy_ink = ink_at_weight(face, *mm, axis, wght.maximum);
    // An axis may exist and still change nothing, so the heaviest "H" must have over 15 percent
    // more ink: 1000 against 1100 is reported, as 1150 is not exceeded. If neither glyph loads, 0
    // > 0 is false and that is reported too.
    if (!(heavy_ink > light_ink * 1.15))
        problems.push_back("does not get bolder along its weight axis (" + std::to_string(lightest) + " to " +
                           std::to_string(heaviest) + ")");
    return problems;
}

}  // namespace mirre::data_files
