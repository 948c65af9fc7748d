/*
 * Checks the direction the bot pushes for small hand-made views of the field. Each row of the
 * table is steered with both senses of rotation and only needs to point roughly the expected way,
 * so the exact weights stay open. Two tests outside the table cover the empty view and the
 * circling, where the sense of rotation must show.
 */
#include <gtest/gtest.h>

#include "app/bot/BotPlayer.h"

using app::BotView;
using app::chooseSteering;
using platform::Vec2;
using platform::Vec3;

namespace {

struct SteeringCase {
    const char* name;
    BotView view;
    Vec2 expectedDirection;  // the way the push must mostly point
};
// Listings and failure traces name the row.
void PrintTo(const SteeringCase& c, std::ostream* os) {
    *os << c.name;
}

class BotSteeringTest : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(BotSteeringTest, PushesTheWayAPlayerWould) {
    const SteeringCase& c = GetParam();
    for (float rotation : {1.f, -1.f}) {
        const Vec2 push = chooseSteering(c.view, rotation);
        ASSERT_LE(glm::length(push), 1.f + 1e-5f) << c.name;
        ASSERT_GT(glm::length(push), 0.1f) << c.name;
        // 0.3 is the cosine of about 72 degrees, so a push may lean well to the side and still
        // pass.
        EXPECT_GT(glm::dot(glm::normalize(push), c.expectedDirection), 0.3f)
            << c.name << ": push (" << push.x << ", " << push.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotSteeringTest,
    ::testing::Values(
        SteeringCase{"walks to a lone gem", BotView{{0, 0, 0}, {}, {{0, 0, 6}}, {}}, {0.f, 1.f}},
        SteeringCase{
            "runs from an enemy at arm's length", BotView{{0, 0, 0}, {{2, 0, 0}}, {}, {}}, {-1.f, 0.f}},
        SteeringCase{"prefers the gem away from the pack",
                     BotView{{0, 0, 0}, {{6, 0, 0}, {6.5f, 0, 0.5f}}, {{5, 0, 0}, {-5, 0, 0}}, {}},
                     {-1.f, 0.f}},
        SteeringCase{"goes for a prop before a nearer gem",
                     BotView{{0, 0, 0}, {}, {{0, 0, -3}}, {{0, 0, 6}}},
                     {0.f, 1.f}},
        // With nothing in sight the HUD's arrows lead to the enemies left out of it.
        SteeringCase{"follows the arrow to enemies out of sight",
                     BotView{{0, 0, 0}, {}, {}, {}, {{-1.f, 0.f}}},
                     {-1.f, 0.f}},
        SteeringCase{"takes a gem in sight before the arrows",
                     BotView{{0, 0, 0}, {}, {{0, 0, 6}}, {}, {{-1.f, 0.f}}},
                     {0.f, 1.f}}),
    [](const auto& row) {
        std::string n = row.param.name;
        // Parameterized test names may hold only letters, digits and underscores, so the spaces
        // and the apostrophe in the row names are replaced.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(BotSteering, StandsStillWithNothingOnScreen) {
    EXPECT_EQ(chooseSteering(BotView{}, 1.f), Vec2(0.f));
}

TEST(BotSteering, CirclesAPackThatIsCloseButNotTouching) {
    // The pack is symmetrical about the hero's x axis, so a sideways push can only come from the
    // rotation.
    BotView view{{0, 0, 0}, {{6, 0, 0}, {6, 0, 1}, {6, 0, -1}}, {}, {}};
    const Vec2 cw = chooseSteering(view, 1.f);
    const Vec2 ccw = chooseSteering(view, -1.f);
    EXPECT_LT(cw.x, 0.f) << "backs away";
    // A negative product means the two sideways parts have opposite signs; it also fails when
    // either is zero.
    EXPECT_LT(cw.y * ccw.y, 0.f) << "the two ways of circling go opposite ways round";
}

}  // namespace
