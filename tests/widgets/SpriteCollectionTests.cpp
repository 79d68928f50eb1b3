#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "support/TestEngine.h"
#include "widgets/SpriteCollection.h"

using engine::Texture;
namespace fs = std::filesystem;

namespace {
class SpriteCollectionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const fs::path assets = dir.path / "assets";
        fs::create_directories(assets / "Sheets");
        for (const char* name : {"Sheets/Chess", "Sheets/Single"}) {
            const auto png = Texture::Create(8, 8)->EncodePng();
            std::ofstream(assets / (std::string(name) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        }
        std::ofstream(assets / "Sheets/Chess.sheet") << "rook 4 4 4 4\npawn 0 0 2 2\nknight 2 0 2 2\n";
        engine::EngineConfig c = Config();
        c.assetDir = assets.string();
        engine::Engine::Create(c);
    }
};
} // namespace

TEST_F(SpriteCollectionTest, HoldsTheSheetsSpritesInSheetOrder) {
    const Kelvane::SpriteCollection chess("Sheets/Chess");
    ASSERT_EQ(chess.GetCount(), 3);
    const char* names[] = {"Sheets/Chess/rook", "Sheets/Chess/pawn", "Sheets/Chess/knight"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(chess.GetAt(i)) << i;
        EXPECT_EQ(chess.GetAt(i)->Path(), names[i]);
    }
    EXPECT_EQ(chess.GetAt(0)->rect, (engine::Rect{4, 4, 4, 4}));
    EXPECT_EQ(chess.GetAt(2)->texture, engine::Resources::Load<Texture>("Sheets/Chess"));
}

TEST_F(SpriteCollectionTest, IndicesOutsideTheCollectionGiveNone) {
    const Kelvane::SpriteCollection chess("Sheets/Chess");
    for (int index : {-1, 3, 4, -2147483647 - 1, 2147483647}) EXPECT_FALSE(chess.GetAt(index)) << index;

    // A picture without a slicing file is one sprite of itself; a missing route has no assets.
    const Kelvane::SpriteCollection single("Sheets/Single");
    ASSERT_EQ(single.GetCount(), 1);
    EXPECT_EQ(single.GetAt(0)->rect, (engine::Rect{0, 0, 8, 8}));
    const Kelvane::SpriteCollection missing("Sheets/Missing");
    EXPECT_EQ(missing.GetCount(), 0);
    EXPECT_FALSE(missing.GetAt(0));
}
