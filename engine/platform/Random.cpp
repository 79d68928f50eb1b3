#include "engine/platform/Random.h"

#include <random>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct RandomState {
    bool init = false;
    std::mt19937 gen;
};
std::mt19937& Gen() {
    auto& s = Engine::Current().Service<RandomState>();
    if (!s.init) {
        s.init = true;
        s.gen.seed(Engine::Current().Config().randomSeed);
    }
    return s.gen;
}
} // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(d(Gen()));
}

float Random::Value() {
    std::uniform_real_distribution<float> d(0.f, 1.f);
    float v = d(Gen());
    return v < 1.f ? v : 0.f;
}

void Random::Seed(unsigned seed) {
    Gen();
    Engine::Current().Service<RandomState>().gen.seed(seed);
}

} // namespace engine
