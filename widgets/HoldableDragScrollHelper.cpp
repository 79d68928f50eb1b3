#include "widgets/HoldableDragScrollHelper.h"

#include <algorithm>

void HoldableDragScrollHelper::InitializeHoldableDragScrollHelper(int items, float minTime) {
    numItems = items;
    InitializeHoldableButton([this](float time) { OnDragScroll(time); }, minTime);
}

void HoldableDragScrollHelper::UpdateItemCount(int items, int columns) {
    numItems = items;
    numColumns = columns;
}

void HoldableDragScrollHelper::SetIsDragging(bool dragging) {
    isDragging = dragging;
    if (auto* img = image.Get()) img->raycastTarget = dragging;
}

float HoldableDragScrollHelper::GetScrollSpeedWhileDragging() const {
    // A grid of fewer than one column has no rows to divide into; count it as one column.
    const int columns = std::max(numColumns, 1);
    const int rows = (numItems + 1) / columns;
    return 0.1f / static_cast<float>(std::max(rows - 2, 2));
}

void HoldableDragScrollHelper::OnDragScroll(float) {
    if (!IsDragging()) return;
    auto* scroll = scrollRect.Get();
    if (!scroll) return;
    const float step = GetScrollSpeedWhileDragging();
    const float position = scroll->VerticalNormalizedPosition() + (isTop ? step : -step);
    scroll->SetVerticalNormalizedPosition(std::clamp(position, 0.f, 1.f));
}
