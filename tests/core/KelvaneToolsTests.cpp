#include <gtest/gtest.h>

#include <fstream>

#include "core/KelvaneTools.h"
#include "engine/platform/Application.h"
#include "engine/platform/android/Bridge.h"
#include "support/TestProduct.h"

namespace {
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
} // namespace

TEST(FormatChineseOrJapaneseText, BreaksEveryNUnitsAndKeepsClosingMarksOnTheirLine) {
    const std::string h = "字";
    struct Case { std::string text; int n; std::string want; };
    const Case cases[] = {
        {Repeat(h, 40), 20, Repeat(h, 20) + "\n" + Repeat(h, 20) + "\n"},
        {Repeat(h, 41), 20, Repeat(h, 20) + "\n" + Repeat(h, 20) + "\n" + h},
        {Repeat(h, 20) + "。" + Repeat(h, 20), 20, Repeat(h, 20) + "。\n" + Repeat(h, 20) + "\n"},
        {Repeat(h, 20) + "。」" + h, 20, Repeat(h, 20) + "。」\n" + h},
        {Repeat(h, 20) + "、", 20, Repeat(h, 20) + "、\n"},
        {"字字。字", 1, "字\n字。\n字\n"},
        {"字字", 0, "字字"},
        {"字字", -3, "字字"},
        {"", 20, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KelvaneTools::FormatChineseOrJapaneseText(c.text, c.n), c.want) << c.text;
}

TEST(KelvaneToolsLists, ExplodeIsAllOrNothingAndImplodeJoins) {
    EXPECT_EQ(KelvaneTools::ExplodeIntegerList(',', "3, -1,7"), (std::vector<int>{3, -1, 7}));
    EXPECT_TRUE(KelvaneTools::ExplodeIntegerList(',', "").empty());
    EXPECT_TRUE(KelvaneTools::ExplodeIntegerList(',', "1,2,").empty());
    EXPECT_TRUE(KelvaneTools::ExplodeIntegerList(',', "1,x,3").empty());
    EXPECT_TRUE(KelvaneTools::ExplodeIntegerList(',', "1,99999999999").empty());
    EXPECT_EQ(KelvaneTools::ImplodeIntegerList(", ", {1, 2, 3}), "1, 2, 3");
    EXPECT_EQ(KelvaneTools::ImplodeIntegerList(",", {}), "");
    EXPECT_TRUE(KelvaneTools::In(3, {1, 2, 3}));
    EXPECT_FALSE(KelvaneTools::In(4, {1, 2, 3}));
}

TEST(KelvaneToolsLists, SubArrayClipsARangeOutsideTheData) {
    const std::vector<int> d{1, 2, 3, 4, 5};
    EXPECT_EQ(KelvaneTools::SubArray(d, 1, 3), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(KelvaneTools::SubArray(d, 3, 10), (std::vector<int>{4, 5}));
    EXPECT_TRUE(KelvaneTools::SubArray(d, 9, 2).empty());
    EXPECT_TRUE(KelvaneTools::SubArray(d, -2, -1).empty());
}

TEST(KelvaneToolsBytes, Crc32Base64AndByteOrder) {
    const std::string digits = "123456789";
    EXPECT_EQ(KelvaneTools::Crc32(std::span(reinterpret_cast<const uint8_t*>(digits.data()), digits.size())),
              (std::vector<uint8_t>{0xCB, 0xF4, 0x39, 0x26}));
    EXPECT_EQ(KelvaneTools::Crc32({}), (std::vector<uint8_t>{0, 0, 0, 0}));
    struct Case { const char* plain; const char* coded; };   // the test vectors of RFC 4648
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(KelvaneTools::ToBase64(c.plain), c.coded);
        EXPECT_EQ(KelvaneTools::FromBase64(c.coded), c.plain);
    }
    EXPECT_EQ(KelvaneTools::FromBase64("Zm9v!"), "");
    EXPECT_EQ(KelvaneTools::FromBase64("Zg=a"), "");
    EXPECT_EQ(KelvaneTools::FromBase64(KelvaneTools::ToBase64("Žluťoučký")), "Žluťoučký");
    EXPECT_EQ(KelvaneTools::ToBigEndian(0x01020304), 0x04030201);
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(KelvaneTools::ToIntFromBigEndian(bytes), 0x01020304);
    EXPECT_EQ(KelvaneTools::ToIntFromBigEndian(bytes), 0x01020304);   // reading leaves the bytes as they were
    EXPECT_EQ(KelvaneTools::ToIntFromBigEndian(std::span(bytes, 3)), 0);
}

TEST(KelvaneToolsTexts, PrefixesSuffixesAndFileNames) {
    EXPECT_EQ(KelvaneTools::RemovePrefixAndSuffix("abab.txt", "", ".txt"), "abab");
    EXPECT_EQ(KelvaneTools::RemovePrefix("abab", "ab"), "ab");
    EXPECT_EQ(KelvaneTools::RemoveSuffix("abab", "xy"), "abab");
    EXPECT_EQ(KelvaneTools::GetFileNameFromPath("/a/b/c.ogg"), "c.ogg");
    EXPECT_EQ(KelvaneTools::GetFileNameFromPath("c.ogg"), "c.ogg");
}

TEST(KelvaneToolsAngles, SignedAngleInDegrees) {
    EXPECT_NEAR(KelvaneTools::SignedAngle({1, 0}, {0, 1}), 90, 1e-4);
    EXPECT_NEAR(KelvaneTools::SignedAngle({0, 1}, {1, 0}), -90, 1e-4);
    EXPECT_NEAR(KelvaneTools::SignedAngle({1, 0}, {-1, 0}), 180, 1e-4);
    EXPECT_EQ(KelvaneTools::SignedAngle({0, 0}, {1, 1}), 0);
}

using KelvaneToolsEngine = CoreTest;

TEST_F(KelvaneToolsEngine, MailLinksEscapeSubjectAndBody) {
    KelvaneTools::RequestSendEmail("me@x.org", "Hi there", "1+1 & more");
    KelvaneTools::RequestSendEmail("me@x.org", "", "");
    const auto& urls = engine::Application::OpenedUrls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], "mailto:me@x.org?subject=Hi%20there&body=1%2B1%20%26%20more");
    EXPECT_EQ(urls[1], "mailto:me@x.org?subject=&body=");
}

