// engine/ui/Layout.h
//
// Layout containers place their active children in child order (the order of creation unless
// moved), skipping inactive ones. They drive each child's anchors (to the container's top
// left), anchored position and size; a child's scale and rotation still apply about its pivot.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// A column, top to bottom. Children keep their own heights (a child that fits its height to its
// content or text takes that height) and their widths unless controlChildWidth.
class VerticalLayout : public Component {
public:
    Padding padding;
    float spacing = 0;
    Alignment childAlignment = Alignment::UpperCenter;
    bool controlChildWidth = false;    // children take the inner width
    bool fitHeightToContent = false;   // the container's height follows its children
};

// Rows of equal cells, left to right and top to bottom.
class GridLayout : public Component {
public:
    Padding padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int columns = 0;                   // 0: as many as fit the width
    Alignment childAlignment = Alignment::UpperLeft;
    bool fitHeightToContent = false;
};

// Lays out every canvas at once, as the frame does before its input is routed and before it is
// drawn; for reading rectangles right after changing a tree.
void ForceLayout();

} // namespace engine
