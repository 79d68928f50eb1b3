#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/text/Fonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

struct UiState {
    bool hooked = false;
    // What the last layout pass read, taken after it (so with what it drove), and a second
    // buffer to compare the tree with.
    std::vector<uint64_t> laidOut, now;
    bool recorded = false;
    long long passes = 0;
};

bool Enabled(const Component* c) { return c && c->enabled && c->IsAlive(); }

template <typename T>
T* EnabledComponent(const Object& o) {
    T* c = o.GetComponent<T>();
    return Enabled(c) ? c : nullptr;
}

bool FitsHeight(const Object& o) {
    if (auto* v = EnabledComponent<VerticalLayout>(o); v && v->fitHeightToContent) return true;
    if (auto* g = EnabledComponent<GridLayout>(o); g && g->fitHeightToContent) return true;
    if (auto* l = o.GetComponent<Label>(); l && l->IsAlive() && l->fitHeightToText) return true;
    return false;
}

std::vector<RectTransform*> LaidOutChildren(const Object& o) {
    std::vector<RectTransform*> out;
    for (Object* child : o.Children())
        if (child->IsAlive() && child->ActiveSelf())
            if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

int GridColumns(const GridLayout& g, float innerWidth) {
    if (g.columns > 0) return g.columns;
    const float step = g.cellSize.x + g.spacing.x;
    if (step <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor((innerWidth + g.spacing.x) / step)));
}

float PreferredHeight(const Object& o, float width, float pixelScale);

float ChildHeight(RectTransform* child, float width, float pixelScale) {
    const Object& o = child->GetObject();
    return FitsHeight(o) ? PreferredHeight(o, width, pixelScale) : child->sizeDelta.y;
}

float PreferredHeight(const Object& o, float width, float pixelScale) {
    if (auto* v = EnabledComponent<VerticalLayout>(o); v && v->fitHeightToContent) {
        const auto children = LaidOutChildren(o);
        const float inner = width - v->padding.left - v->padding.right;
        float h = v->padding.top + v->padding.bottom;
        for (size_t i = 0; i < children.size(); ++i)
            h += ChildHeight(children[i], v->controlChildWidth ? inner : children[i]->sizeDelta.x, pixelScale) +
                 (i ? v->spacing : 0.f);
        return h;
    }
    if (auto* g = EnabledComponent<GridLayout>(o); g && g->fitHeightToContent) {
        const int n = static_cast<int>(LaidOutChildren(o).size());
        const int cols = GridColumns(*g, width - g->padding.left - g->padding.right);
        const int rows = (n + cols - 1) / cols;
        return g->padding.top + g->padding.bottom + (rows > 0 ? rows * g->cellSize.y + (rows - 1) * g->spacing.y : 0.f);
    }
    if (auto* l = o.GetComponent<Label>(); l && l->IsAlive() && l->fitHeightToText) return l->PreferredHeight(width, pixelScale);
    if (auto* rt = o.GetComponent<RectTransform>()) return rt->sizeDelta.y;
    return 0;
}

// Places a child with its lower-left corner at (x, y) of the parent's rectangle.
void Drive(RectTransform* child, const Rect& parent, float x, float y, float w, float h) {
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = {w, h};
    child->anchoredPosition = {x + child->pivot.x * w - parent.x, y + child->pivot.y * h - (parent.y + parent.height)};
}

void ArrangeVertical(const Object& o, const VerticalLayout& v, const Rect& r, float pixelScale) {
    const auto children = LaidOutChildren(o);
    const float inner = r.width - v.padding.left - v.padding.right;
    std::vector<float> heights;
    float total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const float w = v.controlChildWidth ? inner : children[i]->sizeDelta.x;
        heights.push_back(ChildHeight(children[i], w, pixelScale));
        total += heights.back() + (i ? v.spacing : 0.f);
    }
    const float free = r.height - v.padding.top - v.padding.bottom - total;
    float y = r.y + r.height - v.padding.top - (free > 0 ? free * VerticalFraction(v.childAlignment) : 0.f);
    for (size_t i = 0; i < children.size(); ++i) {
        const float w = v.controlChildWidth ? inner : children[i]->sizeDelta.x;
        const float x = r.x + v.padding.left + (inner - w) * HorizontalFraction(v.childAlignment);
        Drive(children[i], r, x, y - heights[i], w, heights[i]);
        y -= heights[i] + v.spacing;
    }
}

