#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
void WritePicture(const fs::path& file, int w, int h, bool jpeg) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    if (jpeg) IMG_SaveJPG(s, file.string().c_str(), 90);
    else IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

struct Waiter : Component {
    bool finished = false;
    long long doneAtFrame = -1;
};

Task WaitForUnload(Waiter* w) {
    auto op = Resources::UnloadUnusedAssets();
    while (!op->IsDone()) co_await NextFrame();
    w->finished = true;
    w->doneAtFrame = Time::FrameCount();
}
} // namespace

class ResourceLoading : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets = dir.path / "assets";
        WritePicture(assets / "Stories/Thumb/07.png", 32, 24, false);
        WritePicture(assets / "Stories/Thumb/08.png", 32, 24, false);
        WritePicture(assets / "Stories/Big/07.jpg", 96, 72, true);
        EngineConfig c = Config();
        c.assetDir = assets.string();
        Engine::Create(c);
        Log::Clear();
    }
    fs::path assets;
};

TEST_F(ResourceLoading, PicturesLoadByPathAsSharedSprites) {
    auto thumb = Resources::Load<Sprite>("Stories/Thumb/07");
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Path(), "Stories/Thumb/07");
    ASSERT_NE(thumb->texture, nullptr);
    EXPECT_EQ(thumb->texture->Width(), 32);
    EXPECT_EQ(thumb->rect, (Rect{0, 0, 32, 24}));
    EXPECT_EQ(Resources::Load<Sprite>("Stories/Thumb/07"), thumb) << "loaded once, shared after";
    EXPECT_EQ(Resources::Load<Texture>("Stories/Thumb/07"), thumb->texture) << "the sprite's texture is the path's texture";
    auto big = Resources::Load<Sprite>("Stories/Big/07");
    ASSERT_NE(big, nullptr) << "JPEG";
    EXPECT_EQ(big->texture->Height(), 72);
    EXPECT_EQ(Resources::FileLoads(), 2);

    // Two sprites cut from one texture share it.
    auto left = Sprite::Create(big->texture, {0, 0, 48, 72});
    auto right = Sprite::Create(big->texture, {48, 0, 48, 72});
    EXPECT_EQ(left->texture, right->texture);
}

TEST_F(ResourceLoading, AMissingOrDamagedFileLogsAnErrorAndGivesNone) {
    EXPECT_EQ(Resources::Load<Sprite>("Stories/Big/99"), nullptr);
    EXPECT_TRUE(Log::Contains("Stories/Big/99"));
    std::ofstream(assets / "Stories/Thumb/09.png") << "not a picture";
    Log::Clear();
    EXPECT_EQ(Resources::Load<Sprite>("Stories/Thumb/09"), nullptr);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
    EXPECT_EQ(Resources::LoadedCount(), 0);
}

