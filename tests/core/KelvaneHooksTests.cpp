// The hooks through which the framework reaches the parts above it.
#include <gtest/gtest.h>

#include <utility>

#include "core/KelvaneHooks.h"
#include "support/TestEngine.h"
#include "texts/TextProvider.h"

using Hooks = EngineTest;

// Each part registers its hook from its own source file when the program starts: a build
// that leaves a part's registration out of the program (an archive that drops objects nothing
// refers to) leaves the framework without the audio manager, the simulator or the plug-in.
TEST_F(Hooks, EveryPartHasRegisteredItsHookWhenTheProgramRuns) {
    const KelvaneHooks::Registered& hooks = KelvaneHooks::Register();
    EXPECT_TRUE(hooks.text);
    EXPECT_TRUE(hooks.link);
    EXPECT_TRUE(hooks.startAudio);
    EXPECT_TRUE(hooks.createSimulator);
    EXPECT_TRUE(hooks.queueVideoSimulations);
    EXPECT_TRUE(hooks.extendedSystemLanguage);
    EXPECT_EQ(KelvaneHooks::Text("AboutViewDetails"), TextProvider::GetText("AboutViewDetails"));
    EXPECT_FALSE(KelvaneHooks::Text("AboutViewDetails").empty());
    EXPECT_EQ(KelvaneHooks::Link("x"), TextProvider::FormatLink("x"));
    // Without a simulator on the scene there is nothing to queue the runs on.
    EXPECT_FALSE(KelvaneHooks::QueueVideoSimulations({KelvaneLanguage::English}));
}

TEST_F(Hooks, AHookNobodyRegisteredGivesItsDefaultAnswer) {
    const KelvaneHooks::Registered saved = std::exchange(KelvaneHooks::Register(), {});
    EXPECT_EQ(KelvaneHooks::Text("AboutViewDetails"), "");
    EXPECT_EQ(KelvaneHooks::Link("x"), "x");
    EXPECT_FALSE(KelvaneHooks::QueueVideoSimulations({KelvaneLanguage::English}));
    EXPECT_EQ(KelvaneHooks::ExtendedSystemLanguage(), KelvaneLanguage::Unknown);
    KelvaneHooks::StartAudio();
    KelvaneHooks::CreateSimulator();
    EXPECT_TRUE(engine::Engine::Current().Roots().empty());
    KelvaneHooks::Register() = saved;
}
