#include "engine/ui/PointerTools.h"

#include <algorithm>

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool InjectTap(const Object& element, int pointerId) {
    auto* rt = element.GetComponent<RectTransform>();
    if (!rt || !element.ActiveInHierarchy()) return false;
    ForceLayout();
    const Vector2 centre = rt->ScreenCenter();
    Input::InjectPointerDown(pointerId, centre);
    Input::InjectPointerUp(pointerId, centre);
    return true;
}

void InjectDrag(Vector2 from, Vector2 to, int steps, int pointerId) {
    steps = std::max(1, steps);
    Input::InjectPointerDown(pointerId, from);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::InjectPointerMove(pointerId, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Input::InjectPointerUp(pointerId, to);
}

} // namespace engine