TEST_F(ResourceLoading, APngIsDecodedWhenFirstNeededAndDamageShowsThen) {
    auto thumb = Resources::Load<Sprite>("Stories/Thumb/07");
    ASSERT_TRUE(thumb);
    EXPECT_TRUE(thumb->texture->Undecoded());
    EXPECT_EQ(thumb->texture->Width(), 32) << "the size comes from the header";
    EXPECT_EQ(thumb->rect.height, 24.f);
    const Color c = thumb->texture->GetPixel(3, 3);
    EXPECT_FALSE(thumb->texture->Undecoded());
    EXPECT_NEAR(c.r, 200 / 255.f, 1e-3f);

    auto other = Resources::Load<Texture>("Stories/Thumb/08");
    other->DecodeSoon();   // on a worker; the pixels wait for it
    EXPECT_NEAR(other->GetPixel(0, 0).g, 40 / 255.f, 1e-3f);

    // A good header, then damage: found out when the pixels are first asked for.
    std::ifstream in(assets / "Stories/Thumb/07.png", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 2);
    std::ofstream(assets / "Stories/Thumb/10.png", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto damaged = Resources::Load<Texture>("Stories/Thumb/10");
    ASSERT_TRUE(damaged);
    Log::Clear();
    EXPECT_EQ(damaged->Surface(), nullptr);
    EXPECT_TRUE(Log::Contains("Stories/Thumb/10"));
    Log::Clear();
    EXPECT_EQ(damaged->Surface(), nullptr);
    EXPECT_TRUE(Log::Lines().empty()) << "reported once";
}

TEST_F(ResourceLoading, UnloadingUnusedAssetsFinishesAtTheNextFrameAndSparesWhatIsShown) {
    Object* shown = Object::Create("shown");
    shown->AddComponent<RectTransform>();
    shown->AddComponent<Image>()->sprite = Resources::Load<Sprite>("Stories/Thumb/07");
    Resources::Load<Sprite>("Stories/Thumb/08");   // loaded and let go at once
    EXPECT_EQ(Resources::LoadedCount(), 4);         // two sprites, two textures

    auto op = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(Resources::IsLoaded<Sprite>("Stories/Thumb/08")) << "nothing goes before the frame ends";
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(Resources::IsLoaded<Sprite>("Stories/Thumb/08"));
    EXPECT_FALSE(Resources::IsLoaded<Texture>("Stories/Thumb/08"));
    EXPECT_TRUE(Resources::IsLoaded<Sprite>("Stories/Thumb/07"));
    EXPECT_TRUE(Resources::IsLoaded<Texture>("Stories/Thumb/07"));

    // Destroyed in the frame of the request: the image lets go at the frame's end, before the sweep.
    std::weak_ptr<Texture> texture = shown->GetComponent<Image>()->sprite->texture;
    Object::Destroy(shown);
    auto second = Resources::UnloadUnusedAssets();
    Step();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(Resources::LoadedCount(), 0);
    EXPECT_TRUE(texture.expired()) << "freed once nothing holds it";
    const long long loads = Resources::FileLoads();
    EXPECT_NE(Resources::Load<Sprite>("Stories/Thumb/07"), nullptr);
    EXPECT_EQ(Resources::FileLoads(), loads + 1) << "read again";
}

TEST_F(ResourceLoading, ATaskPollingTheUnloadResumesInTheFrameAfterTheSweep) {
    auto* w = Object::Create("host")->AddComponent<Waiter>();
    const long long start = Time::FrameCount();
    w->StartTask(WaitForUnload(w));
    EXPECT_FALSE(w->finished);
    Step();   // the sweep runs at this frame's end
    EXPECT_FALSE(w->finished);
    Step();
    EXPECT_TRUE(w->finished);
    EXPECT_EQ(w->doneAtFrame, start + 2);
}

TEST_F(ResourceLoading, UnloadingOneAssetMakesTheNextLoadReadItAgainWhileHoldersKeepTheirs) {
    auto first = Resources::Load<Sprite>("Stories/Big/07");
    ASSERT_NE(first, nullptr);
    Resources::UnloadAsset(first);
    EXPECT_FALSE(Resources::IsLoaded<Sprite>("Stories/Big/07"));
    EXPECT_FALSE(Resources::IsLoaded<Texture>("Stories/Big/07")) << "only this sprite used the texture";
    EXPECT_EQ(first->texture->Width(), 96) << "still whole for its holder";
    auto again = Resources::Load<Sprite>("Stories/Big/07");
    EXPECT_NE(again, first);
    EXPECT_EQ(Resources::FileLoads(), 2);

    // A texture another sprite still uses stays registered.
    auto texture = Resources::Load<Texture>("Stories/Thumb/07");
    auto sprite = Resources::Load<Sprite>("Stories/Thumb/07");
    auto extra = Sprite::Create(texture, {0, 0, 8, 8});
    Resources::UnloadAsset(sprite);
    EXPECT_TRUE(Resources::IsLoaded<Texture>("Stories/Thumb/07"));
}
