// Endless mode's record in the save: opened once, and the longest run kept with its kills.
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "core/EndlessRecord.h"

namespace {

class EndlessRecordTest : public SaveTest {};

TEST_F(EndlessRecordTest, KeepsTheLongestRun) {
    platform::SettingsStore* s = &store();
    EXPECT_FALSE(game::EndlessRecord::isOpen(s));
    game::EndlessRecord::open(s);
    EXPECT_TRUE(game::EndlessRecord::isOpen(s));
    struct Run {
        float seconds;
        int kills;
        bool best;
        int bestSeconds, bestKills;
    };
    const Run runs[] = {
        {95.7f, 40, true, 95, 40},   // the first run is the best so far; whole seconds kept
        {80.f, 90, false, 95, 40},   // shorter: more kills do not make it better
        {95.2f, 41, true, 95, 41},   // as long, more kills
        {95.9f, 41, false, 95, 41},  // as long, as many
        {300.f, 10, true, 300, 10}, {-3.f, -1, false, 300, 10},  // nonsense counts as nothing
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(testing::Message() << r.seconds << " s, " << r.kills << " kills");
        EXPECT_EQ(game::EndlessRecord::submit(r.seconds, r.kills, s), r.best);
        EXPECT_EQ(game::EndlessRecord::bestSeconds(s), r.bestSeconds);
        EXPECT_EQ(game::EndlessRecord::bestKills(s), r.bestKills);
    }
    store().setInt("EndlessBestSeconds", -50);
    EXPECT_EQ(game::EndlessRecord::bestSeconds(s), 0) << "a stored value below 0 reads as none";
}

}  // namespace
