#include "engine/text/TextLayout.h"

#include <SDL2/SDL_ttf.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/text/Utf16.h"

namespace engine {

namespace {

// Break iterators are costly to open: one per kind and locale, reused with ubrk_setText.
struct BreakIterators {
    std::map<std::string, UBreakIterator*> line;
    UBreakIterator* character = nullptr;
    ~BreakIterators() {
        for (auto& [k, it] : line) ubrk_close(it);
        if (character) ubrk_close(character);
    }
};

UBreakIterator* LineIterator(const std::string& locale) {
    auto& its = Engine::Current().Service<BreakIterators>();
    auto found = its.line.find(locale);
    if (found != its.line.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_LINE, locale.c_str(), nullptr, 0, &status);
    if (U_FAILURE(status)) it = nullptr;
    its.line[locale] = it;
    return it;
}

UBreakIterator* CharacterIterator() {
    auto& its = Engine::Current().Service<BreakIterators>();
    if (!its.character) {
        UErrorCode status = U_ZERO_ERROR;
        its.character = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) its.character = nullptr;
    }
    return its.character;
}

bool IsCjkFace(FontFace f) { return f != FontFace::Latin && f != FontFace::Thai; }

// The lowest row of solid ink in the left third of a letter's picture: where the letter sits.
int BaselineRow(SDL_Surface* s, int letterWidth) {
    if (!s || SDL_LockSurface(s) != 0) return -1;
    int row = -1;
    const int columns = std::clamp(letterWidth / 3, 1, s->w);
    for (int y = s->h - 1; y >= 0 && row < 0; --y) {
        const auto* line = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < columns; ++x)
            if (((line[x] & s->format->Amask) >> s->format->Ashift) > 128) {
                row = y;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return row;
}

// How many rows the font's renderer adds above its ascent for `text`: the text is drawn after a
// plain letter of the font, and the letter's baseline moves down by exactly those rows.
int RowsAddedAbove(TTF_Font* font, const std::string& text) {
    struct Probe { Uint32 c; const char* utf8; };
    const char* probe = nullptr;
    for (const Probe p : {Probe{'N', "N"}, Probe{0x0E01, "\u0E01"}, Probe{0x4E00, "\u4E00"}, Probe{0xAC00, "\uAC00"}}) {
        if (TTF_GlyphIsProvided32(font, p.c)) {
            probe = p.utf8;
            break;
        }
    }
    if (!probe) return 0;
    int letter = 0;
    if (TTF_SizeUTF8(font, probe, &letter, nullptr) != 0) return 0;
    const SDL_Color ink{255, 255, 255, 255};
    SDL_Surface* alone = TTF_RenderUTF8_Blended(font, probe, ink);
    SDL_Surface* both = TTF_RenderUTF8_Blended(font, (std::string(probe) + text).c_str(), ink);
    const int a = BaselineRow(alone, letter), b = BaselineRow(both, letter);
    SDL_FreeSurface(alone);
    SDL_FreeSurface(both);
    return a >= 0 && b >= 0 ? b - a : 0;
}

bool Ignorable(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

struct Grapheme {
    int start = 0, end = 0;         // UTF-16 range
    FontFace face = FontFace::Latin;
    int color = 0;
    bool newline = false;
    bool space = false;
};

class Builder {
public:
    Builder(const std::vector<TextSpan>& spans, const TextStyle& style) : style_(style) {
        size_ = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
        for (const TextSpan& span : spans) {
            const std::u16string part = ToUtf16(span.text);
            colors_.push_back(span.color);
            for (size_t i = 0; i < part.size(); ++i) {
                char16_t c = part[i];
                if (c == u'\r') {              // CR LF and a lone CR both end a line
                    if (i + 1 < part.size() && part[i + 1] == u'\n') continue;
                    c = u'\n';
                }
                if (c == u'\t') c = u' ';
                text_.push_back(c);
                colorOf_.push_back(static_cast<int>(colors_.size() - 1));
            }
        }
    }

    TextLayout Run() {
        TextLayout out;
        if (text_.empty()) return out;
        SplitGraphemes();
        ChooseDefaultCjk();
        AssignFaces(out);
        if (style_.wrap && style_.boxWidth > 0) EstimateWidths();
        // The estimates misled the breaking if a line of more than one grapheme came out wider
        // than the box: break again, measuring every candidate line.
        if (!MakeLines(out, BreakLines(true))) MakeLines(out, BreakLines(false));
        int above = 0, below = 0;
        for (const TextRun& run : out.lines.front().runs) above = std::max(above, run.inkAbove);
        for (const TextRun& run : out.lines.back().runs) below = std::max(below, run.inkBelow);
        float top = static_cast<float>(above);
        for (TextLine& line : out.lines) {
            line.top = top;
            top += (line.ascent + line.descent) * style_.lineSpacing;
            out.width = std::max(out.width, line.width);
        }
        const TextLine& last = out.lines.back();
        out.height = last.top + last.ascent + last.descent + static_cast<float>(below);
        const float ref = style_.boxWidth > 0 ? style_.boxWidth : out.width;
        for (TextLine& line : out.lines) line.x = (ref - line.width) * style_.alignX;
        return out;
    }

private:
    TTF_Font* Font(FontFace face) const { return Fonts::Get(face, style_.weight, size_); }

    // The lines of `ranges`; false when one of more than one grapheme is wider than the box.
    bool MakeLines(TextLayout& out, std::vector<std::pair<int, int>> ranges) {
        out.lines.clear();
        out.truncated = false;
        if (style_.maxLines > 0 && static_cast<int>(ranges.size()) > style_.maxLines) {
            ranges.resize(static_cast<size_t>(style_.maxLines));
            out.truncated = true;
        }
        const bool fit = style_.wrap && style_.boxWidth > 0;
        bool fits = true;
        for (size_t i = 0; i < ranges.size(); ++i) {
            out.lines.push_back(MakeLine(ranges[i].first, ranges[i].second, out.truncated && i + 1 == ranges.size()));
            if (fit && out.lines.back().width > style_.boxWidth && ranges[i].second - ranges[i].first > 1) fits = false;
        }
        return fits;
    }

    // The sum of the glyphs' advances before each grapheme: an estimate of the width of a range
    // that needs no shaping. Shaped widths differ from it by kerning and by the last glyph's
    // overhang, a few hundredths of the width in the texts seen.
    void EstimateWidths() {
        before_.assign(graphemes_.size() + 1, 0.f);
        for (size_t i = 0; i < graphemes_.size(); ++i) {
            const Grapheme& g = graphemes_[i];
            float w = 0;
            if (!g.newline)
                if (TTF_Font* font = Font(g.face))
                    for (UChar32 c : CodePoints(g)) {
                        int minx, maxx, miny, maxy, advance = 0;
                        if (!Ignorable(c) && TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
                            w += static_cast<float>(advance);
                    }
            before_[i + 1] = before_[i] + w;
        }
    }

    // Whether graphemes [a, b) are wider than the box. Shaped only when the estimate is too
    // close to the box to tell, or when `estimate` is off.
    bool Overflows(int a, int b, bool estimate) const {
        if (estimate) {
            const float guess = before_[static_cast<size_t>(b)] - before_[static_cast<size_t>(a)];
            const float margin = 0.08f * style_.boxWidth + 0.25f * static_cast<float>(size_);
            if (guess > style_.boxWidth + margin) return true;
            if (guess < style_.boxWidth - margin) return false;
        }
        return MeasureRange(a, b) > style_.boxWidth;
    }

    void SplitGraphemes() {
        UBreakIterator* it = CharacterIterator();
        std::vector<int> bounds;
        UErrorCode status = U_ZERO_ERROR;
        if (it) ubrk_setText(it, reinterpret_cast<const UChar*>(text_.data()), static_cast<int32_t>(text_.size()), &status);
        if (it && U_SUCCESS(status)) {
            for (int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it)) bounds.push_back(b);
        } else {
            for (int i = 0; i <= static_cast<int>(text_.size()); ++i) bounds.push_back(i);
        }
        graphemeAt_.assign(text_.size() + 1, -1);
        for (size_t i = 0; i + 1 < bounds.size(); ++i) {
            Grapheme g;
            g.start = bounds[i];
            g.end = bounds[i + 1];
            g.color = colorOf_[static_cast<size_t>(g.start)];
            g.newline = text_[static_cast<size_t>(g.start)] == u'\n' || text_[static_cast<size_t>(g.start)] == 0x2028 ||
                        text_[static_cast<size_t>(g.start)] == 0x2029;
            UChar32 c = CodePointAt(g.start);
            g.space = !g.newline && u_isUWhiteSpace(c);
            graphemeAt_[static_cast<size_t>(g.start)] = static_cast<int>(graphemes_.size());
            graphemes_.push_back(g);
        }
        graphemeAt_[text_.size()] = static_cast<int>(graphemes_.size());
    }

    UChar32 CodePointAt(int i) const {
        UChar32 c;
        int32_t index = i;
        U16_NEXT(text_.data(), index, static_cast<int32_t>(text_.size()), c);
        return c;
    }

    std::vector<UChar32> CodePoints(const Grapheme& g) const {
        std::vector<UChar32> cps;
        int32_t i = g.start;
        while (i < g.end) {
            UChar32 c;
            U16_NEXT(text_.data(), i, g.end, c);
            cps.push_back(c);
        }
        return cps;
    }

    // Han without a hint takes the Japanese face when the text has kana, else Simplified.
    void ChooseDefaultCjk() {
        defaultCjk_ = Fonts::HintedCjkFace();
        if (defaultCjk_ != FontFace::Latin) {
            hinted_ = true;
            return;
        }
        defaultCjk_ = FontFace::SimplifiedCJK;
        for (size_t i = 0; i < text_.size(); ++i) {
            UErrorCode e = U_ZERO_ERROR;
            const UScriptCode s = uscript_getScript(text_[i], &e);
            if (s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA) {
                defaultCjk_ = FontFace::JapaneseCJK;
                return;
            }
        }
    }

    bool Covers(FontFace face, const std::vector<UChar32>& cps) const {
        TTF_Font* font = Font(face);
        if (!font) return false;
        for (UChar32 c : cps)
            if (!Ignorable(c) && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
        return true;
    }

    void AssignFaces(TextLayout& out) {
        FontFace previous = FontFace::Latin;
        bool havePrevious = false;
        for (Grapheme& g : graphemes_) {
            if (g.newline) continue;
            const std::vector<UChar32> cps = CodePoints(g);
            UScriptCode script = USCRIPT_COMMON;
            for (UChar32 c : cps) {
                UErrorCode e = U_ZERO_ERROR;
                const UScriptCode s = uscript_getScript(c, &e);
                if (s != USCRIPT_COMMON && s != USCRIPT_INHERITED) {
                    script = s;
                    break;
                }
            }
            FontFace chain[5];
            int n = 0;
            auto add = [&](FontFace f) {
                for (int i = 0; i < n; ++i)
                    if (chain[i] == f) return;
                chain[n++] = f;
            };
            const FontFace cjk = CjkFaceFor(script);
            switch (script) {
            case USCRIPT_THAI: add(FontFace::Thai), add(FontFace::Latin), add(cjk); break;
            case USCRIPT_HAN: case USCRIPT_HIRAGANA: case USCRIPT_KATAKANA: case USCRIPT_HANGUL: case USCRIPT_BOPOMOFO:
                add(cjk), add(FontFace::Latin), add(FontFace::Thai); break;
            case USCRIPT_COMMON: case USCRIPT_INHERITED:
                // Spaces, digits and punctuation stay with their neighbours' font when it has them.
                if (havePrevious) add(previous);
                if (hinted_) add(defaultCjk_);
                add(FontFace::Latin), add(defaultCjk_), add(FontFace::Thai); break;
            default: add(FontFace::Latin), add(defaultCjk_), add(FontFace::Thai); break;
            }
            g.face = chain[0];
            bool found = false;
            for (int i = 0; i < n && !found; ++i)
                if (Covers(chain[i], cps)) g.face = chain[i], found = true;
            if (!found) {
                TTF_Font* font = Font(g.face);
                for (UChar32 c : cps)
                    if (!Ignorable(c) && (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))))
                        out.missingGlyphs.push_back(static_cast<char32_t>(c));
            }
            previous = g.face;
            havePrevious = true;
        }
    }

    FontFace CjkFaceFor(UScriptCode script) const {
        if (hinted_) return defaultCjk_;
        if (script == USCRIPT_HANGUL) return FontFace::KoreanCJK;
        if (script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA) return FontFace::JapaneseCJK;
        return defaultCjk_;
    }

    // The UTF-8 of graphemes [a, b) as given to the shaper.
    std::string ShapedText(int a, int b) const {
        std::u16string part;
        for (int gi = a; gi < b; ++gi) {
            const Grapheme& g = graphemes_[static_cast<size_t>(gi)];
            if (g.newline) continue;
            int32_t i = g.start;
            while (i < g.end) {
                const int32_t from = i;
                UChar32 c;
                U16_NEXT(text_.data(), i, g.end, c);
                if (!Ignorable(c)) part.append(text_, static_cast<size_t>(from), static_cast<size_t>(i - from));
            }
        }
        return ToUtf8(part);
    }

    std::string ScriptOf(int a, int b, FontFace face) const {
        for (int gi = a; gi < b; ++gi)
            for (UChar32 c : CodePoints(graphemes_[static_cast<size_t>(gi)])) {
                UErrorCode e = U_ZERO_ERROR;
                const UScriptCode s = uscript_getScript(c, &e);
                if (s != USCRIPT_COMMON && s != USCRIPT_INHERITED && s != USCRIPT_INVALID_CODE) return uscript_getShortName(s);
            }
        return face == FontFace::Thai ? "Thai" : IsCjkFace(face) ? "Hani" : "Latn";
    }

    // Shaped width; a line's runs are measured while breaking and again when the line is made.
    float Measure(FontFace face, const std::string& utf8, const std::string& script) const {
        TTF_Font* font = Font(face);
        if (!font || utf8.empty()) return 0;
        std::string key = std::to_string(static_cast<int>(face)) + ' ' + script + ' ' + utf8;
        if (auto it = measured_.find(key); it != measured_.end()) return it->second;
        TTF_SetFontScriptName(font, script.c_str());
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
        return measured_[std::move(key)] = static_cast<float>(w);
    }

    // The rows a run's picture holds beyond the font's ascent and descent. The shaper's
    // picture is as tall as the font unless stacked marks reach past it; only then is the run
    // drawn once more behind a probe letter, whose baseline tells the rows added above.
    void MeasureInk(TextRun& run) const {
        if (!run.font || run.text.empty()) return;
        TTF_SetFontScriptName(run.font, run.script.c_str());
        int w = 0, h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return;
        const int grown = h - TTF_FontHeight(run.font);
        if (grown <= 0) return;
        run.inkAbove = std::clamp(RowsAddedAbove(run.font, run.text), 0, grown);
        run.inkBelow = grown - run.inkAbove;
    }

    // Width of graphemes [a, b), measured run by run of one font.
    float MeasureRange(int a, int b) const {
        float w = 0;
        int i = a;
        while (i < b) {
            int j = i + 1;
            const FontFace face = graphemes_[static_cast<size_t>(i)].face;
            while (j < b && graphemes_[static_cast<size_t>(j)].face == face) ++j;
            w += Measure(face, ShapedText(i, j), ScriptOf(i, j, face));
            i = j;
        }
        return w;
    }

    // Grapheme ranges of the lines, each with its trailing spaces and line feed; candidate
    // lines are judged by their estimated width where it is clear enough, with `estimate`.
    std::vector<std::pair<int, int>> BreakLines(bool estimate) {
        const int count = static_cast<int>(graphemes_.size());
        // Break opportunities (grapheme indices) and whether each is mandatory.
        std::vector<std::pair<int, bool>> breaks;
        UBreakIterator* it = LineIterator(Fonts::BreakLocale());
        UErrorCode status = U_ZERO_ERROR;
        if (it) ubrk_setText(it, reinterpret_cast<const UChar*>(text_.data()), static_cast<int32_t>(text_.size()), &status);
        if (it && U_SUCCESS(status)) {
            for (int32_t b = ubrk_following(it, 0); b != UBRK_DONE; b = ubrk_next(it)) {
                const int gi = graphemeAt_[static_cast<size_t>(b)];
                if (gi < 0) continue;   // never inside a grapheme
                // A break is mandatory after a line separator. The iterator's rule status is not
                // asked: for breaks found by its dictionary (Thai) it reports the status of the
                // whole run, which a line feed at the run's end makes "hard" for every word.
                const char16_t before = b > 0 ? text_[static_cast<size_t>(b - 1)] : u'\0';
                const bool hard = before == u'\n' || before == u'\r' || before == u'\u2028' || before == u'\u2029' ||
                                  before == u'\v' || before == u'\f';
                breaks.push_back({gi, hard});
            }
        }
        if (breaks.empty() || breaks.back().first != count) breaks.push_back({count, false});
        const bool fit = style_.wrap && style_.boxWidth > 0;

        std::vector<std::pair<int, int>> lines;
        int lineStart = 0;
        int segStart = 0;
        for (const auto& [segEnd, hard] : breaks) {
            if (segEnd <= segStart) continue;
            if (!fit) {   // only line feeds break: nothing to measure
                if (hard) {
                    lines.push_back({lineStart, segEnd});
                    lineStart = segEnd;
                }
                segStart = segEnd;
                continue;
            }
            int visibleEnd = segEnd;
            while (visibleEnd > segStart && (graphemes_[static_cast<size_t>(visibleEnd - 1)].space ||
                                             graphemes_[static_cast<size_t>(visibleEnd - 1)].newline))
                --visibleEnd;
            // The line is measured whole: shaped widths of separate words do not add up exactly
            // to the width of the words shaped together.
            if (lineStart < segStart && Overflows(lineStart, visibleEnd, estimate)) {
                lines.push_back({lineStart, segStart});
                lineStart = segStart;
            }
            if (lineStart == segStart && Overflows(segStart, visibleEnd, estimate)) {
                // A word wider than the box is broken between graphemes.
                float w = 0;
                for (int gi = segStart; gi < visibleEnd; ++gi) {
                    const float gw = MeasureRange(gi, gi + 1);
                    if (gi > lineStart && w + gw > style_.boxWidth) {
                        lines.push_back({lineStart, gi});
                        lineStart = gi;
                        w = 0;
                    }
                    w += gw;
                }
            }
            if (hard) {
                lines.push_back({lineStart, segEnd});
                lineStart = segEnd;
            }
            segStart = segEnd;
        }
        // Text ending in a line feed ends with an empty line.
        if (lineStart < count || graphemes_.back().newline) lines.push_back({lineStart, count});
        return lines;
    }

    TextLine MakeLine(int a, int b, bool ellipsis) {
        TextLine line;
        auto trimEnd = [&](int end) {
            while (end > a && (graphemes_[static_cast<size_t>(end - 1)].space || graphemes_[static_cast<size_t>(end - 1)].newline))
                --end;
            return end;
        };
        int end = trimEnd(b);
        FontFace ellipsisFace = FontFace::Latin;
        float ellipsisWidth = 0;
        if (ellipsis) {
            auto faceFor = [&](int e) {
                const FontFace f = e > a ? graphemes_[static_cast<size_t>(e - 1)].face : FontFace::Latin;
                TTF_Font* font = Font(f);
                return (font && TTF_GlyphIsProvided32(font, 0x2026)) ? f : FontFace::Latin;
            };
            // Drop graphemes from the end until the line and its ellipsis fit.
            while (true) {
                ellipsisFace = faceFor(end);
                ellipsisWidth = Measure(ellipsisFace, "\u2026", "Zyyy");
                if (end <= a || style_.boxWidth <= 0 || MeasureRange(a, end) + ellipsisWidth <= style_.boxWidth) break;
                end = trimEnd(end - 1);
            }
        }
        std::u16string written;
        if (end > a) written = text_.substr(static_cast<size_t>(graphemes_[static_cast<size_t>(a)].start),
                                            static_cast<size_t>(graphemes_[static_cast<size_t>(end - 1)].end -
                                                                graphemes_[static_cast<size_t>(a)].start));
        line.text = ToUtf8(written);
        float x = 0;
        int i = a;
        while (i < end) {
            const Grapheme& first = graphemes_[static_cast<size_t>(i)];
            int j = i + 1;
            while (j < end && graphemes_[static_cast<size_t>(j)].face == first.face &&
                   graphemes_[static_cast<size_t>(j)].color == first.color)
                ++j;
            TextRun run;
            run.face = first.face;
            run.font = Font(first.face);
            run.text = ShapedText(i, j);
            run.script = ScriptOf(i, j, first.face);
            run.color = colors_[static_cast<size_t>(first.color)];
            run.x = x;
            run.width = Measure(run.face, run.text, run.script);
            MeasureInk(run);
            x += run.width;
            if (!run.text.empty()) line.runs.push_back(std::move(run));
            i = j;
        }
        if (ellipsis) {
            TextRun run;
            run.face = ellipsisFace;
            run.font = Font(ellipsisFace);
            run.text = "\u2026";
            run.script = "Zyyy";
            run.color = end > a ? colors_[static_cast<size_t>(graphemes_[static_cast<size_t>(end - 1)].color)]
                                : colors_.front();
            run.x = x;
            run.width = ellipsisWidth;
            x += run.width;
            line.runs.push_back(std::move(run));
            line.text += "\u2026";
        }
        line.width = x;
        for (const TextRun& run : line.runs)
            if (run.font) {
                line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(run.font)));
                line.descent = std::max(line.descent, static_cast<float>(-TTF_FontDescent(run.font)));
            }
        if (line.runs.empty())
            if (TTF_Font* latin = Font(FontFace::Latin)) {
                line.ascent = static_cast<float>(TTF_FontAscent(latin));
                line.descent = static_cast<float>(-TTF_FontDescent(latin));
            }
        return line;
    }

    const TextStyle& style_;
    int size_ = 36;
    std::u16string text_;
    std::vector<int> colorOf_;
    std::vector<Color> colors_;
    std::vector<Grapheme> graphemes_;
    std::vector<int> graphemeAt_;     // grapheme index starting at each UTF-16 offset, else -1
    std::vector<float> before_;       // estimated width of the graphemes before each one
    mutable std::unordered_map<std::string, float> measured_;
    FontFace defaultCjk_ = FontFace::SimplifiedCJK;
    bool hinted_ = false;
};

} // namespace

TextLayout LayoutText(const std::vector<TextSpan>& spans, const TextStyle& style) {
    return Builder(spans, style).Run();
}

} // namespace engine
