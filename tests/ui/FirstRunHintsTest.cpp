// The first battle's hints come at the moment each first matters, earliest first, each once.
#include <gtest/gtest.h>

#include "ui/UIFirstRunHints.h"

namespace {

using game::UIFirstRunHints;
using H = game::Campaign::Hint;

TEST(FirstRunHints, EachComesWhenItFirstMatters) {
    struct Case {
        const char* what;
        UIFirstRunHints::Moment now;
        int shown;
        std::optional<H> due;
    };
    // One bit for each hint, so a set of shown hints is their bitwise or: kSteer | kGems is 3. The
    // values have to agree with the bits dueHint reads from its second argument.
    constexpr int kSteer = 1, kGems = 2, kCoins = 4, kProps = 8;
    // Each moment is paired with the mask of hints already shown. At {20.f, 3, 2, 0} gems and
    // coins both qualify: mask 1 yields Gems, the earlier hint, while mask 7 rules both out and
    // yields nothing.
    const Case cases[] = {
        {"the battle's first frame", {0.f, 0, 0, 0}, 0, std::nullopt},
        {"the battle running", {0.6f, 0, 0, 0}, 0, H::Steer},
        {"steering explained, nothing else yet", {30.f, 0, 0, 0}, kSteer, std::nullopt},
        {"the first kill drops gems", {30.f, 1, 0, 0}, kSteer, H::Gems},
        {"the first coin", {40.f, 5, 1, 0}, kSteer | kGems, H::Coins},
        {"a prop on the ground", {50.f, 9, 3, 1}, kSteer | kGems | kCoins, H::Props},
        {"gems and coins at once: gems first", {20.f, 3, 2, 0}, kSteer, H::Gems},
        {"a hint shown is not shown again", {20.f, 3, 2, 0}, kSteer | kGems | kCoins, std::nullopt},
        {"all shown", {90.f, 50, 20, 2}, kSteer | kGems | kCoins | kProps, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UIFirstRunHints::dueHint(c.now, c.shown), c.due);
    }
}

}  // namespace
