#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>
#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf16.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"
#include "../ui/UiTree.h"

using namespace engine;

namespace {

// The native names of the offered languages, with the hint each is shown under.
struct Sample {
    const char* hint;
    const char* text;
};
const Sample kSamples[] = {
    {"en", "English"}, {"es", "Español"}, {"pt", "Português"}, {"it", "Italiano"}, {"pl", "Polski"},
    {"fr", "Français"}, {"cs", "Čeština"}, {"de", "Deutsch"}, {"ro", "Română"}, {"sr", "Srpski"},
    {"nl", "Nederlands"}, {"tr", "Türkçe"}, {"th", "ไทย"}, {"ru", "Русский"}, {"hu", "Magyar"},
    {"uk", "Українська"}, {"zhHans", "简体中文"}, {"zhHant", "繁體中文"}, {"sk", "Slovenčina"}, {"bg", "Български"},
    {"no", "Norsk"}, {"ja", "日本語"}, {"hr", "Hrvatski"}, {"el", "Ελληνικά"}, {"id", "Bahasa Indonesia"},
    {"vi", "Tiếng Việt"}, {"ko", "한국어"},
    {"th", "ผู้ใหญ่ที่นี่ไม่รู้เรื่องน้ำ"}, {"vi", "Người đàn ông bước vào quán bar"},
    {"ja", "「彼は水を一杯頼んだ。」バーテンダーは銃を向けた……"}, {"zhHant", "他點了一杯水，酒保卻拿槍指著他。"},
    {"en", "“Quoted”\u00a0text\u200bwith no-break and zero-width spaces — and an ellipsis…"},
};

TextLayout Lay(const std::string& text, float size = 40, float width = 0, int maxLines = 0) {
    TextStyle style;
    style.pixelSize = size;
    style.boxWidth = width;
    style.wrap = width > 0;
    style.maxLines = maxLines;
    return LayoutText({{text, Color::White()}}, style);
}

std::string Joined(const TextLayout& l) {
    std::string s;
    for (const TextLine& line : l.lines) s += line.text;
    return s;
}

} // namespace

class TextLayoutAndFonts : public EngineTest {};

TEST_F(TextLayoutAndFonts, EveryLanguageSampleFindsAFontForEveryCharacter) {
    for (const Sample& s : kSamples) {
        Fonts::SetLanguageHint(s.hint);
        const TextLayout layout = Lay(s.text);
        EXPECT_TRUE(layout.missingGlyphs.empty()) << s.hint << ": " << s.text;
        ASSERT_EQ(layout.lines.size(), 1u) << s.text;
        EXPECT_GT(layout.width, 0) << s.text;
        for (const TextRun& run : layout.lines[0].runs) {
            ASSERT_NE(run.font, nullptr) << s.text;
            // Every character of the run is in the run's own font: no box (.notdef) is drawn.
            const std::u16string u = ToUtf16(run.text);
            for (size_t i = 0; i < u.size(); ++i) {
                char32_t c = u[i];
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size()) c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
                EXPECT_TRUE(TTF_GlyphIsProvided32(run.font, static_cast<Uint32>(c))) << s.text << " U+" << std::hex << static_cast<unsigned>(c);
            }
        }
    }
}

TEST_F(TextLayoutAndFonts, TheScriptsOfTheOfferedLanguagesAreCoveredWhole) {
    struct Range {
        const char* hint;
        char32_t first, last;
    };
    const Range ranges[] = {
        {"fr", 0x00A0, 0x00FF},   // Latin-1 letters and signs, the no-break space
        {"cs", 0x0100, 0x017F},   // Latin Extended-A
        {"ro", 0x0218, 0x021B},   // Romanian comma-below letters
        {"vi", 0x1EA0, 0x1EF9},   // Vietnamese
        {"el", 0x0384, 0x03CE},
        {"ru", 0x0400, 0x045F},
        {"uk", 0x0490, 0x0491},
        {"en", 0x2010, 0x2027},   // dashes, typographic quotes, ellipsis, zero-width space
        {"fr", 0x20AC, 0x20AC},
        {"th", 0x0E01, 0x0E5B},
        {"ja", 0x3000, 0x30FF},   // ideographic punctuation, hiragana, katakana
        {"ja", 0xFF01, 0xFF65},   // fullwidth forms
        {"zhHans", 0x4E00, 0x9FEF},   // the unified ideographs before the 2020s additions
        {"zhHant", 0x4E00, 0x9FEF},
        {"ko", 0xAC00, 0xD7A3},   // every Hangul syllable
    };
    for (const Range& r : ranges) {
        Fonts::SetLanguageHint(r.hint);
        if (r.last - r.first > 2000) {
            // Large ideograph and syllable blocks: laying out all of them takes seconds, so
            // the face the hint chooses for them is checked directly.
            TTF_Font* font = Fonts::Get(Fonts::HintedCjkFace(), FontWeight::Regular, 40);
            ASSERT_NE(font, nullptr) << r.hint;
            int missing = 0;
            for (char32_t c = r.first; c <= r.last; ++c)
                if (u_isdefined(static_cast<UChar32>(c)) && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) ++missing;
            EXPECT_EQ(missing, 0) << r.hint;
            continue;
        }
        std::u32string text;
        for (char32_t c = r.first; c <= r.last; ++c)
            if (u_isdefined(static_cast<UChar32>(c)) && !u_iscntrl(static_cast<UChar32>(c))) text += c, text += U' ';
        std::u16string u;
        for (char32_t c : text) {
            if (c > 0xFFFF) continue;
            u += static_cast<char16_t>(c);
        }
        const TextLayout layout = Lay(ToUtf8(u));
        std::string missing;
        for (char32_t c : layout.missingGlyphs) missing += " U+" + std::to_string(static_cast<unsigned>(c));
        EXPECT_TRUE(layout.missingGlyphs.empty()) << r.hint << ":" << missing;
    }
}

