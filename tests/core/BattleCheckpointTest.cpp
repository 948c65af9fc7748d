// The checkpoint of a battle cut short: one line in the save that reads back whole or not at all.
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "core/BattleCheckpoint.h"

namespace {

using game::BattleCheckpoint;
using game::SkillLvUpInfo;
using game::SkillType;

// Each test starts from the store the SaveTest fixture hands out, so no checkpoint may be left
// over from another test.
class BattleCheckpointTest : public SaveTest {};

// The numbers all differ, so two fields swapped in the line would show. 87.5 and 151.25 are exact
// in binary, so they can be compared with == after the trip through text.
BattleCheckpoint sample() {
    BattleCheckpoint c;
    c.chapter = 3;
    c.wave = 5;
    c.hp = 87.5f;
    c.exp = 240;
    c.gems = 40;
    c.coins = 17;
    c.kills = 63;
    c.seconds = 151.25f;
    // Attribute appears twice with different numbers, so a list keyed by type could not give this
    // back.
    c.skills = {SkillLvUpInfo(SkillType::Attribute, 2), SkillLvUpInfo(SkillType::Coin, 0),
                SkillLvUpInfo(SkillType::Attribute, 1)};
    return c;
}

TEST_F(BattleCheckpointTest, ReadsBackWhatWasSavedAndIsGoneOnceCleared) {
    platform::SettingsStore* s = &store();
    EXPECT_FALSE(BattleCheckpoint::load(s)) << "no battle in progress at first";
    BattleCheckpoint noSkills = sample();
    noSkills.skills.clear();
    // The second turn saves over the first without a clear in between, and its line has no skills
    // to list.
    for (const BattleCheckpoint& c : {sample(), noSkills}) {
        BattleCheckpoint::save(c, s);
        const auto back = BattleCheckpoint::load(s);
        ASSERT_TRUE(back) << c.encode();
        EXPECT_EQ(*back, c) << c.encode();
    }
    BattleCheckpoint::clear(s);
    EXPECT_FALSE(BattleCheckpoint::load(s));
    EXPECT_FALSE(store().hasKey("BattleCheckpoint"));
}

TEST_F(BattleCheckpointTest, ALineThatDoesNotReadBackWholeIsDroppedAndTheRestOfTheSaveKept) {
    const std::string good = sample().encode();
    // Without this, a decoder that refused every line would pass the loop below.
    ASSERT_TRUE(BattleCheckpoint::decode(good));
    // Fields in order: version, chapter, wave, hp, experience, gems, coins, kills, seconds, then
    // type:number pairs split by commas.
    const std::string broken[] = {
        "",
        "2 3 5 87.5 240 40 17 63 151.25 0:2",  // another version
        "1 3 5 87.5 240 40 17 63",             // cut short
        "1 0 5 87.5 240 40 17 63 151.25 0:2",  // no chapter 0
        "1 3 0 87.5 240 40 17 63 151.25 0:2",  // no wave 0
        "1 3 5 0 240 40 17 63 151.25 0:2",     // a hero already down
        "1 3 5 nan 240 40 17 63 151.25 0:2",
        "1 3 5 87.5 -1 40 17 63 151.25 0:2",    // negative experience
        "1 3 5 87.5 240 40 -17 63 151.25 0:2",  // negative coins
        "1 3 5 87.5 240 40 17 63 -2 0:2",       // negative time
        "1 3 5 87.5 240 40 17 63 151.25 7:2",   // no skill type 7
        "1 3 5 87.5 240 40 17 63 151.25 0:2,,1:3",
        "1 3 5 87.5 240 40 17 63 151.25 0-2",
        "1 3 5 87.5 240 40 17 63 151.25 0:2 extra",
        "seven",
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(BattleCheckpoint::decode(text));
        // load() removes the key, so each turn has to write its line again.
        store().setString("BattleCheckpoint", text);
        store().setInt("CoinCount", 55);
        EXPECT_FALSE(BattleCheckpoint::load(&store()));
        EXPECT_FALSE(store().hasKey("BattleCheckpoint")) << "dropped, so it is not offered again";
        // The coins show that only the checkpoint's key was dropped, not the whole save.
        EXPECT_EQ(store().getInt("CoinCount", 0), 55);
    }
}

}  // namespace
