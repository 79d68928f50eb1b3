#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "../ui/UiTree.h"
#include "engine/backends/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiBasics.h"
#include "support/FileSizeLimit.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

bool Near(Color32 got, Color32 want, int tolerance = 2) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

::testing::AssertionResult PixelIs(int x, int y, Color32 want) {
    const Color32 got = Renderer::ReadPixel(x, y);
    if (Near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                                         << int(got.b) << " not " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

// A texture of w x h filled with `fill`, with `inner` inside an inset of `border` pixels.
std::shared_ptr<Texture> MakeTexture(int w, int h, Color32 fill, Color32 inner, int border) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, fill.r, fill.g, fill.b, 255));
    const SDL_Rect r{border, border, w - 2 * border, h - 2 * border};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, inner.r, inner.g, inner.b, 255));
    return Texture::FromSurface(s, "test");
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

class Rendering : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(200, 200);
        tree = std::make_unique<uitest::Tree>(Vector2{200, 200});
    }
    std::unique_ptr<uitest::Tree> tree;
};

TEST_F(Rendering, ImagesDrawInTreeOrderAndHiddenOnesDoNot) {
    uitest::ImageElement(tree->root, "back", {200, 200}, {}, kBlue);
    auto* front = uitest::ImageElement(tree->root, "front", {100, 100}, {}, kRed);   // centred, over the back
    auto* off = uitest::ImageElement(tree->root, "off", {40, 40}, {-70, -70}, kGreen);
    auto* disabled = uitest::ImageElement(tree->root, "disabled", {40, 40}, {70, 70}, kGreen);
    off->GetObject().SetActive(false);
    disabled->enabled = false;
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(100, 100, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(10, 10, {0, 0, 255, 255})) << "inactive element not drawn";
    EXPECT_TRUE(PixelIs(190, 190, {0, 0, 255, 255})) << "disabled graphic not drawn";
    front->GetObject().SetAsFirstSibling();
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(100, 100, {0, 0, 255, 255})) << "moved behind the back";
}

TEST_F(Rendering, GroupAlphaAndColourAlphaBlendOverWhatIsBehind) {
    uitest::ImageElement(tree->root, "back", {200, 200}, {}, {0, 0, 0, 1});
    auto* half = uitest::ImageElement(tree->root, "half", {200, 100}, {0, 50}, {1, 1, 1, 0.5f});
    auto* grouped = uitest::ImageElement(tree->root, "grouped", {200, 100}, {0, -50}, {1, 1, 1, 1});
    grouped->GetObject().AddComponent<CanvasGroup>()->alpha = 0.25f;
    (void)half;
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(100, 150, {128, 128, 128, 255}));
    EXPECT_TRUE(PixelIs(100, 50, {64, 64, 64, 255}));
}

TEST_F(Rendering, TheCanvasIsLetterboxedOnAWideScreen) {
    Screen::SetSize(400, 200);   // canvas 200 x 200 scaled 1, centred: bars 100 wide
    uitest::ImageElement(tree->root, "full", {0, 0}, {}, kRed)->GetObject().GetComponent<RectTransform>()->Stretch();
    Renderer::SetClearColor({0, 0, 0, 1});
    Renderer::DrawFrame();
    EXPECT_EQ(Renderer::LastFrame().width, 400);
    EXPECT_TRUE(PixelIs(50, 100, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(200, 100, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(350, 100, {0, 0, 0, 255}));
}

TEST_F(Rendering, SpritesAreTintedSlicedAndKeptInProportion) {
    auto tex = MakeTexture(64, 64, {0, 255, 0, 255}, {0, 0, 255, 255}, 16);
    auto sprite = Sprite::Create(tex);
    sprite->border = {16, 16, 16, 16};

    auto* plain = uitest::ImageElement(tree->root, "plain", {200, 200});
    plain->sprite = sprite;
    plain->color = {1, 0, 1, 1};   // tint: green becomes black, blue stays blue
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(5, 5, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(100, 100, {0, 0, 255, 255}));
    EXPECT_TRUE(PixelIs(40, 100, {0, 0, 0, 255})) << "stretched: the 16-pixel border becomes 50";
    EXPECT_TRUE(PixelIs(60, 100, {0, 0, 255, 255}));

    plain->color = Color::White();
    plain->type = Image::Type::Sliced;
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(8, 100, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelIs(40, 100, {0, 0, 255, 255})) << "sliced: the border keeps its 16 pixels";
    EXPECT_TRUE(PixelIs(192, 192, {0, 255, 0, 255}));

    plain->type = Image::Type::Simple;
    plain->sprite = Sprite::Create(tex, {0, 0, 64, 32});   // the lower half: 2:1
    plain->preserveAspect = true;
    Renderer::SetClearColor({1, 1, 1, 1});
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(100, 20, {255, 255, 255, 255})) << "above and below the 200 x 100 picture: nothing";
    EXPECT_TRUE(PixelIs(100, 170, {255, 255, 255, 255}));
    EXPECT_TRUE(PixelIs(100, 60, {0, 255, 0, 255})) << "the texture's bottom border";
    EXPECT_TRUE(PixelIs(100, 140, {0, 0, 255, 255})) << "the sprite's top edge is the texture's middle row";
}

TEST_F(Rendering, PixelsWrittenToATextureShowOnceApplied) {
    auto tex = MakeTexture(4, 4, {0, 0, 255, 255}, {0, 0, 255, 255}, 1);
    auto* image = uitest::ImageElement(tree->root, "picture", {200, 200});
    image->sprite = Sprite::Create(tex);
    Renderer::DrawFrame();
    ASSERT_TRUE(PixelIs(5, 5, {0, 0, 255, 255}));
    tex->SetPixel(0, 0, kRed);   // the bottom-left texel: the bottom-left quarter of the screen
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(5, 5, {0, 0, 255, 255})) << "not yet applied";
    tex->Apply();
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(5, 5, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(175, 175, {0, 0, 255, 255}));
}