TEST_F(TextLayoutAndFonts, ACharacterNoInstalledFontHasIsReported) {
    const TextLayout layout = Lay("Ge'ez ሰላም");   // Ethiopic: not in the Noto faces the engine uses
    EXPECT_EQ(layout.missingGlyphs.size(), 3u);
    EXPECT_EQ(layout.missingGlyphs.front(), U'ሰ');
}

TEST_F(TextLayoutAndFonts, EachScriptGoesToItsFontAndTheHintPicksTheCjkFace) {
    struct Case {
        const char* hint;
        const char* text;
        std::vector<FontFace> faces;   // of the runs, in order
    };
    const Case cases[] = {
        {"en", "Русский Ελληνικά", {FontFace::Latin}},
        {"th", "ไทย ABC", {FontFace::Thai, FontFace::Latin}},      // the Thai font has no Latin letters
        {"en", "한국어", {FontFace::KoreanCJK}},
        {"en", "日本語とかな", {FontFace::JapaneseCJK}},          // kana in the text: Japanese glyph forms
        {"en", "简体中文", {FontFace::SimplifiedCJK}},
        {"zhHant", "繁體中文", {FontFace::TraditionalCJK}},
        {"ja", "日本語", {FontFace::JapaneseCJK}},
        {"ko", "한국어 (209)", {FontFace::KoreanCJK}},
        {"zhHans", "共211个故事。", {FontFace::SimplifiedCJK}},
        {"en", "English (209 stories)", {FontFace::Latin}},
    };
    for (const Case& c : cases) {
        Fonts::SetLanguageHint(c.hint);
        const TextLayout layout = Lay(c.text);
        ASSERT_EQ(layout.lines.size(), 1u);
        std::vector<FontFace> faces;
        for (const TextRun& run : layout.lines[0].runs) faces.push_back(run.face);
        EXPECT_EQ(faces, c.faces) << c.hint << ": " << c.text;
    }
}

TEST_F(TextLayoutAndFonts, LineFeedsAlwaysBreakAndWrappingKeepsLinesInsideTheBox) {
    EXPECT_EQ(Lay("a\nb\r\nc\rd").lines.size(), 4u);
    const TextLayout trailing = Lay("end\n");
    ASSERT_EQ(trailing.lines.size(), 2u);
    EXPECT_EQ(trailing.lines[1].text, "");
    EXPECT_GT(trailing.height, Lay("end").height);

    const std::string words = "The man walked into a bar and asked for a glass of water";
    const TextLayout wrapped = Lay(words, 40, 300);
    EXPECT_GT(wrapped.lines.size(), 2u);
    for (const TextLine& line : wrapped.lines) {
        EXPECT_LE(line.width, 300.f) << line.text;
        EXPECT_NE(line.text.front(), ' ');
    }
    // Greedy: each line takes as many words as fit.
    const std::string first = wrapped.lines[0].text, second = wrapped.lines[1].text;
    EXPECT_GT(Lay(first + " " + second.substr(0, second.find(' '))).width, 300.f);
    const TextLayout unwrapped = LayoutText({{words, Color::White()}}, TextStyle{40, FontWeight::Regular, 1, false, 300, 0, 0});
    EXPECT_EQ(unwrapped.lines.size(), 1u) << "no wrap: only line feeds break";
}

