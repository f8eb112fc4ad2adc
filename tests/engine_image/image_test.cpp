/*
 * Tests the Image class (pixel access, used area, crop, resize, halving, blit, flood fill, format
 * conversion, PNG and SVG loading) and the ImageCache that hands decoded pictures to pixel readers
 * and textures. Most tests run a table of small cases whose results can be worked out by hand.
 * Pictures for the loading tests are written first, through Image itself, as raw text or through
 * SDL surfaces, into one output folder, and then read back by path. The cache tests follow decode
 * counts, resident bytes and pointer identity to tell a shared picture from a fresh decode. An
 * environment registered at start-up cleans up SDL's thread storage once the tests are over.
 */
#include "engine/image/image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/image/image_cache.h"

namespace mv {
namespace {

// Tests in this file share the folder, so each uses file names of its own; the code that writes
// there creates it first.
const std::string kOut = std::string(MV_BINARY_DIR) + "/test_output/engine_image";

// Red and green above, blue and white below. The four pixels all differ, so a swapped row, column
// or channel shows up in a comparison.
Image checker_2x2() {
    Image img(2, 2);
    img.set_pixel(0, 0, {1, 0, 0, 1});
    img.set_pixel(1, 0, {0, 1, 0, 1});
    img.set_pixel(0, 1, {0, 0, 1, 1});
    img.set_pixel(1, 1, {1, 1, 1, 1});
    return img;
}

// Gives the path back so that it can be called inside a load expression. The stream is a
// temporary, closed at the end of its statement, so the bytes are on disk before the path is
// returned.
std::string write_file(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(kOut);
    const std::string path = kOut + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Image, UsedRectBoundsNonTransparentPixels) {
    struct Case {
        ImageFormat format;
        std::vector<std::pair<int, int>> opaque;
        Rect2i expected;
    };
    // The size counts both end pixels: (1,4) and (6,1) span x 1 to 6 and y 1 to 4, which gives {1,
    // 1, 6, 4}. With no opaque pixel the result is the empty rectangle.
    const Case cases[] = {
        {ImageFormat::Rgba8, {}, {}},
        {ImageFormat::Rgba8, {{3, 2}}, {3, 2, 1, 1}},
        {ImageFormat::Rgba8, {{1, 4}, {6, 1}}, {1, 1, 6, 4}},
        {ImageFormat::L8, {{0, 0}, {7, 5}}, {0, 0, 8, 6}},
    };
    for (const Case& c : cases) {
        Image img(8, 6, c.format);
        // Colour with zero alpha must not count as used.
        if (c.format == ImageFormat::Rgba8)
            img.set_pixel(5, 5, {1, 1, 1, 0});
        // An alpha of 0.01 is about 2.5 of 255 levels: faint, but not zero, so it has to count.
        for (auto [x, y] : c.opaque)
            img.set_pixel(x, y, {1, 1, 1, 0.01f});
        EXPECT_EQ(img.used_rect(), c.expected);
    }
}

TEST(Image, CropClipsToTheImage) {
    const Image img = checker_2x2();
    // Columns 1 to 10 are cut to column 1 and rows -5 to 4 to rows 0 and 1, so the result is 1x2
    // and its pixel (0, 0) is the source's (1, 0), green.
    const Image right = img.crop({1, -5, 10, 10});
    ASSERT_EQ(right.width(), 1);
    ASSERT_EQ(right.height(), 2);
    EXPECT_EQ(right.get_pixel(0, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(right.get_pixel(0, 1), Color(1, 1, 1, 1));
    // A rectangle wholly outside gives an empty image rather than an error.
    EXPECT_TRUE(img.crop({5, 5, 2, 2}).empty());
}

TEST(Image, ResizeNearestKeepsBlocksBilinearBlends) {
    const Image img = checker_2x2();
    const Image nearest = img.resized(4, 4, ResizeFilter::Nearest);
    // Each source pixel becomes a 2x2 block, so the colour changes between columns 1 and 2.
    EXPECT_EQ(nearest.get_pixel(1, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(nearest.get_pixel(2, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(nearest.get_pixel(3, 3), Color(1, 1, 1, 1));

    const Image linear = img.resized(4, 1, ResizeFilter::Bilinear);
    // Outer samples clamp to the edge pixels; inner ones mix both rows and columns.
    const Color inner = linear.get_pixel(1, 0);
    // Measured from pixel centres, column 1 samples a quarter of the way from the left source
    // column to the right one, and halfway between the rows. That gives about (0.5, 0.25, 0.5),
    // and the limits sit a little below.
    EXPECT_GT(inner.r, 0.3f);
    EXPECT_GT(inner.g, 0.2f);
    EXPECT_GT(inner.b, 0.3f);
    EXPECT_TRUE(img.resized(0, 3, ResizeFilter::Bilinear).empty());
}

TEST(Image, HalvedAveragesEachTwoByTwoAndLetsNoTransparentColourIntoEdges) {
    struct Case {
        const char* what;
        ImageFormat format;
        int width, height;
        std::vector<Color> pixels;  // row by row
        int want_width, want_height;
        std::vector<Color> want;
    };
    const Color clear{0, 0, 0, 0}, red{1, 0, 0, 1};
    // Expected levels are rounded to the nearest byte: one opaque pixel in four is 255 / 4 =
    // 63.75, so 64; two white in four is 127.5, so 128; three in four is 191.25, so 191. In the
    // first case the red stays 1 because colours are weighted by alpha; a plain average would
    // darken it to a quarter. Where a side is odd, the last column or row has no partner: 3 wide
    // becomes 2, and the single bottom row of the 2x3 picture averages just its own two pixels.
    const std::vector<Case> cases = {
        {"an opaque pixel among transparent black keeps its colour, a quarter of its alpha",
         ImageFormat::Rgba8,
         2,
         2,
         {red, clear, clear, clear},
         1,
         1,
         {{1, 0, 0, 64 / 255.0f}}},
        {"nothing covered stays transparent",
         ImageFormat::Rgba8,
         2,
         2,
         {clear, clear, clear, clear},
         1,
         1,
         {clear}},
        {"an odd width rounds up and the last column averages itself",
         ImageFormat::Rgb8,
         3,
         2,
         {{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}},
         2,
         1,
         {{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}, {0, 0, 1, 1}}},
        {"one channel averages its level",
         ImageFormat::L8,
         2,
         3,
         {{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}},
         1,
         2,
         {{191 / 255.0f, 191 / 255.0f, 191 / 255.0f, 191 / 255.0f},
          {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f}}},
        {"one pixel stays one pixel", ImageFormat::Rgba8, 1, 1, {red}, 1, 1, {red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img(c.width, c.height, c.format);
        // Index i maps to column i % width and row i / width, the row by row order of the table.
        for (int i = 0; i < c.width * c.height; ++i)
            img.set_pixel(i % c.width, i / c.width, c.pixels[static_cast<std::size_t>(i)]);
        const Image half = img.halved();
        ASSERT_EQ(half.width(), c.want_width);
        ASSERT_EQ(half.height(), c.want_height);
        EXPECT_EQ(half.format(), c.format);
        for (int i = 0; i < c.want_width * c.want_height; ++i) {
            const Color got = half.get_pixel(i % c.want_width, i / c.want_width);
            const Color& want = c.want[static_cast<std::size_t>(i)];
            // Half a level of tolerance accepts only the exact byte. A one-channel pixel reads its
            // level back in all four components, so the same checks serve every format in the
            // table.
            EXPECT_NEAR(got.r, want.r, 0.5f / 255) << "pixel " << i;
            EXPECT_NEAR(got.g, want.g, 0.5f / 255) << "pixel " << i;
            EXPECT_NEAR(got.b, want.b, 0.5f / 255) << "pixel " << i;
            EXPECT_NEAR(got.a, want.a, 0.5f / 255) << "pixel " << i;
        }
    }
    EXPECT_TRUE(Image().halved().empty());
}

TEST(Image, BlitClipsAtEveryEdge) {
    struct Case {
        Rect2i src;
        int dx, dy;
        std::vector<std::pair<int, int>> painted;
    };
    // Moved by (-1, -1), only source pixel (1, 1) still lands, on (0, 0). In the fourth case
    // source column -1 does not exist, yet column 0 must still go to x = 1: clipping the source on
    // the left moves the target along with it.
    const Case cases[] = {
        {{0, 0, 2, 2}, 0, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {{0, 0, 2, 2}, -1, -1, {{0, 0}}},
        {{0, 0, 2, 2}, 2, 2, {{2, 2}}},
        {{-1, 0, 2, 1}, 0, 0, {{1, 0}}},
        {{0, 0, 2, 2}, 5, 5, {}},
    };
    Image src(2, 2);
    src.fill({1, 0, 0, 1});
    for (const Case& c : cases) {
        Image dst(3, 3);
        dst.blit(src, c.src, c.dx, c.dy);
        // A new image is transparent, so counting covered pixels finds writes that should not have
        // happened, while the list below finds missing ones.
        int count = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                count += dst.get_pixel(x, y).a > 0 ? 1 : 0;
        EXPECT_EQ(count, static_cast<int>(c.painted.size()));
        for (auto [x, y] : c.painted)
            EXPECT_EQ(dst.get_pixel(x, y).r, 1.0f) << x << "," << y;
    }
}

TEST(Image, FloodFillStopsAtBorders) {
    // A ring splits inside from outside; filling outside leaves the hole untouched.
    Image img(7, 7);
    // Draws the four sides of a square from 1 to 5, corners included. It leaves a one-pixel lane
    // outside and a 3x3 hole inside.
    for (int i = 1; i < 6; ++i) {
        img.set_pixel(i, 1, {0, 0, 0, 1});
        img.set_pixel(i, 5, {0, 0, 0, 1});
        img.set_pixel(1, i, {0, 0, 0, 1});
        img.set_pixel(5, i, {0, 0, 0, 1});
    }
    // The opposite corner (6, 6) can only be reached along the lane around the ring, so its colour
    // proves that the fill spreads and does not just paint near the start.
    img.flood_fill(0, 0, {0, 1, 0, 1});
    EXPECT_EQ(img.get_pixel(6, 6), Color(0, 1, 0, 1));
    EXPECT_EQ(img.get_pixel(3, 3).a, 0.0f);
    EXPECT_EQ(img.get_pixel(1, 1), Color(0, 0, 0, 1));
    img.flood_fill(3, 3, {0, 0, 1, 1});
    EXPECT_EQ(img.get_pixel(3, 3), Color(0, 0, 1, 1));
    img.flood_fill(-1, 3, {1, 1, 1, 1});  // outside: nothing happens
    // The pixel nearest to that start point: had x been clamped to 0, it would have turned white.
    EXPECT_EQ(img.get_pixel(0, 3), Color(0, 1, 0, 1));
}

TEST(Image, PngRoundTripAndBadFiles) {
    std::filesystem::create_directories(kOut);
    const Image img = checker_2x2();
    const std::string path = kOut + "/checker.png";
    // PNG is lossless, so the picture read back has to equal the saved one exactly.
    ASSERT_TRUE(img.save_png(path));
    const auto back = Image::load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, img);

    EXPECT_FALSE(Image::load(kOut + "/missing.png").has_value());
    // The file begins with a proper PNG signature, so a look at the first bytes is not enough to
    // reject it; the decoder has to fail on what follows.
    EXPECT_FALSE(Image::load(write_file("corrupt.png", "\x89PNG\r\n\x1a\nnot really")).has_value());
    EXPECT_FALSE(Image::decode({}).has_value());
    // An image without pixels is refused with false, not written as an empty file.
    EXPECT_FALSE(Image().save_png(kOut + "/empty.png"));
}

TEST(Image, SvgRasterisesAtTheAskedSize) {
    const std::string path = write_file(
        "square.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
        R"(<rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)");
    // The drawing is 10 wide with its left half red. At 40 pixels the edge falls at x = 20, so x =
    // 5 is red and x = 35 was never painted and stays transparent.
    const auto big = Image::load_svg(path, 40, 40);
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->width(), 40);
    EXPECT_EQ(big->height(), 40);
    EXPECT_GT(big->get_pixel(5, 20).r, 0.9f);
    EXPECT_LT(big->get_pixel(35, 20).a, 0.1f);
    // The text stops in the middle of an attribute; broken markup gives no image, just as a
    // missing file does.
    EXPECT_FALSE(Image::load_svg(
                     write_file("cut.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" wid"), 10, 10)
                     .has_value());
    EXPECT_FALSE(Image::load_svg(kOut + "/missing.svg", 10, 10).has_value());
}

TEST(ImageCache, SamePathSameIdEvenWhenMissing) {
    ImageCache cache;
    const std::string path = kOut + "/cached.png";
    std::filesystem::create_directories(kOut);
    ASSERT_TRUE(checker_2x2().save_png(path));
    const auto a = cache.get(path);
    const auto b = cache.get(path);
    EXPECT_EQ(a.id, b.id);
    // The same pointer, not merely equal pixels: the second request shares the first decode.
    EXPECT_EQ(a.image.get(), b.image.get());
    const auto missing = cache.get(kOut + "/nope.png");
    EXPECT_EQ(missing.image, nullptr);
    // A path that cannot be loaded still gets an id, and one that is not shared with another
    // picture.
    EXPECT_NE(missing.id, a.id);
    cache.clear();
    // Clearing drops the pictures but not the numbering, so an id noted earlier still means the
    // same path.
    EXPECT_EQ(cache.get(path).id, a.id);
}

// Writes `s` as a PNG under the output folder, frees it and gives the path.
std::string save_png_and_free(SDL_Surface* s, const std::string& name) {
    std::filesystem::create_directories(kOut);
    const std::string path = kOut + "/" + name;
    // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a function
    // that returns a string, and the surface has to be freed even when saving fails.
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    return path;
}

// A palettised PNG written by SDL: grey palettes (what grey PNGs decode to) and coloured ones.
std::string write_palette_png(const std::string& name, bool grey, bool colour_key) {
    // One byte per pixel, holding an index into the palette and not a colour.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<Uint8>(i);
        const Uint8 alpha = colour_key && i == 0 ? 0 : 255;
        // In the grey palette entry i is the grey level i, so an index is also the level expected
        // after loading. The coloured one runs from blue to red. With a colour key, entry 0 alone
        // is transparent.
        colours[i] =
            grey ? SDL_Color{v, v, v, alpha} : SDL_Color{v, 0, static_cast<Uint8>(255 - i), alpha};
    }
    SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    if (colour_key)
        SDL_SetColorKey(s, SDL_TRUE, 0);
    SDL_LockSurface(s);
    // Rows are found through the pitch because SDL may pad them beyond four bytes. The indices
    // across a row are 0, 80, 160 and 240, so entry 0, the one a colour key hides, is in use.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = static_cast<Uint8>(x * 80);
    SDL_UnlockSurface(s);
    return save_png_and_free(s, name);
}

TEST(Image, GreyPicturesLoadAsOneChannel) {
    struct Case {
        const char* name;
        bool grey, colour_key;
        ImageFormat expected;
    };
    const Case cases[] = {
        {"grey.png", true, false, ImageFormat::L8},
        {"coloured.png", false, false, ImageFormat::Rgba8},
        {"grey_with_key.png", true, true, ImageFormat::Rgba8},  // transparency needs its alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto img = Image::load(write_palette_png(c.name, c.grey, c.colour_key));
        ASSERT_TRUE(img.has_value());
        EXPECT_EQ(img->format(), c.expected);
        EXPECT_EQ(img->width(), 4);
        if (c.expected == ImageFormat::L8) {
            // One byte for each of the 4x2 pixels. Index 2 is column 2 of the first row (2 * 80 =
            // 160), and 4 + 3 is the last column of the second row (240), which also shows that
            // rows are stored without padding.
            EXPECT_EQ(img->byte_size(), 8u);
            EXPECT_EQ(img->data()[2], 160);
            EXPECT_EQ(img->data()[4 + 3], 240);
        }
    }
}

// A true-colour PNG written by SDL, with or without its alpha channel.
std::string write_colour_png(const std::string& name, bool alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, 4, 2, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    SDL_LockSurface(s);
    const int bpp = alpha ? 4 : 3;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Steps by pitch between rows and by bpp within one; the pitch may exceed 4 * bpp, so
            // the rows cannot be treated as one run.
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bpp;
            p[0] = static_cast<Uint8>(x * 80);
            p[1] = 20;
            p[2] = static_cast<Uint8>(255 - x * 80);
            if (alpha)
                p[3] = 128;
        }
    }
    SDL_UnlockSurface(s);
    return save_png_and_free(s, name);
}

TEST(Image, OpaqueColourPicturesLoadAsThreeChannels) {
    struct Case {
        const char* name;
        bool alpha;
        ImageFormat expected;
        std::size_t bytes;
    };
    // The byte counts are width * height * channels: 24 without alpha, 32 with it.
    const Case cases[] = {
        {"opaque.png", false, ImageFormat::Rgb8, 4 * 2 * 3},
        {"translucent.png", true, ImageFormat::Rgba8, 4 * 2 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto img = Image::load(write_colour_png(c.name, c.alpha));
        ASSERT_TRUE(img.has_value());
        EXPECT_EQ(img->format(), c.expected);
        EXPECT_EQ(img->byte_size(), c.bytes);
        // Column 2 was written as 160, 20 and 255 - 160 = 95. Red and blue differ, so a reversed
        // channel order would fail, and the tolerance is smaller than one level of 1/255.
        const Color px = img->get_pixel(2, 1);
        EXPECT_NEAR(px.r, 160 / 255.0f, 1e-3);
        EXPECT_NEAR(px.g, 20 / 255.0f, 1e-3);
        EXPECT_NEAR(px.b, 95 / 255.0f, 1e-3);
        EXPECT_NEAR(px.a, c.alpha ? 128 / 255.0f : 1.0f, 1e-3);
    }
}

// Every format reads and converts by one rule: one channel is white with that alpha, three are
// opaque; blits and crops take the destination's format.
TEST(Image, ThreeChannelPicturesConvertAndBlitLikeTheOthers) {
    Image rgb(2, 1, ImageFormat::Rgb8);
    rgb.set_pixel(0, 0, {1, 0, 0, 0.2f});  // alpha has nowhere to go
    rgb.set_pixel(1, 0, {0, 0, 1, 1});
    // The alpha of 0.2 is gone and the pixel reads as opaque. Packing both sides to bytes compares
    // stored levels, free of float rounding.
    EXPECT_EQ(pack_rgba8(rgb.get_pixel(0, 0)), pack_rgba8(Color(1, 0, 0, 1)));
    // Three-channel pixels are opaque by definition, so the used area is the whole image; with a
    // width of zero it is the empty rectangle.
    EXPECT_EQ(rgb.used_rect(), (Rect2i{0, 0, 2, 1}));
    EXPECT_EQ(Image(0, 3, ImageFormat::Rgb8).used_rect(), Rect2i{});

    struct Case {
        ImageFormat to;
        Color first;
    };
    const Case cases[] = {
        {ImageFormat::Rgba8, {1, 0, 0, 1}},
        {ImageFormat::L8, {1, 1, 1, 1}},
        {ImageFormat::Rgb8, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Image out = rgb.converted(c.to);
        EXPECT_EQ(out.format(), c.to);
        EXPECT_EQ(pack_rgba8(out.get_pixel(0, 0)), pack_rgba8(c.first));
        // Takes the second pixel on to three channels. Going through L8 keeps only its alpha, so
        // the blue is lost and comes back as white; the other two routes keep it.
        EXPECT_EQ(pack_rgba8(out.converted(ImageFormat::Rgb8).get_pixel(1, 0)),
                  pack_rgba8(c.to == ImageFormat::L8 ? Color(1, 1, 1, 1) : Color(0, 0, 1, 1)));
    }
    // A level of 51 means white at alpha 0.2. Three channels cannot hold the alpha, so the result
    // is full white and not a dark grey.
    Image mask(1, 1, ImageFormat::L8);
    mask.data()[0] = 51;
    EXPECT_EQ(pack_rgba8(mask.converted(ImageFormat::Rgb8).get_pixel(0, 0)),
              pack_rgba8(Color(1, 1, 1, 1)));

    Image canvas(3, 1, ImageFormat::Rgb8);
    // Copies the red and green top row to x = 1 and 2 and turns it into three channels on the way.
    // Pixel 0 is not touched and shows that a new Rgb8 image is black.
    canvas.blit(checker_2x2(), {0, 0, 2, 1}, 1, 0);
    EXPECT_EQ(pack_rgba8(canvas.get_pixel(0, 0)), pack_rgba8(Color(0, 0, 0, 1)));
    EXPECT_EQ(pack_rgba8(canvas.get_pixel(1, 0)), pack_rgba8(Color(1, 0, 0, 1)));
    EXPECT_EQ(pack_rgba8(canvas.get_pixel(2, 0)), pack_rgba8(Color(0, 1, 0, 1)));
    // The crop is clipped to 2x1 and keeps the format: two pixels of three bytes.
    EXPECT_EQ(canvas.crop({1, 0, 5, 5}).byte_size(), 2u * 3u);
    const Image half = rgb.resized(1, 1, ResizeFilter::Bilinear);
    EXPECT_EQ(half.format(), ImageFormat::Rgb8);
    EXPECT_NEAR(half.get_pixel(0, 0).r, 0.5f, 0.01f);
}

TEST(ImageCache, PreloadedPicturesAreHandedToOneTextureAndPixelReadersKeepTheirs) {
    ImageCache cache;
    std::filesystem::create_directories(kOut);
    const std::string path = kOut + "/preloaded.png";
    ASSERT_TRUE(checker_2x2().save_png(path));
    // Later counts are compared with this one, so only decodes made from here on matter.
    const std::uint64_t start = cache.decode_count();

    ASSERT_TRUE(cache.preload(path));
    // 2 * 2 pixels of 4 bytes: the PNG was saved with an alpha channel and keeps it when loaded.
    EXPECT_EQ(cache.resident_bytes(), 16u);
    const auto taken = cache.take_for_texture(path);
    ASSERT_NE(taken.image, nullptr);
    EXPECT_EQ(cache.decode_count(), start + 1) << "the preloaded decode was handed over";
    EXPECT_EQ(cache.resident_bytes(), 0u) << "and is not kept twice";
    EXPECT_NE(cache.take_for_texture(path).image, nullptr);
    EXPECT_EQ(cache.decode_count(), start + 2) << "a second texture decodes again";

    // A reader's copy stays, and textures share it.
    const auto read = cache.get(path);
    // Unlike a preload, a picture fetched with get() remains in the cache when a texture takes it:
    // both hold the same object, and its 16 bytes still count as resident.
    EXPECT_EQ(cache.take_for_texture(path).image.get(), read.image.get());
    EXPECT_EQ(cache.resident_bytes(), 16u);
    // Release ends the cache's own hold on the picture, which brings the resident bytes back to
    // zero.
    cache.release(path);
    EXPECT_EQ(cache.resident_bytes(), 0u);
    EXPECT_EQ(cache.get(path).id, read.id) << "ids outlive a release";
    // A failed preload reports false, and a texture asking for a missing file gets a null image,
    // so callers have to check for it.
    EXPECT_FALSE(cache.preload(kOut + "/nope.png"));
    EXPECT_EQ(cache.take_for_texture(kOut + "/nope.png").image, nullptr);
}

// A look at the pixels keeps nothing it decoded, and takes nothing from a texture waiting for
// its preloaded decode.
TEST(ImageCache, APeekSharesWhatIsHeldAndKeepsNothingItDecoded) {
    ImageCache cache;
    std::filesystem::create_directories(kOut);
    const std::string path = kOut + "/peeked.png";
    ASSERT_TRUE(checker_2x2().save_png(path));
    const std::uint64_t start = cache.decode_count();

    // Nothing is held yet, so the peek decodes for itself; the caller's pointer keeps that picture
    // alive while the cache stays at zero bytes.
    const auto first = cache.peek(path);
    ASSERT_NE(first.image, nullptr);
    EXPECT_EQ(*first.image, checker_2x2());
    EXPECT_EQ(cache.resident_bytes(), 0u);
    EXPECT_EQ(first.id, cache.id_for(path));

    // The peek above left nothing behind, so this has to decode the file again.
    ASSERT_TRUE(cache.preload(path));
    const std::uint64_t preloaded = cache.decode_count();
    const auto shared = cache.peek(path);
    EXPECT_EQ(cache.decode_count(), preloaded) << "the preloaded decode is shared";
    EXPECT_EQ(cache.take_for_texture(path).image.get(), shared.image.get())
        << "and still handed to the texture";
    EXPECT_EQ(cache.resident_bytes(), 0u);
    // Two decodes in total, one for the first peek and one for the preload; the second peek and
    // the texture both used the preloaded one.
    EXPECT_EQ(cache.decode_count(), start + 2);
    EXPECT_EQ(cache.peek(kOut + "/nope.png").image, nullptr);
}

// SDL keeps its error text in thread storage that only this frees.
struct SdlThreadStorage : ::testing::Environment {
    // Runs after the last test, on the thread that ran them. SDL_TLSCleanup frees the storage of
    // the calling thread only.
    void TearDown() override { SDL_TLSCleanup(); }
};
// Initialising this pointer is what registers the environment, before main starts the tests.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const kSdlStorage = ::testing::AddGlobalTestEnvironment(new SdlThreadStorage);

}  // namespace
}  // namespace mv