TEST_F(KelvaneToolsEngine, RateOpensTheStoreLink) {
    KelvaneTools::RequestRate();   // no app object: nothing
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    Boot();
    KelvaneTools::RequestRate();
    ASSERT_EQ(engine::Application::OpenedUrls().size(), 1u);
    EXPECT_TRUE(engine::Application::OpenedUrls()[0].ends_with("?id=abc"));
}

TEST_F(KelvaneToolsEngine, ShuffleFormsOneCycleOverTheFirstEntries) {
    for (int round = 0; round < 20; ++round) {
        std::vector<int> two{0, 1};
        KelvaneTools::Shuffle(two);
        EXPECT_EQ(two, (std::vector<int>{1, 0}));
        std::vector<int> five{0, 1, 2, 3, 4};
        KelvaneTools::Shuffle(five, 3);
        EXPECT_EQ(five[3], 3);
        EXPECT_EQ(five[4], 4);
        for (int i = 0; i < 3; ++i) EXPECT_NE(five[static_cast<size_t>(i)], i);
    }
    std::vector<int> v{0, 1, 2};
    KelvaneTools::ShuffleInterval(v, 1, 1);
    KelvaneTools::ShuffleInterval(v, 0, 3);
    KelvaneTools::ShuffleInterval(v, -1, 2);
    EXPECT_EQ(v, (std::vector<int>{0, 1, 2}));
}

TEST_F(KelvaneToolsEngine, ChildrenAreShuffledOrDeletedAtTheEndOfTheFrame) {
    engine::Object* parent = engine::Object::Create("p");
    for (int i = 0; i < 4; ++i) engine::Object::Create(std::to_string(i), parent);
    KelvaneTools::ShuffleChildren(parent);
    std::vector<std::string> names;
    for (auto* c : parent->Children()) names.push_back(c->Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2", "3"}));
    KelvaneTools::DeleteAllChildren(parent, true);
    EXPECT_FALSE(parent->GetChild(0)->ActiveSelf());
    Step();
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(KelvaneToolsEngine, FilesInBase64) {
    const std::string path = (dir.path / "f.bin").string();
    EXPECT_TRUE(KelvaneTools::SaveFileFromBase64String("Zm9vYmFy", path));
    EXPECT_EQ(KelvaneTools::FileToBase64(path), "Zm9vYmFy");
    EXPECT_FALSE(KelvaneTools::SaveFileFromBase64String("no base64!", path));
    EXPECT_FALSE(KelvaneTools::SaveFileFromBase64String("Zm9v", (dir.path / "missing" / "f").string()));
    EXPECT_EQ(KelvaneTools::FileToBase64((dir.path / "absent").string()), "");
    EXPECT_EQ(KelvaneTools::FileToBase64(""), "");
}

TEST_F(KelvaneToolsEngine, SdkLevelAndFeatureDiscovery) {
    EXPECT_EQ(KelvaneTools::GetAndroidSdkLevel(), 33);
    engine::android::Model::Current().Fail("android.os.Build$VERSION");
    EXPECT_EQ(KelvaneTools::GetAndroidSdkLevel(), -1);

    struct First : TestFeatures {};
    struct Second : TestFeatures {};
    auto& entries = Kelvane::AppFeaturesRegistry::Entries();
    entries = {[] { return std::unique_ptr<Kelvane::AppFeatures>(new First()); },
               [] { return std::unique_ptr<Kelvane::AppFeatures>(new Second()); }};
    EXPECT_NE(dynamic_cast<First*>(KelvaneTools::CreateSpecificAppFeatures().get()), nullptr);
    entries.clear();
    EXPECT_EQ(KelvaneTools::CreateSpecificAppFeatures(), nullptr);
}