TEST_F(Rendering, SlicedImagesHaveNoSeamsAtFractionalScales) {
    tree->canvas->referenceResolution = {270, 270};   // 200 / 270 pixels a unit
    auto sprite = Sprite::Create(MakeTexture(64, 64, {0, 255, 0, 255}, {0, 255, 0, 255}, 16));
    sprite->border = {17, 13, 19, 11};
    auto* image = uitest::ImageElement(tree->root, "slot", {201, 133}, {3.3f, -7.7f});
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    Renderer::DrawFrame();
    const Rect r = uitest::RectOf(image)->ScreenRect();
    int gaps = 0;
    for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y)
        for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x)
            if (!Near(Renderer::ReadPixel(x, y), {0, 255, 0, 255})) ++gaps;
    EXPECT_EQ(gaps, 0);
}

TEST_F(Rendering, MasksClipAndRotationTurnsTheQuad) {
    auto* mask = uitest::ImageElement(tree->root, "mask", {100, 100}, {}, {0, 0, 0, 1});
    mask->GetObject().AddComponent<RectMask>();
    uitest::ImageElement(&mask->GetObject(), "wide", {200, 50}, {}, kRed);
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(100, 100, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelIs(20, 100, {0, 0, 0, 255})) << "outside the mask";

    Object::Destroy(&mask->GetObject());
    Step();
    auto* diamond = uitest::ImageElement(tree->root, "diamond", {100, 100}, {}, kGreen);
    uitest::RectOf(diamond)->rotation = 45;
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(100, 165, {0, 255, 0, 255})) << "a corner turned up";
    EXPECT_TRUE(PixelIs(55, 55, {0, 0, 0, 255})) << "the unturned corner is empty";
}

TEST_F(Rendering, LabelsDrawTheirTextInTheirColours) {
    Screen::SetSize(400, 200);
    tree->canvas->referenceResolution = {400, 200};
    auto* label = uitest::Element(tree->root, "label", {400, 200})->AddComponent<Label>();
    label->text = "<color=aqua>MMMM</color>MMMM";
    label->fontSize = 60;
    label->richText = true;
    label->color = kRed;
    label->alignment = Alignment::MiddleCenter;
    Renderer::DrawFrame();
    int aqua = 0, red = 0, other = 0;
    float aquaX = 0, redX = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const Color32 p = Renderer::ReadPixel(x, y);
            if (Near(p, {0, 255, 255, 255}, 8)) ++aqua, aquaX += static_cast<float>(x);
            else if (Near(p, {255, 0, 0, 255}, 8)) ++red, redX += static_cast<float>(x);
            else if (p.r || p.g || p.b) ++other;
        }
    EXPECT_GT(aqua, 300);
    EXPECT_GT(red, 300);
    EXPECT_LT(aquaX / static_cast<float>(aqua), redX / static_cast<float>(red)) << "the aqua run comes first";
    label->GetObject().SetActive(false);
    Renderer::DrawFrame();
    EXPECT_TRUE(PixelIs(200, 100, {0, 0, 0, 255}));
}