// Every line of a wrapped paragraph fits its box, and none could have taken the next word:
// the widths shaped whole decide, whatever the glyph advances added up suggest (capitals with
// heavy kerning shrink by a twentieth when shaped).
TEST_F(TextLayoutAndFonts, WrappedLinesTakeEveryWordThatFitsInEveryScript) {
    struct Case {
        const char* hint;
        std::string text;
    };
    const Case cases[] = {
        {"en", "A man rode the last train of the night through the mountains, gazing out of the window at the moonlit "
               "valley with tears of happiness in his eyes. Why did he jump?"},
        {"en", "AVATAR WAVY TAVERN VOYAGE LAVA AWAY YAW TWAY VAT WAVE AVOW VALVE TOWAY YAWN AVAST WAVY TAVERN AVATAR"},
        {"ru", "Мужчина ехал последним ночным поездом через горы и смотрел в окно на залитую луной долину."},
        {"el", "Ένας άντρας ταξίδευε με το τελευταίο τρένο της νύχτας μέσα από τα βουνά και κοίταζε την κοιλάδα."},
        {"vi", "Người đàn ông đi chuyến tàu cuối cùng trong đêm qua những ngọn núi, nhìn ra thung lũng dưới trăng."},
        {"th", "ชายคนหนึ่งนั่งรถไฟขบวนสุดท้ายของคืนผ่านภูเขาและมองออกไปนอกหน้าต่างด้วยน้ำตาแห่งความสุข"},
        {"ja", "男は夜の最終列車で山を越え、月明かりの谷を窓から眺めながら、幸せの涙を流していた。なぜ彼は飛び降りたのか。"},
    };
    for (const Case& c : cases) {
        Fonts::SetLanguageHint(c.hint);
        for (const float box : {240.f, 420.f, 768.f}) {
            const TextLayout wrapped = Lay(c.text, 40, box);
            ASSERT_FALSE(wrapped.lines.empty());
            size_t at = 0;   // where the line starts in the text
            for (size_t i = 0; i < wrapped.lines.size(); ++i) {
                const std::string& line = wrapped.lines[i].text;
                at = c.text.find(line, at);
                ASSERT_NE(at, std::string::npos) << c.hint << ": " << line;
                EXPECT_LE(wrapped.lines[i].width, box) << c.hint << " " << box << ": " << line;
                if (i + 1 == wrapped.lines.size()) break;
                // The line with the next line's first word, as the text has them.
                const std::string& next = wrapped.lines[i + 1].text;
                const size_t nextAt = c.text.find(next, at + line.size());
                ASSERT_NE(nextAt, std::string::npos) << next;
                const std::u16string nextU16 = ToUtf16(next);
                UErrorCode e = U_ZERO_ERROR;
                UBreakIterator* it = ubrk_open(UBRK_LINE, c.hint, reinterpret_cast<const UChar*>(nextU16.data()),
                                               static_cast<int32_t>(nextU16.size()), &e);
                ASSERT_TRUE(U_SUCCESS(e));
                const int32_t wordEnd = ubrk_following(it, 0);
                ubrk_close(it);
                std::string longer = c.text.substr(at, nextAt - at) + ToUtf8(nextU16.substr(0, static_cast<size_t>(wordEnd)));
                while (!longer.empty() && longer.back() == ' ') longer.pop_back();
                EXPECT_GT(Lay(longer).width, box) << c.hint << " " << box << ": the line could have taken more: " << longer;
                at += line.size();
            }
        }
    }
}

