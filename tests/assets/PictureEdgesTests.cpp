#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/PngDecoder.h"

namespace fs = std::filesystem;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Decode(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    return {engine::DecodePng(bytes, error), SDL_FreeSurface};
}

uint32_t Pixel(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch)[x];
}

std::vector<fs::path> PicturesUnder(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".png") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

// A story picture sits on its card's flat colour: round what it draws it must leave the card as
// it is. A frame of faint shade along its edges (a vignette, a shadow) shows the picture's
// rectangle as a darker halo on the card. A shape reaching an edge may cross it soft, but on no
// edge of any picture is as much as a tenth of the pixels partly clear.
TEST(PictureEdges, StoryPicturesAddNoShadeAlongTheirEdges) {
    const auto pictures = PicturesUnder(fs::path(NOCTERRA_ASSET_DIR) / "Stories");
    ASSERT_EQ(pictures.size(), 2u * 215u);
    std::vector<std::string> shaded;
    for (const fs::path& path : pictures) {
        const SurfacePtr s = Decode(path);
        ASSERT_NE(s, nullptr) << path;
        const int w = s->w, h = s->h;
        const auto soft = [&](int x, int y) {
            const uint32_t a = Pixel(*s, x, y) >> 24;
            return a > 0 && a < 255;
        };
        int edges[4] = {0, 0, 0, 0};   // top, bottom, left, right
        for (int x = 0; x < w; ++x) edges[0] += soft(x, 0), edges[1] += soft(x, h - 1);
        for (int y = 0; y < h; ++y) edges[2] += soft(0, y), edges[3] += soft(w - 1, y);
        if (10 * std::max(edges[0], edges[1]) >= w || 10 * std::max(edges[2], edges[3]) >= h)
            shaded.push_back(path.parent_path().filename().string() + "/" + path.filename().string());
    }
    EXPECT_TRUE(shaded.empty()) << ::testing::PrintToString(shaded);
}

// A picture drawn at another size is filtered, and a clear pixel's colour blends into the drawn
// pixel beside it. In a picture of one colour (the white icons tinted in code) every clear pixel
// must hold that colour too, or its edge takes on a fringe of another.
TEST(PictureEdges, ClearPixelsOfAOneColourPictureHoldItsColour) {
    std::vector<std::string> oneColour, fringed;
    for (const fs::path& path : PicturesUnder(fs::path(NOCTERRA_ASSET_DIR) / "UI")) {
        const SurfacePtr s = Decode(path);
        ASSERT_NE(s, nullptr) << path;
        std::optional<uint32_t> colour;
        bool single = true;
        for (int y = 0; y < s->h && single; ++y)
            for (int x = 0; x < s->w && single; ++x) {
                const uint32_t p = Pixel(*s, x, y);
                if ((p >> 24) == 0) continue;
                if (!colour) colour = p & 0xffffff;
                single = (p & 0xffffff) == *colour;
            }
        if (!single || !colour) continue;
        const std::string name = fs::relative(path, NOCTERRA_ASSET_DIR).string();
        oneColour.push_back(name);
        bool clean = true;
        for (int y = 0; y < s->h && clean; ++y)
            for (int x = 0; x < s->w && clean; ++x) clean = (Pixel(*s, x, y) & 0xffffff) == *colour;
        if (!clean) fringed.push_back(name);
    }
    EXPECT_TRUE(fringed.empty()) << ::testing::PrintToString(fringed);
    // The check circles are among them, at both of their sizes.
    for (const char* name : {"UI/check_empty.png", "UI/check.png", "UI/80/check_empty.png", "UI/80/check.png"})
        EXPECT_NE(std::find(oneColour.begin(), oneColour.end(), name), oneColour.end()) << name;
}
