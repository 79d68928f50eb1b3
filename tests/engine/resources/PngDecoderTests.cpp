// PNG decoding into ARGB: every colour type the encoder writes comes back as the pixels that went
// in, and damaged or foreign data is refused with a reason.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <vector>

#include "engine/resources/PngDecoder.h"

using engine::DecodePng;

namespace {

constexpr int kW = 7, kH = 5;   // odd sizes, so no row is a whole number of vector lanes

// Straight-alpha RGBA test pixels: a gradient with clear, half and opaque ones.
std::vector<uint8_t> Rgba() {
    std::vector<uint8_t> p;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t alpha = x == 0 ? 0 : x == 1 ? 128 : 255;
            p.insert(p.end(), {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 60), static_cast<uint8_t>(200 - x * 20), alpha});
        }
    return p;
}

std::vector<uint8_t> Encode(png_uint_32 format, const std::vector<uint8_t>& pixels, const void* colormap = nullptr, int colors = 0) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colors);
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap));
    std::vector<uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, colormap));
    out.resize(size);
    return out;
}

uint32_t Argb(const uint8_t* rgba) {
    return (uint32_t{rgba[3]} << 24) | (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
}

uint32_t PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

} // namespace

TEST(PngDecoder, EveryColourTypeComesBackAsTheSameArgbPixels) {
    const std::vector<uint8_t> rgba = Rgba();
    // A palette of every pixel (35 of them), with the alpha in the palette.
    std::vector<uint8_t> indices(kW * kH);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i);

    std::vector<uint8_t> rgb, gray;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        gray.push_back(rgba[i + 1]);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::function<uint32_t(size_t)> expect;
    };
    const std::vector<Case> cases = {
        {"RGBA", Encode(PNG_FORMAT_RGBA, rgba), [&](size_t i) { return Argb(&rgba[i * 4]); }},
        {"RGB", Encode(PNG_FORMAT_RGB, rgb), [&](size_t i) { return Argb(&rgba[i * 4]) | 0xff000000u; }},
        {"grey", Encode(PNG_FORMAT_GRAY, gray),
         [&](size_t i) { return 0xff000000u | (uint32_t{gray[i]} << 16) | (uint32_t{gray[i]} << 8) | gray[i]; }},
        {"palette with alpha", Encode(PNG_FORMAT_RGBA_COLORMAP, indices, rgba.data(), kW * kH),
         [&](size_t i) { return Argb(&rgba[i * 4]); }},
    };
    for (const Case& c : cases) {
        std::string error;
        SDL_Surface* s = DecodePng(c.file, error);
        ASSERT_NE(s, nullptr) << c.what << ": " << error;
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(s->w, kW);
        ASSERT_EQ(s->h, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = static_cast<size_t>(y * kW + x);
                const uint32_t want = c.expect(i);
                const uint32_t got = PixelAt(s, x, y);
                // A clear pixel's colour is whatever the encoder kept; only its alpha matters.
                if ((want >> 24) == 0) EXPECT_EQ(got >> 24, 0u) << c.what << " at " << x << "," << y;
                else EXPECT_EQ(got, want) << c.what << " at " << x << "," << y;
            }
        SDL_FreeSurface(s);
    }
}

TEST(PngDecoder, DamagedOrForeignDataIsRefusedWithAReason) {
    const std::vector<uint8_t> good = Encode(PNG_FORMAT_RGBA, Rgba());
    auto cut = good;
    cut.resize(good.size() / 2);
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x5a;   // inside the image data: its checksum no longer holds
    const std::vector<uint8_t> jpegStart = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F'};
    const std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    for (const auto& [what, bytes] : std::vector<std::pair<const char*, std::vector<uint8_t>>>{
             {"cut short", cut}, {"a flipped byte", flipped}, {"not a PNG", jpegStart}, {"the signature alone", signatureOnly}, {"nothing", {}}}) {
        std::string error;
        SDL_Surface* s = DecodePng(bytes, error);
        EXPECT_EQ(s, nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
        if (s) SDL_FreeSurface(s);
    }
}
