#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerTools.h"
#include "engine/ui/UiBasics.h"
#include "support/TestEngine.h"
#include "UiTree.h"

using namespace engine;

class UiToggles : public EngineTest {
protected:
    // Toggles in a row, each reporting "<name>:<value>" into log.
    std::vector<Toggle*> MakeGroup(int count, bool allowSwitchOff) {
        Object* row = uitest::Element(tree->root, "row", {1000, 200});
        group = row->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        std::vector<Toggle*> toggles;
        for (int i = 0; i < count; ++i) {
            auto* image = uitest::ImageElement(row, "t", {100, 100}, {-400.f + 200.f * static_cast<float>(i), 0});
            auto* t = image->GetObject().AddComponent<Toggle>();
            const std::string name(1, static_cast<char>('A' + i));
            t->onValueChanged.AddListener([this, name](bool on) { log.push_back(name + (on ? ":on" : ":off")); });
            t->SetGroup(group);
            toggles.push_back(t);
        }
        return toggles;
    }
    void Tap(Component* c) {
        ASSERT_TRUE(InjectTap(c->GetObject()));
        Step();
    }

    void SetUp() override {
        EngineTest::SetUp();
        tree = std::make_unique<uitest::Tree>();
    }
    std::unique_ptr<uitest::Tree> tree;
    ToggleGroup* group = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiToggles, TheGroupTurnsThePreviousMemberOffBeforeTheNewOneReportsOn) {
    auto t = MakeGroup(3, false);
    t[0]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"A:on"}));
    log.clear();
    Tap(t[2]);
    EXPECT_EQ(log, (std::vector<std::string>{"A:off", "C:on"}));
    EXPECT_FALSE(t[0]->IsOn());
    EXPECT_TRUE(t[2]->IsOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[2]}));
}

TEST_F(UiToggles, TheGroupNeverSwitchesAMemberOnByItself) {
    auto t = MakeGroup(3, false);
    Step(3);   // starts and frames pass: nothing is ticked for the group's sake
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_TRUE(log.empty());
    // A member switched on without a report still makes the group hand over on the next tap.
    t[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(group->AnyTogglesOn());
    Tap(t[0]);
    EXPECT_EQ(log, (std::vector<std::string>{"B:off", "A:on"}));
}

TEST_F(UiToggles, TappingTheTickedMemberKeepsItOnUnlessTheGroupAllowsSwitchOff) {
    struct Case {
        bool allowSwitchOff;
        bool stillOn;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {false, true, {"A:on"}},   // stays ticked and reports true again
        {true, false, {"A:off"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto t = MakeGroup(2, c.allowSwitchOff);
        t[0]->SetIsOnWithoutNotify(true);
        Tap(t[0]);
        EXPECT_EQ(t[0]->IsOn(), c.stillOn) << c.allowSwitchOff;
        EXPECT_EQ(log, c.reports) << c.allowSwitchOff;
        Object::Destroy(&group->GetObject());
        Step();
    }
}

TEST_F(UiToggles, AToggleReportsOnlyChangesAndItsTickFollowsItsState) {
    auto* image = uitest::ImageElement(tree->root, "box", {100, 100});
    auto* tick = uitest::ImageElement(&image->GetObject(), "tick", {80, 80});
    auto* t = image->GetObject().AddComponent<Toggle>();
    t->graphic = Ref<Graphic>(tick);
    t->onValueChanged.AddListener([this](bool on) { log.push_back(on ? "on" : "off"); });
    t->SetIsOn(false);
    t->SetIsOn(true);
    t->SetIsOn(true);
    EXPECT_TRUE(tick->enabled);
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(tick->enabled);
    t->interactable = false;
    Tap(t);
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(log, (std::vector<std::string>{"on"}));
}

TEST_F(UiToggles, JoiningAGroupWhileOnTurnsTheOthersOff) {
    auto t = MakeGroup(2, false);
    t[0]->SetIsOn(true);
    auto* extra = uitest::ImageElement(&group->GetObject(), "extra", {50, 50})->GetObject().AddComponent<Toggle>();
    extra->SetIsOn(true);
    log.clear();
    extra->SetGroup(group);
    EXPECT_EQ(log, (std::vector<std::string>{"A:off"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{extra}));
    Object::Destroy(&extra->GetObject());
    Step();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(group->Members().size(), 2u);
}
