/*
 * Feeds stretches of equal frames to an AutoRenderScale and compares the scale it ends on with a
 * table. Each row gets a fresh scaler, started at the row's top, so rows do not affect one
 * another. Only the scale after the last frame is checked, not the way there. A second test covers
 * starting over on a used scaler.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/RenderScale.h"

using namespace platform;

namespace {

// A stretch of frames all of one length.
struct Stretch {
    float frameSeconds;
    float seconds;
};

struct ScaleCase {
    const char* what;
    float top;
    float target;  // the aimed-at frame time
    std::vector<Stretch> frames;
    float expected;
};

float run(const ScaleCase& c) {
    AutoRenderScale scale;
    scale.reset(c.top);
    // The stretches follow one another without a reset, so a later one starts from the scale the
    // earlier one left. Lengths such as 1.05 s run a little past the whole second, so rounding in
    // t does not decide whether a step falls due.
    for (const Stretch& s : c.frames)
        for (float t = 0.f; t < s.seconds; t += s.frameSeconds) scale.update(s.frameSeconds, c.target);
    return scale.scale();
}

constexpr float k60 = 1.f / 60.f, k30 = 1.f / 30.f;

}  // namespace

// One step is an eighth: three of them take 1 to 1 - 3 * 0.125 = 0.625. Climbing is slower than
// falling: 8 s on time leave 0.875 as it is, and 12 s lift 0.75 by a single step.
TEST(AutoRenderScale, GoesDownWhileFramesRunLongAndBackUpWhenTheyAreQuick) {
    const ScaleCase cases[] = {
        {"frames on time keep the full resolution", 1.f, k60, {{k60, 30.f}}, 1.f},
        {"a second of long frames steps down once", 1.f, k60, {{0.03f, 1.05f}}, 0.875f},
        {"three seconds of long frames step down three times", 1.f, k60, {{0.03f, 3.05f}}, 0.625f},
        {"long frames for a minute stop at half", 1.f, k60, {{0.05f, 60.f}}, 0.5f},
        {"slightly late frames are not long", 1.f, k60, {{k60 * 1.2f, 20.f}}, 1.f},
        {"one long frame in many is no reason",
         1.f,
         k60,
         {{k60, 0.5f}, {0.04f, 0.04f}, {k60, 0.5f}, {k60, 1.f}},
         1.f},
        {"hitches of a loading screen are ignored", 1.f, k60, {{0.5f, 20.f}}, 1.f},
        {"33 ms frames are on time at 30 a second", 1.f, k30, {{k30, 20.f}}, 1.f},
        {"33 ms frames are long at 60 a second", 1.f, k60, {{k30, 2.05f}}, 0.75f},
        {"quick again, it stays down while held", 1.f, k60, {{0.03f, 1.05f}, {k60, 8.f}}, 0.875f},
        {"quick for long enough, it climbs back a step at a time",
         1.f,
         k60,
         {{0.03f, 2.05f}, {k60, 12.f}},
         0.875f},
        {"and all the way back to the full resolution", 1.f, k60, {{0.03f, 2.05f}, {k60, 40.f}}, 1.f},
        {"never above its top", 0.75f, k60, {{k60, 40.f}}, 0.75f},
        {"a top below half starts at half", 0.2f, k60, {{k60, 1.f}}, 0.5f},
    };
    for (const ScaleCase& c : cases) EXPECT_FLOAT_EQ(run(c), c.expected) << c.what;
}

TEST(AutoRenderScale, ResetStartsOverAtTheTop) {
    AutoRenderScale scale;
    // Ten seconds of 50 ms frames bring the scale down first, or the reset would have nothing to
    // undo.
    for (int i = 0; i < 200; ++i) scale.update(0.05f, k60);
    ASSERT_LT(scale.scale(), 1.f);
    scale.reset();
    EXPECT_EQ(scale.scale(), 1.f);
    EXPECT_EQ(scale.update(0.f, k60), 1.f) << "a frame of no time changes nothing";
}
