// The bot's rule on the level-up panel: the card it wants most, a reroll when no card offers
// one of its first wishes, a skip for coins when only coin cards are left.
#include <gtest/gtest.h>

#include "app/bot/BotPlayer.h"

namespace {

using app::UpgradeAction;

struct ActionCase {
    const char* what;
    // One list of texts per card, with the name that is matched against the order first; a further
    // text such as +10% must not stand in the way.
    std::vector<std::vector<std::string>> cards;
    bool rerollShown;
    int skipCoins;  // -1: no skip button
    UpgradeAction::Kind kind;
    int card;
};

class BotUpgradeTest : public testing::TestWithParam<ActionCase> {};

TEST_P(BotUpgradeTest, TakesRerollsOrSkipsAsItsOrderSays) {
    const ActionCase& c = GetParam();
    // Ranked from most to least wanted. Coins is absent, so a coin card is no wish. The first two
    // names are worth taking even with a reroll on offer, the later three only without one.
    const std::vector<std::string> order{"Damage", "Rate", "Health", "Reach", "Speed"};
    const UpgradeAction a = app::chooseUpgradeAction(c.cards, order, c.rerollShown, c.skipCoins);
    EXPECT_EQ(a.kind, c.kind);
    // The card index has meaning only for Take; the Reroll and Skip rows carry 0 as filler, which
    // is not compared.
    if (c.kind == UpgradeAction::Take) {
        EXPECT_EQ(a.card, c.card);
    }
}

// With only Speed, Health and coins on offer the reroll button decides: shown, the bot rerolls;
// gone, it takes Health at index 1, since Health stands before Speed in the order though its card
// comes second. The last three rows hold the same three coin cards: a skip for 20 is taken, a skip
// for 10 is not and card 0 is taken instead, and a reroll still on offer comes before the skip for
// 20.
INSTANTIATE_TEST_SUITE_P(Panels, BotUpgradeTest,
                         testing::Values(ActionCase{"its first wish on offer: taken",
                                                    {{"Coins"}, {"Speed"}, {"Damage", "+10%"}},
                                                    true,
                                                    20,
                                                    UpgradeAction::Take,
                                                    2},
                                         ActionCase{"its second wish is good enough",
                                                    {{"Rate"}, {"Speed"}, {"Coins"}},
                                                    true,
                                                    20,
                                                    UpgradeAction::Take,
                                                    0},
                                         ActionCase{"only later wishes: a reroll",
                                                    {{"Health"}, {"Speed"}, {"Coins"}},
                                                    true,
                                                    20,
                                                    UpgradeAction::Reroll,
                                                    0},
                                         ActionCase{"no reroll left: the best there is",
                                                    {{"Speed"}, {"Health"}, {"Coins"}},
                                                    false,
                                                    20,
                                                    UpgradeAction::Take,
                                                    1},
                                         ActionCase{"only coin cards and a skip that pays more",
                                                    {{"Coins"}, {"Coins"}, {"Coins"}},
                                                    false,
                                                    20,
                                                    UpgradeAction::Skip,
                                                    0},
                                         ActionCase{"a skip that pays no more than a coin card",
                                                    {{"Coins"}, {"Coins"}, {"Coins"}},
                                                    false,
                                                    10,
                                                    UpgradeAction::Take,
                                                    0},
                                         ActionCase{"only coin cards, a reroll first",
                                                    {{"Coins"}, {"Coins"}, {"Coins"}},
                                                    true,
                                                    20,
                                                    UpgradeAction::Reroll,
                                                    0}),
                         [](const testing::TestParamInfo<ActionCase>& p) {
                             // Built from the index because the row descriptions hold spaces and
                             // punctuation, which a test name may not contain. The third row
                             // therefore runs as Case2.
                             return "Case" + std::to_string(p.index);
                         });

}  // namespace