void ArrangeGrid(const Object& o, const GridLayout& g, const Rect& r) {
    const auto children = LaidOutChildren(o);
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const float innerW = r.width - g.padding.left - g.padding.right;
    const float innerH = r.height - g.padding.top - g.padding.bottom;
    const int cols = GridColumns(g, innerW);
    const int rows = (n + cols - 1) / cols;
    const int used = std::min(n, cols);
    const float gridW = used * g.cellSize.x + (used - 1) * g.spacing.x;
    const float gridH = rows * g.cellSize.y + (rows - 1) * g.spacing.y;
    const float x0 = r.x + g.padding.left + (innerW - gridW) * HorizontalFraction(g.childAlignment);
    const float top = r.y + r.height - g.padding.top - (innerH > gridH ? (innerH - gridH) * VerticalFraction(g.childAlignment) : 0.f);
    for (int i = 0; i < n; ++i) {
        const int row = i / cols, col = i % cols;
        const float x = x0 + col * (g.cellSize.x + g.spacing.x);
        const float yTop = top - row * (g.cellSize.y + g.spacing.y);
        Drive(children[static_cast<size_t>(i)], r, x, yTop - g.cellSize.y, g.cellSize.x, g.cellSize.y);
    }
}

void LayoutNode(Object* o, const Rect& parentRect, const Affine2& parentToScreen, float pixelScale);

void LayoutChildren(Object* o, const Rect& rect, const Affine2& toScreen, float pixelScale) {
    if (auto* v = EnabledComponent<VerticalLayout>(*o)) ArrangeVertical(*o, *v, rect, pixelScale);
    else if (auto* g = EnabledComponent<GridLayout>(*o)) ArrangeGrid(*o, *g, rect);
    for (Object* child : std::vector<Object*>(o->Children())) LayoutNode(child, rect, toScreen, pixelScale);
    if (auto* s = EnabledComponent<ScrollRect>(*o)) {
        RectTransform* content = s->content.Get();
        RectTransform* viewport = s->Viewport();
        if (!content || !viewport || !content->GetObject().ActiveInHierarchy()) return;
        s->ApplyLayout(content->Size().y, viewport->Size().y);
        // Place the content again at its scrolled position, in its parent's rectangle; and the
        // hint, which the scroll view may just have shown.
        for (Object* placed : {&content->GetObject(), s->moreBelowHint.Get()}) {
            Object* parent = placed ? placed->Parent() : nullptr;
            if (auto* prt = parent ? parent->GetComponent<RectTransform>() : nullptr)
                LayoutNode(placed, prt->LocalRect(), prt->LocalToScreen(), pixelScale);
        }
    }
}

void LayoutNode(Object* o, const Rect& parentRect, const Affine2& parentToScreen, float pixelScale) {
    if (!o->IsAlive() || !o->ActiveSelf()) return;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) {
        LayoutChildren(o, parentRect, parentToScreen, pixelScale);
        return;
    }
    if (FitsHeight(*o)) {
        const float width = parentRect.width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x;
        rt->sizeDelta.y = PreferredHeight(*o, width, pixelScale) - parentRect.height * (rt->anchorMax.y - rt->anchorMin.y);
    }
    rt->Place(parentRect, parentToScreen, pixelScale);
    LayoutChildren(o, rt->LocalRect(), rt->LocalToScreen(), pixelScale);
}

