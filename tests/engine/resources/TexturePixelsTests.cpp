#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "support/TestEngine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
Color Byte(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

void ExpectColor(Color actual, Color expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// A PNG file as a codec writes it: rows top to bottom. The top row is red, the bottom blue.
std::vector<uint8_t> RedTopBlueBottomPng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_Rect top{0, 0, w, 1};
    SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    const fs::path file = fs::temp_directory_path() / ("nocterra-pixels-" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(file);
    return bytes;
}
} // namespace

TEST(TexturePixels, DecodedRowsCountFromTheBottom) {
    const auto bytes = RedTopBlueBottomPng(3, 4);
    auto t = Texture::Decode(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Height(), 4);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(t->GetPixel(x, 3), Byte(255, 0, 0)) << x;
        EXPECT_EQ(t->GetPixel(x, 0), Byte(0, 0, 255)) << x;
    }
}

TEST(TexturePixels, PngEncodingRoundTripsEveryPixel) {
    auto t = Texture::Create(5, 3);
    ASSERT_TRUE(t);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) t->SetPixel(x, y, Byte(x * 50, y * 100, 7, 255 - x * 40));
    const auto png = t->EncodePng();
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    auto back = Texture::Decode(*png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 5);
    ASSERT_EQ(back->Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back->GetPixel(x, y), t->GetPixel(x, y)) << x << "," << y;
}

TEST(TexturePixels, UndecodableBytesAndBadSizesGiveNone) {
    const auto good = RedTopBlueBottomPng(4, 4);
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    EXPECT_FALSE(Texture::Decode(std::vector<uint8_t>{}));
    EXPECT_FALSE(Texture::Decode(garbage));
    EXPECT_FALSE(Texture::Decode(truncated));
    EXPECT_FALSE(Texture::Create(0, 4));
    EXPECT_FALSE(Texture::Create(4, -1));
}

TEST(TexturePixels, WrittenChannelsAreClampedAndRounded) {
    struct Case { float in; float out; };
    const Case cases[] = {
        {0.5f, 128 / 255.f}, {1.5f, 1.f}, {-0.2f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f},
        {std::numeric_limits<float>::infinity(), 1.f}, {1 / 255.f, 1 / 255.f},
    };
    auto t = Texture::Create(1, 1);
    for (const Case& c : cases) {
        t->SetPixel(0, 0, {c.in, c.in, c.in, c.in});
        ExpectColor(t->GetPixel(0, 0), {c.out, c.out, c.out, c.out});
    }
    // Outside the texture a write changes nothing.
    t->SetPixel(0, 0, Byte(1, 2, 3, 4));
    t->SetPixel(1, 0, Byte(200, 200, 200));
    t->SetPixel(0, -1, Byte(200, 200, 200));
    EXPECT_EQ(t->GetPixel(0, 0), Byte(1, 2, 3, 4));
}

TEST(TexturePixels, BilinearSamplingFollowsTexelCentresAndWrapMode) {
    // Two columns: black on the left, white on the right; one row.
    auto t = Texture::Create(2, 1);
    t->SetPixel(0, 0, Byte(0, 0, 0));
    t->SetPixel(1, 0, Byte(255, 255, 255));
    struct Case { WrapMode mode; float u; float grey; };
    const Case cases[] = {
        {WrapMode::Clamp, 0.25f, 0.f},    // texel centres are exact
        {WrapMode::Clamp, 0.75f, 1.f},
        {WrapMode::Clamp, 0.5f, 0.5f},    // halfway between the centres
        {WrapMode::Clamp, 0.f, 0.f},      // the edge pixel extends
        {WrapMode::Clamp, 1.f, 1.f},
        {WrapMode::Repeat, 0.f, 0.5f},    // the right column comes round to the left edge
        {WrapMode::Repeat, 1.f, 0.5f},
        {WrapMode::Repeat, 1.25f, 0.f},
        {WrapMode::Repeat, -0.75f, 0.f},
        {WrapMode::Clamp, 1e30f, 1.f},    // far away, still an edge pixel
        {WrapMode::Repeat, -1e30f, 0.f},
    };
    for (const Case& c : cases) {
        t->wrapMode = c.mode;
        const Color s = t->GetPixelBilinear(c.u, 0.5f);
        EXPECT_NEAR(s.r, c.grey, 1e-5f) << "u " << c.u << " mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(s.a, 1.f, 1e-6f);
    }
    // v runs upwards: a column of red (bottom) and green (top).
    auto column = Texture::Create(1, 2);
    column->wrapMode = WrapMode::Clamp;
    column->SetPixel(0, 0, Byte(255, 0, 0));
    column->SetPixel(0, 1, Byte(0, 255, 0));
    ExpectColor(column->GetPixelBilinear(0.5f, 0.25f), Byte(255, 0, 0));
    ExpectColor(column->GetPixelBilinear(0.5f, 0.75f), Byte(0, 255, 0));
}

class LoadAllTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets = dir.path / "assets";
        fs::create_directories(assets / "UI/Sheets/More");
        WritePng("UI/Cards", 8, 4);
        WritePng("UI/Plain", 2, 2);
        WritePng("UI/Sheets/b", 2, 2);
        WritePng("UI/Sheets/a", 2, 2);
        WritePng("UI/Sheets/More/c", 2, 2);
        std::ofstream(assets / "UI/Cards.sheet") << "# the sheet's sprites\n"
                                                    "queen 4 0 4 4\r\n"
                                                    "\n"
                                                    "king 0 0 4 4\n"
                                                    "broken 1 2 three 4\n"
                                                    "ace 0 2 2 2\n";
        std::ofstream(assets / "UI/Sheets/notes.txt") << "not a picture\n";
        EngineConfig c = Config();
        c.assetDir = assets.string();
        Engine::Create(c);
        Log::Clear();
    }
    void WritePng(const std::string& route, int w, int h) {
        auto t = Texture::Create(w, h);
        const auto png = t->EncodePng();
        std::ofstream(assets / (route + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    fs::path assets;
};

TEST_F(LoadAllTest, ASheetGivesItsPictureThenItsSpritesInFileOrder) {
    const auto all = Resources::LoadAll("UI/Cards");
    ASSERT_EQ(all.size(), 4u);
    auto texture = std::dynamic_pointer_cast<Texture>(all[0]);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture, Resources::Load<Texture>("UI/Cards"));   // the registry's shared texture
    const char* names[] = {"UI/Cards/queen", "UI/Cards/king", "UI/Cards/ace"};
    const Rect rects[] = {{4, 0, 4, 4}, {0, 0, 4, 4}, {0, 2, 2, 2}};
    for (int i = 0; i < 3; ++i) {
        auto sprite = std::dynamic_pointer_cast<Sprite>(all[static_cast<size_t>(i) + 1]);
        ASSERT_TRUE(sprite) << i;
        EXPECT_EQ(sprite->Path(), names[i]);
        EXPECT_EQ(sprite->rect, rects[i]);
        EXPECT_EQ(sprite->texture, texture);
    }
    EXPECT_TRUE(Log::Contains("Cards.sheet line 5"));
}

TEST_F(LoadAllTest, PlainPicturesFoldersAndMissingRoutes) {
    const auto plain = Resources::LoadAll("UI/Plain");
    ASSERT_EQ(plain.size(), 2u);
    auto whole = std::dynamic_pointer_cast<Sprite>(plain[1]);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rect, (Rect{0, 0, 2, 2}));

    // A folder: its pictures and those of its sub-folders, by path; other files are no assets.
    const auto folder = Resources::LoadAll("UI/Sheets/");
    ASSERT_EQ(folder.size(), 6u);
    EXPECT_EQ(folder[0]->Path(), "UI/Sheets/More/c");
    EXPECT_EQ(folder[2]->Path(), "UI/Sheets/a");
    EXPECT_EQ(folder[4]->Path(), "UI/Sheets/b");
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(folder[5]));

    EXPECT_TRUE(Resources::LoadAll("UI/Nothing").empty());
}
