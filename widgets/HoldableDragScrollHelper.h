// widgets/HoldableDragScrollHelper.h
//
// A hot area at the top or bottom edge of a scroll view: while the user drags a list item
// over it, the list scrolls a step towards that edge every interval. The list's owner sets
// IsDragging while an item is dragged; only then does the hot area catch pointer events.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "widgets/HoldableButton.h"

class HoldableDragScrollHelper : public HoldableButton {
public:
    bool isTop = false;                        // scrolls up (top edge) rather than down
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Image> image;          // the hot area's image

    void InitializeHoldableDragScrollHelper(int numItems, float minTimeBetweenEvents = DEFAULT_SPEED);
    void UpdateItemCount(int numItems, int numColumns);

    // Stores the flag and lets the image catch pointer events exactly while it is set.
    void SetIsDragging(bool dragging);

    // The repeat action: one step towards the hot area's edge while an item is dragged.
    void OnDragScroll(float time);

private:
    bool IsDragging() const { return isDragging; }
    float GetScrollSpeedWhileDragging() const;

    bool isDragging = false;
    int numItems = 0;
    int numColumns = 1;
};