void LayoutCanvas(Canvas* canvas) {
    Object& o = canvas->GetObject();
    const float s = canvas->ScaleFactor();
    const Vector2 ref = canvas->referenceResolution;
    const Rect rect{-ref.x / 2, -ref.y / 2, ref.x, ref.y};
    const Affine2 toScreen = Affine2::Translate({Screen::Width() / 2.f, Screen::Height() / 2.f}) * Affine2::Scale({s, s});
    if (auto* rt = o.GetComponent<RectTransform>()) rt->PlaceAt(rect, toScreen, s);
    LayoutChildren(&o, rect, toScreen, s);
}

bool IsRootCanvas(const Canvas* c) {
    for (const Object* p = c->GetObject().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

// ---- hits ----

Object* HitNode(Object* o, Vector2 p, const Rect* clip) {
    if (!o->IsAlive() || !o->ActiveSelf()) return nullptr;
    if (auto* g = o->GetComponent<CanvasGroup>(); Enabled(g) && !g->blocksRaycasts) return nullptr;
    auto* rt = o->GetComponent<RectTransform>();
    Rect childClip{};
    const Rect* innerClip = clip;
    if (rt && Enabled(o->GetComponent<RectMask>())) {
        childClip = clip ? Intersect(*clip, rt->ScreenRect()) : rt->ScreenRect();
        innerClip = &childClip;
    }
    const auto& kids = o->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Object* hit = HitNode(*it, p, innerClip)) return hit;
    if (!rt || (clip && !Contains(*clip, p))) return nullptr;
    for (const auto& c : o->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && Enabled(g) && g->raycastTarget && rt->ContainsScreenPoint(p)) return o;
    }
    return nullptr;
}

template <typename H>
Object* HandlerOf(Object* o) {
    for (; o; o = o->Parent()) {
        if (!o->IsAlive()) return nullptr;
        for (const auto& c : o->Components())
            if (c->IsAlive() && c->enabled && dynamic_cast<H*>(c.get())) return o;
    }
    return nullptr;
}

template <typename H, typename F>
void Send(Object* o, F&& call) {
    if (!o || !o->IsAlive() || !o->ActiveInHierarchy()) return;
    std::vector<Component*> targets;   // a handler may add components
    for (const auto& owned : o->Components()) targets.push_back(owned.get());
    for (Component* c : targets)
        if (c->IsAlive() && c->enabled)
            if (auto* h = dynamic_cast<H*>(c)) call(*h);
}

// ---- what the layout pass reads ----
// Every field the pass reads, in the order it walks the tree: the screen, the root canvases,
// and under them each object's life and activity and each component's identity, life and
// layout fields. Two equal records lay out to the same rectangles.

void Put(std::vector<uint64_t>& out, float f) { out.push_back(std::bit_cast<uint32_t>(f)); }
void Put(std::vector<uint64_t>& out, Vector2 v) {
    Put(out, v.x);
    Put(out, v.y);
}
void Put(std::vector<uint64_t>& out, const Padding& p) {
    for (float f : {p.left, p.right, p.top, p.bottom}) Put(out, f);
}
void PutRef(std::vector<uint64_t>& out, const Component* c) { out.push_back(c ? c->CreationOrder() + 1 : 0); }