TEST_F(Rendering, HeadlessEnginesDrawOnlyWhenAsked) {
    Step(3);
    EXPECT_EQ(Renderer::FramesDrawn(), 0);
    Renderer::SetDrawEveryFrame(true);
    Step(3);
    EXPECT_EQ(Renderer::FramesDrawn(), 3);
}

TEST_F(Rendering, AScreenshotIsWrittenAtTheEndOfTheFrameAndReadsBackTheSame) {
    uitest::ImageElement(tree->root, "left", {100, 200}, {-50, 0}, kRed);
    uitest::ImageElement(tree->root, "right", {100, 200}, {50, 0}, kBlue);
    const std::string path = (dir.path / "shot.png").string();
    Renderer::CaptureScreenshot(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    Step();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    SDL_Surface* read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    EXPECT_EQ(argb->w, 200);
    EXPECT_EQ(argb->h, 200);
    auto at = [&](int x, int row) { return static_cast<const Uint32*>(argb->pixels)[row * argb->pitch / 4 + x] & 0xffffff; };
    EXPECT_EQ(at(10, 10), 0xff0000u);
    EXPECT_EQ(at(190, 10), 0x0000ffu);
    SDL_FreeSurface(argb);

    Renderer::CaptureScreenshot((dir.path / "no-such-folder" / "shot.png").string());
    Step();
    EXPECT_TRUE(Log::Contains("cannot write"));
}

// A picture that cannot be written whole (here past a file-size limit, as on a full disk)
// keeps the old file, is logged, and every caller learns it: the saver, the capture's
// listener and the headless runner.
TEST_F(Rendering, APictureThatCannotBeWrittenKeepsTheOldFileAndEveryCallerLearnsIt) {
    uitest::ImageElement(tree->root, "full", {200, 200}, {}, kGreen);
    const std::string path = (dir.path / "shot.png").string();
    Renderer::DrawFrame();
    ASSERT_TRUE(Renderer::SaveLastFrame(path));
    const std::string before = ReadAll(path);
    std::optional<bool> captured;
    int runResult = 0;
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(Renderer::SaveLastFrame(path));
        Renderer::CaptureScreenshot(path, [&](bool saved) { captured = saved; });
        Step();
        HeadlessOptions run;
        run.frames = 1;
        run.screenshotPath = path;
        runResult = RunHeadless(run);
    }
    EXPECT_EQ(captured, std::optional<bool>(false));
    EXPECT_EQ(runResult, 1);
    EXPECT_TRUE(ReadAll(path) == before) << "the old picture changed";
    EXPECT_TRUE(Log::Contains("cannot write " + path));
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find("shot.png."), std::string::npos) << e.path();
}

// A link planted at the name the picture is first written to is never followed.
TEST_F(Rendering, AScreenshotNeverWritesThroughALinkPlantedAtItsTemporaryName) {
    uitest::ImageElement(tree->root, "full", {200, 200}, {}, kGreen);
    const std::string path = (dir.path / "shot.png").string();
    const std::string victim = (dir.path / "victim").string();
    std::ofstream(victim) << "another file";
    std::filesystem::create_symlink(victim, path + ".tmp");
    std::optional<bool> captured;
    Renderer::CaptureScreenshot(path, [&](bool saved) { captured = saved; });
    Step();
    EXPECT_EQ(captured, std::optional<bool>(true));
    EXPECT_EQ(ReadAll(victim), "another file");
    EXPECT_EQ(ReadAll(path).substr(0, 4), "\x89PNG");
}

TEST_F(Rendering, TheHeadlessRunnerStepsFramesAndSavesItsLastOne) {
    uitest::ImageElement(tree->root, "full", {200, 200}, {}, kGreen);
    const std::string path = (dir.path / "run.png").string();
    HeadlessOptions run;
    run.frames = 5;
    run.screenshotPath = path;
    const long long before = Time::FrameCount();
    EXPECT_EQ(RunHeadless(run), 0);
    EXPECT_EQ(Time::FrameCount() - before, 5);
    EXPECT_EQ(Renderer::FramesDrawn(), 5);
    EXPECT_TRUE(std::filesystem::exists(path));
    run.screenshotPath = (dir.path / "missing" / "run.png").string();
    EXPECT_EQ(RunHeadless(run), 1);
}