TEST_F(TextLayoutAndFonts, ThaiAndJapaneseBreakWhereTheirLanguageAllows) {
    Fonts::SetLanguageHint("th");
    const std::string thai = "ผู้ใหญ่ที่นี่ไม่รู้เรื่องน้ำ";
    // Word boundaries from ICU's dictionary, to check every line start against.
    std::vector<std::string> allowedStarts;
    {
        const std::u16string u = ToUtf16(thai);
        UErrorCode e = U_ZERO_ERROR;
        UBreakIterator* words = ubrk_open(UBRK_WORD, "th", reinterpret_cast<const UChar*>(u.data()), static_cast<int32_t>(u.size()), &e);
        ASSERT_TRUE(U_SUCCESS(e));
        for (int32_t b = ubrk_first(words); b != UBRK_DONE && b < static_cast<int32_t>(u.size()); b = ubrk_next(words))
            allowedStarts.push_back(ToUtf8(u.substr(static_cast<size_t>(b))));
        ubrk_close(words);
    }
    ASSERT_GE(allowedStarts.size(), 5u) << "the dictionary splits the sentence into words";
    const float full = Lay(thai).width;
    const TextLayout wrapped = Lay(thai, 40, full / 2.5f);
    ASSERT_GE(wrapped.lines.size(), 3u);
    EXPECT_EQ(Joined(wrapped), thai) << "nothing lost or split inside a cluster";
    std::string rest = thai;
    for (const TextLine& line : wrapped.lines) {
        EXPECT_NE(std::find(allowedStarts.begin(), allowedStarts.end(), rest), allowedStarts.end()) << "a line starts inside a word: " << rest;
        EXPECT_LE(line.width, full / 2.5f);
        rest = rest.substr(line.text.size());
    }

    Fonts::SetLanguageHint("ja");
    const std::string japanese = "男はバーに入り、水を一杯頼んだ。バーテンダーは銃を向けた。男は礼を言って帰った。";
    const TextLayout ja = Lay(japanese, 40, 330);
    ASSERT_GE(ja.lines.size(), 3u);
    EXPECT_EQ(Joined(ja), japanese);
    for (const TextLine& line : ja.lines) {
        EXPECT_LE(line.width, 330.f);
        EXPECT_NE(line.text.rfind("。", 0), 0u) << "no line starts with a closing mark: " << line.text;
        EXPECT_NE(line.text.rfind("、", 0), 0u) << line.text;
    }
}

TEST_F(TextLayoutAndFonts, TextBeyondTheLineLimitEndsInAnEllipsis) {
    const std::string title = "The lighthouse keeper who never turned the light off again";
    const TextLayout cut = Lay(title, 40, 300, 2);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    const std::string& last = cut.lines[1].text;
    EXPECT_EQ(last.substr(last.size() - 3), "\u2026");
    EXPECT_LE(cut.lines[1].width, 300.f);
    const TextLayout fits = Lay("Short title", 40, 300, 2);
    EXPECT_FALSE(fits.truncated);
    EXPECT_EQ(fits.lines.back().text, "Short title");
}

TEST_F(TextLayoutAndFonts, LinesAreAlignedInsideTheBox) {
    TextStyle style;
    style.pixelSize = 40;
    style.boxWidth = 600;
    style.alignX = 0.5f;
    const TextLayout centred = LayoutText({{"mid", Color::White()}}, style);
    EXPECT_NEAR(centred.lines[0].x, (600 - centred.lines[0].width) / 2, 0.01f);
    style.alignX = 1;
    const TextLayout right = LayoutText({{"end", Color::White()}}, style);
    EXPECT_NEAR(right.lines[0].x + right.lines[0].width, 600, 0.01f);
}

namespace {
// How far above the baseline the highest glyph of the text reaches, in pixels at `size`, when
// HarfBuzz shapes it with the given script.
float HighestInk(const std::string& file, const std::string& text, const char* script, float size) {
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    const unsigned upem = hb_face_get_upem(face);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, text.c_str(), -1, 0, -1);
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, hb_script_from_string(script, -1));
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    float top = 0;
    for (unsigned i = 0; i < n; ++i) {
        hb_glyph_extents_t ext{};
        if (hb_font_get_glyph_extents(font, info[i].codepoint, &ext))
            top = std::max(top, static_cast<float>(pos[i].y_offset + ext.y_bearing));
    }
    hb_buffer_destroy(buf);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return top * size / static_cast<float>(upem);
}
} // namespace

TEST_F(TextLayoutAndFonts, StackedThaiMarksArePlacedByTheShaper) {
    // Marks over an upper vowel sit where the font's Thai positioning puts them, not at their
    // unshaped spot; the drawn ink must reach exactly as high as the shaped glyphs do.
    const std::string thai = "ผู้ใหญ่ที่นี่ไม่รู้เรื่องน้ำ";
    const std::string file = Fonts::Locate(FontFace::Thai, FontWeight::Regular).path;
    ASSERT_FALSE(file.empty());
    const float size = 80;
    const float shaped = HighestInk(file, thai, "Thai", size);
    const float unshaped = HighestInk(file, thai, "Latn", size);
    ASSERT_GT(std::abs(shaped - unshaped), 3.f) << "the sentence tells shaped from unshaped marks";

    Fonts::SetLanguageHint("th");
    uitest::Tree tree;
    auto* label = uitest::Element(tree.root, "thai", {1000, 300})->AddComponent<Label>();
    label->text = thai;
    label->fontSize = size;
    Renderer::DrawFrame();
    const TextLayout& layout = label->Layout();
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0].runs.size(), 1u);
    EXPECT_EQ(layout.lines[0].runs[0].face, FontFace::Thai);
    const Rect r = uitest::RectOf(label)->ScreenRect();
    const float baseline = r.y + r.height - (layout.lines[0].top + layout.lines[0].ascent);
    int inkTop = -1;   // the highest screen row with ink in the label
    for (int y = static_cast<int>(r.y + r.height); y > static_cast<int>(r.y) && inkTop < 0; --y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (Renderer::ReadPixel(x, y).r > 96) {
                inkTop = y;
                break;
            }
    ASSERT_GE(inkTop, 0);
    EXPECT_NEAR(static_cast<float>(inkTop) + 1 - baseline, shaped, 1.5f);
}

