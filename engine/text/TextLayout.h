// engine/text/TextLayout.h
//
// Turns coloured text into lines of shaped runs: each grapheme goes to the first font of its
// script's chain that has all of its glyphs (Thai, then Latin; the language's CJK face for Han,
// kana and Hangul; Latin, then the others, for the rest), neighbouring graphemes of one font
// and colour form a run, and lines break where ICU's line break iterator allows (dictionary
// breaks for Thai, CJK rules for Han and kana), always at line feeds. Sizes are in pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/text/Fonts.h"
#include "engine/text/RichText.h"

namespace engine {

struct TextStyle {
    float pixelSize = 36;         // the em size
    FontWeight weight = FontWeight::Regular;
    float lineSpacing = 1;        // a multiple of each line's natural height
    bool wrap = true;             // break lines to fit boxWidth
    float boxWidth = 0;           // the width lines are broken to and aligned in; 0: none
    float alignX = 0;             // 0 left, 0.5 centre, 1 right inside boxWidth
    int maxLines = 0;             // 0: no limit; else the last line kept ends with an ellipsis
};

// One font and one colour on one line.
struct TextRun {
    TTF_Font* font = nullptr;     // none when no font could be opened (nothing is drawn)
    FontFace face = FontFace::Latin;
    std::string text;             // UTF-8 as shaped; default-ignorable characters left out
    std::string script;           // ISO 15924 code given to the shaper ("Thai", "Latn", ...)
    Color color;
    float x = 0;                  // from the line's left edge
    float width = 0;
    // Rows that the shaper's picture of the run holds above the font's ascent and below its
    // descent: stacked marks (Vietnamese capitals with two marks, Thai vowels under tone marks)
    // can reach past them, and the picture then grows by these rows, moving its baseline down.
    int inkAbove = 0, inkBelow = 0;
};

struct TextLine {
    std::string text;             // as written, without its line feed and trailing spaces
    std::vector<TextRun> runs;
    float x = 0;                  // the line's left edge inside the block (alignment)
    float top = 0;                // the line box's top, downwards from the block's top
    float width = 0;
    float ascent = 0, descent = 0;   // the baseline is at top + ascent
};

struct TextLayout {
    // The first line's top is moved down by the ink its runs hold above the font's ascent, and
    // the height counts the last line's ink below its descent, so the block holds all its ink.
    std::vector<TextLine> lines;
    float width = 0;              // the widest line
    float height = 0;
    bool truncated = false;       // lines beyond maxLines were cut
    std::vector<char32_t> missingGlyphs;   // characters that no installed font can draw
};

TextLayout LayoutText(const std::vector<TextSpan>& spans, const TextStyle& style);

} // namespace engine
