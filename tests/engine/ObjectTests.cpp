#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
struct Recorder : Component {
    std::vector<std::string>* events = nullptr;
    std::string tag;
    void Awake() override { if (events) events->push_back(tag + ".awake"); }
    void Start() override { if (events) events->push_back(tag + ".start"); }
    void Update() override { if (events) events->push_back(tag + ".update"); }
    void OnDestroy() override { if (events) events->push_back(tag + ".destroy"); }
};
} // namespace

// Events outlive the engine, whose shutdown still reports destroys.
class Objects : public EngineTest {
protected:
    std::vector<std::string> ev;
};

TEST_F(Objects, RefReadsAsNotSetOnceTheObjectIsDestroyed) {
    Object* o = Object::Create("a");
    auto* c = o->AddComponent<Recorder>();
    Ref<Object> ro(o);
    Ref<Recorder> rc(c);
    EXPECT_TRUE(ro);
    EXPECT_TRUE(rc);
    Object::Destroy(o);
    EXPECT_FALSE(ro);   // at once, before the end of the frame
    EXPECT_FALSE(rc);
    Step();
    EXPECT_FALSE(ro);
    EXPECT_EQ(Engine::Current().Roots().size(), 0u);
}

TEST_F(Objects, StepsRunInCreationOrderAndStartPrecedesTheFirstUpdate) {
    auto* a = Object::Create("a")->AddComponent<Recorder>();
    a->events = &ev, a->tag = "a";
    auto* b = Object::Create("b")->AddComponent<Recorder>();
    b->events = &ev, b->tag = "b";
    Step();
    Step();
    EXPECT_EQ(ev, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.update", "b.update"}));
}

TEST_F(Objects, CreationStepsInsideAConstructionScopeRunAfterTheBuilderSetFields) {
    Instantiate([&](Object* parent) {
        Object* o = Object::Create("x", parent);
        auto* r = o->AddComponent<Recorder>();
        ev.push_back("built");
        r->events = &ev, r->tag = "x";   // set after adding: the creation step must see it
        return o;
    }, nullptr);
    EXPECT_EQ(ev, (std::vector<std::string>{"built", "x.awake"}));
}

TEST_F(Objects, InactiveObjectsGetNoStepsUntilActivated) {
    Object* o = Object::Create("a");
    auto* r = o->AddComponent<Recorder>();
    r->events = &ev, r->tag = "a";
    o->SetActive(false);
    Step(2);
    EXPECT_TRUE(ev.empty());
    o->SetActive(true);
    Step();
    EXPECT_EQ(ev, (std::vector<std::string>{"a.start", "a.update"}));
}

TEST_F(Objects, SceneLoadHappensAtTheEndOfTheFrameAndKeepsKeptObjects) {
    auto& scenes = Engine::Current().Scenes();
    scenes.Register("One", [&](Scene&) { Object::Create("one-object"); ev.push_back("build one"); });
    scenes.Register("Two", [&](Scene&) { Object::Create("two-object"); ev.push_back("build two"); });
    Object* kept = Object::Create("kept");
    Object::KeepAcrossLoads(kept);
    scenes.Load("One");
    EXPECT_TRUE(ev.empty());   // not inside the handler that asked
    Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "One");
    scenes.Load("Two");
    Step();
    ASSERT_EQ(Engine::Current().Roots().size(), 2u);
    EXPECT_EQ(Engine::Current().Roots()[0]->Name(), "kept");
    EXPECT_EQ(Engine::Current().Roots()[1]->Name(), "two-object");
    EXPECT_EQ(ev, (std::vector<std::string>{"build one", "build two"}));
}

TEST_F(Objects, UnknownSceneIsLoggedAndChangesNothing) {
    Engine::Current().Scenes().Load("Nowhere");
    Step();
    EXPECT_TRUE(Log::Contains("Nowhere"));
    EXPECT_EQ(Engine::Current().Scenes().ActiveSceneName(), "");
}

TEST_F(Objects, SiblingMovesAreClampedAndFindChildSkipsDestroyed) {
    Object* p = Object::Create("p");
    Object* a = Object::Create("a", p);
    Object* b = Object::Create("b", p);
    Object* c = Object::Create("c", p);
    c->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), c);
    a->SetSiblingIndex(99);
    EXPECT_EQ(p->GetChild(2), a);
    b->SetSiblingIndex(-5);
    EXPECT_EQ(p->GetChild(0), b);
    Object::Destroy(b);
    EXPECT_EQ(p->FindChild("b"), nullptr);
    EXPECT_EQ(p->FindChild("c"), c);
    Step();
    EXPECT_EQ(p->ChildCount(), 2u);
}

TEST_F(Objects, FindFirstSkipsInactiveUnlessAsked) {
    Object* a = Object::Create("a");
    a->AddComponent<Recorder>();
    a->SetActive(false);
    auto* b = Object::Create("b")->AddComponent<Recorder>();
    EXPECT_EQ(FindFirst<Recorder>(), b);
    EXPECT_EQ(&FindFirst<Recorder>(true)->GetObject(), a);
}
