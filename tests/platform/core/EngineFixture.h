#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/time/GameTime.h"

// Every engine test starts from a clean world, clock and registry.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Engine::reset(); }
    void TearDown() override { platform::Engine::reset(); }

    static void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) platform::Engine::runFrame(dt);
    }
    // Runs frames until at least `seconds` of game time have passed.
    static void runFor(float seconds, float dt = 1.f / 60.f) {
        const float until = platform::GameTime::time() + seconds;
        while (platform::GameTime::time() < until) platform::Engine::runFrame(dt);
    }
};
