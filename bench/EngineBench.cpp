// One frame of the engine on the offscreen target: a 1080 x 1920 screen showing a scrolling
// grid of 60 entries, each a coloured card with a picture and a two-line title.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiBasics.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> Picture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0xff000000u | static_cast<Uint32>((x * 255 / w) << 16) |
                                                                     static_cast<Uint32>((y * 255 / h) << 8) | 0x40u;
    SDL_UnlockSurface(s);
    return Sprite::Create(Texture::FromSurface(s, "bench"));
}

RectTransform* Element(Object* parent, Vector2 size) {
    auto* rt = Object::Create("e", parent)->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

// Builds the screen and returns its labels.
std::vector<Label*> BuildScreen() {
    EngineConfig config;
    config.screenWidth = 1080;
    config.screenHeight = 1920;
    Engine::Create(config);
    Log::SetEcho(false);
    Object* root = Object::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<Image>()->color = {0.18f, 0.18f, 0.18f, 1};
    auto* view = Element(root, {0, 0});
    view->Stretch(0, 0, 0, 160);
    view->GetObject().AddComponent<RectMask>();
    auto* scroll = view->GetObject().AddComponent<ScrollRect>();
    auto* content = Element(&view->GetObject(), {0, 0});
    content->anchorMin = {0, 1}, content->anchorMax = {1, 1}, content->pivot = {0.5f, 1};
    auto* grid = content->GetObject().AddComponent<GridLayout>();
    grid->cellSize = {300, 380};
    grid->spacing = {40, 40};
    grid->columns = 3;
    grid->padding = {48, 48, 48, 48};
    grid->childAlignment = Alignment::UpperCenter;
    grid->fitHeightToContent = true;
    scroll->content = Ref<RectTransform>(content);
    const auto picture = Picture(320, 240);
    std::vector<Label*> labels;
    for (int i = 0; i < 60; ++i) {
        auto* card = Element(&content->GetObject(), {300, 380});
        card->GetObject().AddComponent<Image>()->color = {0.3f + 0.01f * static_cast<float>(i % 10), 0.4f, 0.5f, 1};
        auto* pic = Element(&card->GetObject(), {280, 210});
        pic->anchorMin = pic->anchorMax = {0.5f, 1};
        pic->pivot = {0.5f, 1};
        pic->anchoredPosition = {0, -10};
        pic->GetObject().AddComponent<Image>()->sprite = picture;
        auto* title = Element(&card->GetObject(), {280, 140});
        title->anchorMin = title->anchorMax = {0.5f, 0};
        title->pivot = {0.5f, 0};
        title->anchoredPosition = {0, 10};
        auto* label = title->GetObject().AddComponent<Label>();
        label->text = "The glass of water, story " + std::to_string(i + 1);
        label->fontSize = 36;
        label->maxLines = 2;
        label->alignment = Alignment::MiddleCenter;
        labels.push_back(label);
    }
    Renderer::SetDrawEveryFrame(true);
    Engine::Current().Step(1 / 60.f);   // opens the fonts and makes the text images
    return labels;
}

void BM_FrameOfSixtyCards(benchmark::State& state) {
    BuildScreen();
    for (auto _ : state) Engine::Current().Step(1 / 60.f);
    state.counters["frames_drawn"] = static_cast<double>(Renderer::FramesDrawn());
    Engine::Shutdown();
}
BENCHMARK(BM_FrameOfSixtyCards)->Unit(benchmark::kMillisecond);

// The same frame when every title changes: all 60 are laid out, shaped and drawn anew.
void BM_FrameOfSixtyCardsWithNewTitles(benchmark::State& state) {
    const auto labels = BuildScreen();
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (Label* l : labels) l->text = "Story " + std::to_string(n) + ": the lighthouse keeper";
        Engine::Current().Step(1 / 60.f);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_FrameOfSixtyCardsWithNewTitles)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// One tilted preview of the group list turned into its kept copy: a 320 x 240 picture at half
// its size, 6 degrees off upright, as the group list makes twelve of them on its first frame.
void BM_TurnAPreview(benchmark::State& state) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] = 0xff000000u | Uint32(x * 7 + y * 13);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 166, 134, 32, SDL_PIXELFORMAT_ARGB8888);
    const float r = 6 * 3.14159265f / 180, c = std::cos(r), s = std::sin(r), w = 160, h = 120, cx = 83, cy = 67;
    render::DrawStep step;
    step.kind = render::DrawStep::Kind::Turned;
    step.area = {0, 0, out->w, out->h};
    step.pixels = picture;
    step.toQuad = {c / w, s / w, (-c * cx - s * cy) / w + 0.5f, -s / h, c / h, (s * cx - c * cy) / h + 0.5f};
    step.texels = {0, 0, 320, 240};
    for (auto _ : state) {
        render::FrameComposer::TurnInto(out, step);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(out->w * out->h), benchmark::Counter::kIsIterationInvariantRate);
    SDL_FreeSurface(out);
    SDL_FreeSurface(picture);
}
BENCHMARK(BM_TurnAPreview)->Unit(benchmark::kMicrosecond);
} // namespace
