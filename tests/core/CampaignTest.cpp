// The campaign's rules and records in the save: the chapters the home screen lets the player
// choose, what a battle pays, the records per chapter, the play totals and the first-run hints.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SaveFixture.h"
#include "core/Campaign.h"

namespace {

namespace C = game::Campaign;

TEST(ChapterChoice, StaysWithinTheChaptersOpen) {
    struct Case {
        int wanted, saved, maxLv, played;
    };
    const Case cases[] = {
        {1, 1, 8, 1},  {0, 1, 8, 1},   {2, 1, 8, 1},  // a new save has chapter 1 only
        {3, 5, 8, 3},  {5, 5, 8, 5},   {6, 5, 8, 5},  // below, at and past the saved chapter
        {-4, 5, 8, 1}, {0, 5, 8, 1},                  // below the first
        {8, 8, 8, 8},  {9, 8, 8, 8},                  // the last chapter
        {8, 12, 8, 8}, {10, 12, 8, 8}, {3, 0, 8, 1},  // a saved value out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wanted " << c.wanted << ", saved " << c.saved);
        EXPECT_EQ(C::clampChapter(c.wanted, c.saved, c.maxLv), c.played);
    }
}

TEST(ChapterChoice, AReplayIsOfAChapterWonBefore) {
    struct Case {
        int chapter, saved;
        bool lastWon, replay;
    };
    const Case cases[] = {
        {1, 1, false, false}, {1, 2, false, true},  {4, 5, false, true},
        {5, 5, false, false}, {8, 8, false, false}, {8, 8, true, true},
        {7, 8, false, true},  {3, 3, true, false},  // only the last chapter stays the saved one after its win
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << ", saved " << c.saved);
        EXPECT_EQ(C::isReplay(c.chapter, c.saved, 8, c.lastWon), c.replay);
    }
}

TEST(Payout, FollowsTheEffort) {
    const C::PayoutRule rule{100, 50, 40};
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        bool won, replay;
        float progress;
        int picked, paid;
    };
    const Case cases[] = {
        {true, false, 1.f, 30, 130},    // a first win: picked up plus the win's bonus
        {true, true, 1.f, 30, 80},      // a replayed win: half the bonus
        {true, false, 0.2f, 30, 130},   // a win pays in full whatever the progress says
        {false, false, 0.5f, 7, 27},    // a loss half way: 40 % of 100, halved
        {false, false, 1.f, 7, 47},     // a loss at the end
        {false, false, 0.f, 7, 7},      // a loss at once: the coins picked up only
        {false, true, 0.5f, 7, 17},     // a replayed loss: the share halved again
        {false, false, 2.f, 0, 40},     // progress past the end counts as the end
        {false, false, -1.f, 0, 0},     // and before the start as nothing
        {false, false, kNaN, 5, 5},     // a progress that is no number as nothing
        {true, false, 1.f, -20, 100},   // a negative pick-up counts as none
        {false, false, 0.333f, 0, 13},  // shares round down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.won ? "won" : "lost") << (c.replay ? " replay" : "") << " at "
                                        << c.progress << " with " << c.picked);
        EXPECT_EQ(C::payout(rule, c.won, c.replay, c.progress, c.picked), c.paid);
    }
    EXPECT_EQ(C::payout(rule, true, false, 1.f, std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max())
        << "a payout never wraps round";
    EXPECT_EQ(C::payout(C::PayoutRule{}, true, false, 1.f, 12), 12) << "no row: the coins picked up only";
    EXPECT_EQ(C::payout(C::PayoutRule{100, 150, 250}, false, true, 1.f, 0), 100)
        << "shares beyond 100 % count as 100 %";
}

class CampaignSave : public SaveTest {};

TEST_F(CampaignSave, RecordsFollowEachBattle) {
    platform::SettingsStore* s = &store();
    struct Battle {
        int chapter;
        bool won;
        float seconds;
        int kills;
        bool newTime, newKills;
        int best, most, wins, losses;  // chapter 2's record after it
    };
    const Battle battles[] = {
        {2, false, 120.f, 30, false, true, 0, 30, 0, 1},  // a loss sets no time
        {2, true, 300.7f, 25, true, false, 300, 30, 1,
         1},  // the first win is the best time, as the clock shows it
        {2, true, 280.f, 60, true, true, 280, 60, 2, 1},
        {2, true, 290.f, 60, false, false, 280, 60, 3, 1},  // slower, as many kills: nothing new
        {3, true, 100.f, 500, true, true, 280, 60, 3, 1},   // another chapter keeps its own
        {2, false, 10.f, 0, false, false, 280, 60, 3, 2},
    };
    for (const Battle& b : battles) {
        SCOPED_TRACE(testing::Message() << "chapter " << b.chapter << (b.won ? " won in " : " lost after ")
                                        << b.seconds << " s with " << b.kills << " kills");
        const C::NewRecords n = C::submit(b.chapter, b.won, b.seconds, b.kills, s);
        EXPECT_EQ(n.bestTime, b.newTime);
        EXPECT_EQ(n.mostKills, b.newKills);
        const C::ChapterRecord r = C::record(2, s);
        EXPECT_EQ(r.bestSeconds, b.best);
        EXPECT_EQ(r.mostKills, b.most);
        EXPECT_EQ(r.wins, b.wins);
        EXPECT_EQ(r.losses, b.losses);
    }
    EXPECT_EQ(C::record(3, s).mostKills, 500);
    EXPECT_EQ(C::record(4, s).wins + C::record(4, s).losses, 0);
}

