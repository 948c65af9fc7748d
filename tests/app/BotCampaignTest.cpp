// The bot's campaign rules at home: back a chapter after two losses in a row, one further for
// each further loss, and the cheapest prop upgrade within what it is willing to spend.
#include <gtest/gtest.h>

#include "app/bot/BotPlayer.h"

namespace {

TEST(BotCampaign, StepsBackAChapterAfterTwoLossesInARow) {
    struct Case {
        int losses, saved, step;
    };
    const Case cases[] = {
        {0, 5, 0},  {1, 5, 0},  {2, 5, -1},  // two losses in a row send it back
        {3, 5, -2}, {4, 5, -3},              // one further for each further loss
        {2, 1, 0},  {5, 1, 0},               // chapter 1 has nothing below it
        {2, 2, -1}, {9, 2, -1}, {9, 4, -3},  // never below chapter 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.losses << " losses at chapter " << c.saved);
        EXPECT_EQ(app::chooseChapterStep(c.losses, c.saved), c.step);
    }
}

TEST(BotCampaign, BuysTheCheapestPropWithinItsLimit) {
    struct Case {
        const char* what;
        std::vector<int> prices;
        int limit, pick;
    };
    const Case cases[] = {
        {"the cheapest", {100, 50, 200}, 150, 1},
        {"the cheapest, even when others fit", {40, 30, 60}, 1000, 1},
        {"one at the limit", {100, 90}, 90, 1},
        {"none within", {100, 200}, 99, -1},
        {"no buttons", {}, 500, -1},
        {"a tie: the first", {70, 70}, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::cheapestWithin(c.prices, c.limit), c.pick);
    }
}

}  // namespace