namespace {
// The first size from 16 px up at which the font's renderer grows the picture of `text` above the
// font's ascent (stacked marks reaching past it), or 0.
int SizeWithInkAboveAscent(FontFace face, FontWeight weight, const std::string& text) {
    for (int size = 16; size <= 96; ++size) {
        TTF_Font* font = Fonts::Get(face, weight, size);
        if (!font) return 0;
        TTF_SetFontScriptName(font, face == FontFace::Thai ? "Thai" : "Latn");
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && h > TTF_FontHeight(font)) return size;
    }
    return 0;
}

// The lowest screen row (y up) with ink in the left part of a label: where its first letter sits.
int SittingRow(Label* label, float letterWidth) {
    const Rect r = uitest::RectOf(label)->ScreenRect();
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + letterWidth / 3); ++x)
            if (Renderer::ReadPixel(x, y).r > 128) return y;
    return -1;
}

int HighestInkRow(Label* label) {
    const Rect r = uitest::RectOf(label)->ScreenRect();
    for (int y = static_cast<int>(r.y + r.height) + 8; y >= static_cast<int>(r.y); --y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (Renderer::ReadPixel(x, y).r > 64) return y;
    return -1;
}
} // namespace

TEST_F(TextLayoutAndFonts, MarksAboveTheAscentKeepTheBaselineAndStayInTheBlock) {
    // At some sizes a Vietnamese capital with two marks, or a Thai tone mark over an upper vowel,
    // reaches past the font's ascent and the glyph renderer grows its picture upwards: the text
    // must still sit on the line's baseline (beside a plain letter on the same line) and its
    // marks must lie inside the label's block, not above it where a mask would cut them.
    struct Case { const char* hint; FontFace face; bool bold; const char* letter; const char* text; };
    const Case cases[] = {
        {"vi", FontFace::Latin, true, "N", "N\u1EAA\u1EB4"},       // NẪẴ
        {"vi", FontFace::Latin, false, "N", "N\u1EB4\u1ED6"},      // NẴỖ
        {"th", FontFace::Thai, true, "\u0E01", "\u0E01\u0E2C\u0E35\u0E49"},    // กฬี้
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FontWeight weight = c.bold ? FontWeight::Bold : FontWeight::Regular;
        const int size = SizeWithInkAboveAscent(c.face, weight, c.text);
        ASSERT_GT(size, 0) << "no size makes the font grow the picture: the case tests nothing";
        Fonts::SetLanguageHint(c.hint);
        uitest::Tree tree;
        auto* plain = uitest::Element(tree.root, "plain", {300, 200}, {-200, 0})->AddComponent<Label>();
        auto* marked = uitest::Element(tree.root, "marked", {300, 200}, {200, 0})->AddComponent<Label>();
        for (Label* l : {plain, marked}) {
            l->fontSize = static_cast<float>(size);
            l->bold = c.bold;
        }
        plain->text = c.letter;
        marked->text = c.text;
        Renderer::DrawFrame();
        const TextRun& run = marked->Layout().lines.at(0).runs.at(0);
        EXPECT_GT(run.inkAbove, 0);
        int letter = 0;
        TTF_SizeUTF8(Fonts::Get(c.face, weight, size), c.letter, &letter, nullptr);
        // Where the letter sits against its own line's baseline: the same with marks as without.
        auto offset = [&](Label* l) {
            const Rect r = uitest::RectOf(l)->ScreenRect();
            const TextLine& line = l->Layout().lines.at(0);
            return SittingRow(l, static_cast<float>(letter)) - static_cast<int>(std::lround(r.y + r.height - line.top - line.ascent));
        };
        EXPECT_EQ(offset(marked), offset(plain));
        const Rect r = uitest::RectOf(marked)->ScreenRect();
        const float blockTop = r.y + r.height;
        EXPECT_LT(static_cast<float>(HighestInkRow(marked)), blockTop) << "ink above the block's top";
    }
}
