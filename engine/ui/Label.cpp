#include "engine/ui/Label.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<TextSpan> Label::Spans() const {
    if (richText) return ParseRichText(text, color);
    if (text.empty()) return {};
    return {TextSpan{text, color}};
}

Label::Key Label::MakeKey(float width, float pixelScale) const {
    return Key{text, fontSize, lineSpacing, width, pixelScale, bold, wrap, richText, maxLines,
               Fonts::Generation(), alignment, color};
}

const TextLayout& Label::LayoutFor(const Key& key) const {
    if (cached_ && key == key_) return layout_;
    TextStyle style;
    style.pixelSize = key.fontSize * key.pixelScale;
    style.weight = key.bold ? FontWeight::Bold : FontWeight::Regular;
    style.lineSpacing = key.lineSpacing;
    style.wrap = key.wrap;
    style.boxWidth = std::fmax(0.f, key.width * key.pixelScale);
    style.alignX = HorizontalFraction(key.alignment);
    style.maxLines = key.maxLines;
    layout_ = LayoutText(Spans(), style);
    key_ = key;
    cached_ = true;
    ++version_;
    return layout_;
}

const TextLayout& Label::Layout() const {
    const auto* rt = GetComponent<RectTransform>();
    const float width = rt ? rt->Size().x : 0.f;
    const float scale = rt ? rt->PixelScale() : 1.f;
    return LayoutFor(MakeKey(width, scale > 0 ? scale : 1.f));
}

float Label::PreferredHeight(float width, float pixelScale) const {
    const auto* rt = GetComponent<RectTransform>();
    float scale = pixelScale > 0 ? pixelScale : rt ? rt->PixelScale() : 1.f;
    if (!(scale > 0)) scale = 1.f;
    return LayoutFor(MakeKey(width, scale)).height / scale;
}

} // namespace engine