void RecordComponent(const Component& c, std::vector<uint64_t>& out) {
    out.push_back(c.CreationOrder());
    out.push_back((c.IsAlive() ? 1u : 0u) | (c.enabled ? 2u : 0u));
    if (!c.IsAlive()) return;
    if (auto* rt = dynamic_cast<const RectTransform*>(&c)) {
        for (Vector2 v : {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta, rt->scale})
            Put(out, v);
        Put(out, rt->rotation);
    } else if (auto* l = dynamic_cast<const Label*>(&c)) {
        out.push_back(std::hash<std::string>{}(l->text));
        out.push_back(l->text.size());
        Put(out, l->fontSize);
        Put(out, l->lineSpacing);
        out.push_back(static_cast<uint64_t>(l->maxLines));
        out.push_back(static_cast<uint64_t>(l->alignment));
        out.push_back((l->bold ? 1u : 0u) | (l->wrap ? 2u : 0u) | (l->richText ? 4u : 0u) | (l->fitHeightToText ? 8u : 0u));
        out.push_back(static_cast<uint64_t>(Fonts::Generation()));
    } else if (auto* v = dynamic_cast<const VerticalLayout*>(&c)) {
        Put(out, v->padding);
        Put(out, v->spacing);
        out.push_back(static_cast<uint64_t>(v->childAlignment));
        out.push_back((v->controlChildWidth ? 1u : 0u) | (v->fitHeightToContent ? 2u : 0u));
    } else if (auto* g = dynamic_cast<const GridLayout*>(&c)) {
        Put(out, g->padding);
        Put(out, g->cellSize);
        Put(out, g->spacing);
        out.push_back(static_cast<uint64_t>(g->columns));
        out.push_back(static_cast<uint64_t>(g->childAlignment));
        out.push_back(g->fitHeightToContent ? 1u : 0u);
    } else if (auto* s = dynamic_cast<const ScrollRect*>(&c)) {
        PutRef(out, s->content.Get());
        PutRef(out, s->viewport.Get());
        const Object* hint = s->moreBelowHint.Get();
        out.push_back(reinterpret_cast<uintptr_t>(hint));
        out.push_back(s->PositionPending() ? 1u : 0u);
    }
}

void RecordNode(const Object& o, std::vector<uint64_t>& out) {
    out.push_back(reinterpret_cast<uintptr_t>(&o));
    out.push_back((o.IsAlive() ? 1u : 0u) | (o.ActiveSelf() ? 2u : 0u));
    if (!o.IsAlive() || !o.ActiveSelf()) return;
    out.push_back(o.Components().size());
    for (const auto& c : o.Components()) RecordComponent(*c, out);
    out.push_back(o.Children().size());
    for (const Object* child : o.Children()) RecordNode(*child, out);
}

void RecordLayoutInputs(std::vector<uint64_t>& out) {
    out.clear();
    out.push_back(static_cast<uint64_t>(Screen::Width()));
    out.push_back(static_cast<uint64_t>(Screen::Height()));
    for (Canvas* c : ui::RootCanvases()) {
        out.push_back(c->CreationOrder());
        Put(out, c->referenceResolution);
        RecordNode(c->GetObject(), out);
    }
}

void LayOut(UiState& s) {
    for (Canvas* c : ui::RootCanvases()) LayoutCanvas(c);
    ++s.passes;
    RecordLayoutInputs(s.laidOut);
    s.recorded = true;
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

namespace ui {

void EnsureSystem() {
    Engine& e = Engine::Current();
    UiState& s = e.Service<UiState>();
    if (s.hooked) return;
    s.hooked = true;
    Input::TouchCount();   // the input latch runs first in the input phase
    e.AddPhaseHook(Phase::Input, [] {
        const std::vector<PointerEvent> events = Input::PointerEvents();
        const std::vector<WheelEvent> wheels = Input::WheelEvents();
        if (events.empty() && wheels.empty()) return;
        EventSystem* es = FindFirst<EventSystem>();
        if (!es || !es->enabled) return;
        ui::LayoutIfChanged();
        Ref<EventSystem> ref(es);
        for (const PointerEvent& ev : events)
            if (ref) ref->Process(ev);
        for (const WheelEvent& ev : wheels)
            if (ref) ref->Process(ev);
    });
    e.AddPhaseHook(Phase::Render, [] { ui::LayoutIfChanged(); });
}

void LayoutIfChanged() {
    UiState& s = Engine::Current().Service<UiState>();
    if (s.recorded) {
        RecordLayoutInputs(s.now);
        if (s.now == s.laidOut) return;
    }
    LayOut(s);
}

long long LayoutPasses() { return Engine::Current().Service<UiState>().passes; }

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : FindAll<Canvas>())
        if (c->enabled && IsRootCanvas(c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

} // namespace ui

void ForceLayout() { LayOut(Engine::Current().Service<UiState>()); }

// ---- Canvas ----

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.f;
    return std::fmin(w / referenceResolution.x, h / referenceResolution.y);
}

void Canvas::Awake() { ui::EnsureSystem(); }

// ---- EventSystem ----

void EventSystem::Awake() { ui::EnsureSystem(); }

void EventSystem::OnDestroy() { pointers_.clear(); }

Object* EventSystem::Raycast(Vector2 point) {
    const auto canvases = ui::RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Object* hit = HitNode(&(*it)->GetObject(), point, nullptr)) return hit;
    return nullptr;
}

