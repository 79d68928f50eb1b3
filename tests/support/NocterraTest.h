// tests/support/NocterraTest.h
//
// The product's app object on a first scene of its own (with an empty screen), for tests of
// the product state before the real screens are in the scene.
#pragma once

#include "product/NocterraApp.h"
#include "support/TestProduct.h"

class NocterraTest : public EngineTest {
protected:
    void SetUp() override;
    void Restart() override;
    void RegisterScenes();
    NocterraApp& Boot();
};
