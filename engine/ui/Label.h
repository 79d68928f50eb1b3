// engine/ui/Label.h
//
// A text label: UTF-8 text drawn in its rectangle. Line feeds ("\n", "\r\n") always break;
// with wrap, lines also break to the rectangle's width where the language allows. Sizes are
// canvas units; the text is shaped and laid out at the canvas's pixel scale, so it stays sharp.
#pragma once

#include <string>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Label : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    bool bold = false;
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;       // a multiple of the font's line height
    int maxLines = 0;            // 0: no limit; else the last line kept ends with an ellipsis
    bool richText = false;       // reads the "<color=...>" mark-up; otherwise tags show as written
    bool fitHeightToText = false;   // the layout pass sets the height to the text's height

    // The colour spans of the text (one span of the label's colour unless rich text is on).
    std::vector<TextSpan> Spans() const;
    // The text laid out in the rectangle of the last layout pass, in pixels of its canvas;
    // kept until something it depends on changes.
    const TextLayout& Layout() const;
    // The height of the text laid out at a given width, in canvas units; pixelScale 0 takes
    // the scale of the last layout pass.
    float PreferredHeight(float width, float pixelScale = 0) const;
    // Counts the layouts made so far; drawing redoes its text image when this changes.
    unsigned LayoutVersion() const { return version_; }

private:
    struct Key {
        std::string text;
        float fontSize, lineSpacing, width, pixelScale;
        bool bold, wrap, richText;
        int maxLines, fontGeneration;
        Alignment alignment;
        Color color;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(float width, float pixelScale) const;
    const TextLayout& LayoutFor(const Key& key) const;
    mutable Key key_{};
    mutable bool cached_ = false;
    mutable TextLayout layout_;
    mutable unsigned version_ = 0;
};

} // namespace engine