PointerEventData EventSystem::Data(int id, const Pointer& p, Vector2 delta) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.dragging = p.dragging;
    return d;
}

void EventSystem::UpdateHover(Pointer& p, Object* hit, const PointerEventData& data) {
    std::vector<Ref<Object>> now;
    for (Object* o = hit; o; o = o->Parent()) now.emplace_back(o);
    auto contains = [](const std::vector<Ref<Object>>& list, const Ref<Object>& o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    const std::vector<Ref<Object>> before = p.hovered;
    p.hovered = now;
    for (const Ref<Object>& o : before)
        if (o && !contains(now, o)) Send<PointerExitHandler>(o.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (*it && !contains(before, *it)) Send<PointerEnterHandler>(it->Get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Process(const PointerEvent& ev) {
    switch (ev.action) {
    case PointerAction::Down: {
        if (auto it = pointers_.find(ev.id); it != pointers_.end()) Release(ev.id, it->second, it->second.position);
        Pointer& p = pointers_[ev.id] = Pointer{};
        p.position = p.pressPosition = ev.position;
        Object* hit = Raycast(ev.position);
        const PointerEventData data = Data(ev.id, p, {});
        UpdateHover(p, hit, data);
        p.press = Ref<Object>(HandlerOf<PointerDownHandler>(hit));
        p.click = Ref<Object>(HandlerOf<PointerClickHandler>(hit));
        p.drag = Ref<Object>(HandlerOf<DragHandler>(hit));
        p.eligibleForClick = true;
        p.dragging = false;
        Send<PointerDownHandler>(p.press.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(data); });
        break;
    }
    case PointerAction::Move: {
        auto it = pointers_.find(ev.id);
        if (it == pointers_.end()) return;   // a pointer that is not down (a hovering mouse)
        Pointer& p = it->second;
        const Vector2 delta{ev.position.x - p.position.x, ev.position.y - p.position.y};
        p.position = ev.position;
        UpdateHover(p, Raycast(ev.position), Data(ev.id, p, delta));
        if (!p.dragging && p.drag && Distance(p.position, p.pressPosition) > static_cast<float>(dragThreshold)) {
            p.dragging = true;
            p.eligibleForClick = false;
            const PointerEventData data = Data(ev.id, p, delta);
            // The drag takes the pointer over: the pressed element is released, with no click.
            if (p.press && p.press != p.drag)
                Send<PointerUpHandler>(p.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            p.press = nullptr;
            Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnBeginDrag(data); });
        }
        if (p.dragging) {
            const PointerEventData data = Data(ev.id, p, delta);
            Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
        }
        break;
    }
    case PointerAction::Up: {
        auto it = pointers_.find(ev.id);
        if (it == pointers_.end()) return;
        Release(ev.id, it->second, ev.position);
        pointers_.erase(ev.id);
        break;
    }
    }
}

void EventSystem::Process(const WheelEvent& ev) {
    Object* target = HandlerOf<ScrollHandler>(Raycast(ev.position));
    if (!target) return;
    PointerEventData data;
    data.position = ev.position;
    data.scrollNotches = ev.notches;
    Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::Release(int id, Pointer& p, Vector2 position) {
    if (position.x != p.position.x || position.y != p.position.y)
        Process({PointerAction::Move, id, position});
    const PointerEventData data = Data(id, p, {});
    Object* hit = Raycast(position);
    Send<PointerUpHandler>(p.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    if (p.eligibleForClick && p.click && HandlerOf<PointerClickHandler>(hit) == p.click.Get())
        Send<PointerClickHandler>(p.click.Get(), [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    if (p.dragging) Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(data); });
    UpdateHover(p, nullptr, data);   // a lifted touch leaves everything
}

} // namespace engine