TEST_F(CampaignSave, ABrokenRecordStartsAgainAndLosesNothingElse) {
    platform::SettingsStore* s = &store();
    C::submit(1, true, 100.f, 50, s);
    store().setString("ChapterWins", "1,x;;");
    store().setInt("CoinCount", 77);
    EXPECT_EQ(C::record(1, s).wins, 0) << "an unreadable map reads as none";
    EXPECT_EQ(C::record(1, s).bestSeconds, 100) << "the other records stay";
    C::submit(1, true, 120.f, 10, s);
    EXPECT_EQ(C::record(1, s).wins, 1);
    EXPECT_EQ(store().getString("ChapterWins"), "1,1") << "the next battle writes it anew";
    EXPECT_EQ(store().getInt("CoinCount"), 77);
}

TEST_F(CampaignSave, TotalsAddUp) {
    platform::SettingsStore* s = &store();
    data::IntMap first;
    first.set(1, 20);
    first.set(3, 2);
    data::IntMap second;
    second.set(3, 5);
    second.set(10, 1);
    C::addBattle(false, 61.4f, 15, first, s);
    C::addBattle(true, 200.6f, 120, second, s);
    C::addBattle(true, 10.f, -5, {}, s);  // a negative payout counts as none
    C::addSpent(100, s);
    C::addSpent(-30, s);
    const C::Totals t = C::totals(s);
    EXPECT_EQ(t.battles, 3);
    EXPECT_EQ(t.wins, 2);
    EXPECT_EQ(t.coinsEarned, 135);
    EXPECT_EQ(t.coinsSpent, 100);
    EXPECT_EQ(t.secondsPlayed, 61 + 201 + 10);
    EXPECT_EQ(t.killsByKind.get(1, 0), 20);
    EXPECT_EQ(t.killsByKind.get(3, 0), 7);
    EXPECT_EQ(t.killsByKind.get(10, 0), 1);
    store().setInt("StatCoinsEarned", std::numeric_limits<int>::max() - 1);
    C::addBattle(true, 1.f, 50, {}, s);
    EXPECT_EQ(C::totals(s).coinsEarned, std::numeric_limits<int>::max()) << "totals stop at the top";
}

TEST_F(CampaignSave, EachHintShowsOnceInTheFirstBattleOnly) {
    platform::SettingsStore* s = &store();
    using H = C::Hint;
    EXPECT_TRUE(C::hintsOpen(s)) << "a new save";
    struct Step {
        H hint;
        bool shown;
    };
    const Step steps[] = {{H::Steer, true}, {H::Steer, false}, {H::Coins, true},
                          {H::Gems, true},  {H::Coins, false}, {H::Props, true}};
    for (const Step& st : steps) {
        SCOPED_TRACE(static_cast<int>(st.hint));
        EXPECT_EQ(C::takeHint(st.hint, s), st.shown);
    }
    C::closeHints(s);
    EXPECT_FALSE(C::hintsOpen(s));
    EXPECT_FALSE(C::takeHint(H::Gems, s));
}

TEST_F(CampaignSave, HintsAreForANewSaveOnly) {
    struct Case {
        const char* what;
        int battles, gameLv;
        bool closed, open;
    };
    const Case cases[] = {
        {"new save", 0, 1, false, true},
        {"a battle finished", 1, 1, false, false},
        {"a save past chapter 1", 0, 3, false, false},
        {"closed for good", 0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();
        if (c.battles) store().setInt("StatBattles", c.battles);
        store().setInt("GameLv", c.gameLv);
        if (c.closed) C::closeHints(&store());
        EXPECT_EQ(C::hintsOpen(&store()), c.open);
        EXPECT_EQ(C::takeHint(C::Hint::Props, &store()), c.open);
    }
}

}  // namespace
