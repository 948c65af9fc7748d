/*
 * Checks the loaded tables against each other and against the ranges a battle needs, collecting
 * problems as lines of text instead of stopping at the first. checkTables runs the checks one
 * after another; each reads the manager singletons and adds to one shared Problems list, so the
 * tables must be loaded beforehand. The order of those calls is the order of the messages, and
 * ConfigCheckError puts the first of them into its own text. The checks change no table.
 */
#include "data/TableCheck.h"

#include <cstdio>
#include <cstdlib>

#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "data/ConfigManagers.h"

namespace data {
namespace {

// Gathers the messages of one run in the order they are found. Record problems name the row and
// the ID together, because an ID alone does not tell two rows with the same ID apart.
class Problems {
public:
    // A problem on a stored record: `position` is its 1-based place in the table's store.
    void at(const char* table, std::size_t position, int32_t id, const char* field,
            const std::string& message) {
        mList.push_back(std::string(table) + " row " + std::to_string(position) + " (ID " +
                        std::to_string(id) + "), " + field + ": " + message);
    }
    // A problem of the table as a whole (a row that should be there).
    void table(const char* table, const char* field, const std::string& message) {
        mList.push_back(std::string(table) + ", " + field + ": " + message);
    }
    // Moves the list out, so it is called once, after the last check.
    std::vector<std::string> take() { return std::move(mList); }

private:
    std::vector<std::string> mList;
};

// Walks a table's records with their 1-based store position.
template <typename Manager, typename F>
void eachRow(const Manager& manager, F&& f) {
    // Raised before each call, so the first record is row 1, the same counting that
    // ConfigFormatError uses for its rows.
    std::size_t position = 0;
    manager.forEachRecord([&](const auto& record) { f(++position, record); });
}

// Looks only in LanguageCfg, the texts that other tables refer to; the fixed interface texts have
// their own check in checkCommonTexts.
void checkTextId(Problems& p, const char* table, std::size_t row, int32_t id, const char* field,
                 int32_t textId) {
    if (!LanguageCfgMgr::Instance().GetDataByID(textId)) {
        p.at(table, row, id, field, "text id " + std::to_string(textId) + " is not a LanguageCfg ID");
    }
}

// Works in three passes: the chapters that must exist, the wave list of each level, then the
// enemies of each wave. Waves are checked from their own table, so a bad enemy id is reported once
// however many levels share the wave, and also when no level uses it.
void checkLevelsAndWaves(Problems& p) {
    const auto& levels = LvConfigCfgMgr::Instance();
    const auto& waves = WaveConfigCfgMgr::Instance();
    const auto& enemies = EnemyConfigCfgMgr::Instance();
    // Asks for each needed ID instead of counting rows, so the message can name the missing level.
    for (int lv = 1; lv <= kMaxGameLv; ++lv) {
        if (!levels.GetDataByID(lv)) {
            p.table("LvConfigCfg", "ID",
                    "no row with ID " + std::to_string(lv) + "; the game plays levels 1 to " +
                        std::to_string(kMaxGameLv));
        }
    }
    eachRow(levels, [&](std::size_t row, const LvConfigCfg& level) {
        if (level.WaveConfig.empty())
            p.at("LvConfigCfg", row, level.ID, "WaveConfig", "the level has no waves");
        // Follows the level's waves in order; only its value after the last wave matters, since a
        // later wave can still release what an earlier one added.
        bool waiting = false;  // enemies added by a wave without batches, not yet released
        for (std::size_t i = 0; i < level.WaveConfig.size(); ++i) {
            const WaveConfigCfg* wave = waves.GetDataByID(level.WaveConfig[i]);
            if (!wave) {
                p.at("LvConfigCfg", row, level.ID, "WaveConfig",
                     "element " + std::to_string(i) + ", wave " + std::to_string(level.WaveConfig[i]) +
                         ", is not a WaveConfigCfg ID");
                // An unknown wave is reported and otherwise ignored: it neither adds waiting
                // enemies nor releases them.
                continue;
            }
            int32_t total = 0;
            // Negative counts are taken as 0 so that they cannot cancel real enemies: counts 3 and
            // -3 total 3, not 0.
            for (const auto& [enemy, count] : wave->CfgDetail) total += count > 0 ? count : 0;
            if (wave->WaveCount > 0) {
                // A wave with batches releases what was waiting. With wave A (WaveCount 0, 5
                // enemies) and wave B (WaveCount 2), the order A, B ends with false and passes,
                // while B, A ends with true and is reported.
                waiting = false;
            } else if (total > 0) {
                waiting = true;
            }
        }
        if (waiting) {
            p.at("LvConfigCfg", row, level.ID, "WaveConfig",
                 "a wave with WaveCount 0 or less holds enemies that no later wave releases; the level "
                 "cannot be won");
        }
    });
    eachRow(waves, [&](std::size_t row, const WaveConfigCfg& wave) {
        for (const auto& [enemy, count] : wave.CfgDetail) {
            if (!enemies.GetDataByID(enemy)) {
                p.at("WaveConfigCfg", row, wave.ID, "CfgDetail",
                     "enemy " + std::to_string(enemy) + " is not an EnemyConfigCfg ID");
            }
            // Separate from the id test, so one entry with an unknown enemy and a negative count
            // gives two messages. A count of 0 passes.
            if (count < 0) {
                p.at("WaveConfigCfg", row, wave.ID, "CfgDetail",
                     "enemy " + std::to_string(enemy) + " has a negative count " + std::to_string(count));
            }
        }
    });
}

void checkEnemies(Problems& p) {
    eachRow(EnemyConfigCfgMgr::Instance(), [&](std::size_t row, const EnemyConfigCfg& enemy) {
        // Only the number of elements is tested here; more than two are accepted.
        if (enemy.CoinRange.size() < 2) {
            p.at("EnemyConfigCfg", row, enemy.ID, "CoinRange",
                 "needs at least 2 elements (minimum; maximum), has " +
                     std::to_string(enemy.CoinRange.size()));
        }
        if (enemy.DiePartical.size() < 3) {
            p.at("EnemyConfigCfg", row, enemy.ID, "DiePartical",
                 "needs at least 3 elements (red; green; blue), has " +
                     std::to_string(enemy.DiePartical.size()));
        }
        // The ninja shooter backs off inside 6 units; a shorter range never lets it fire.
        if (enemy.ID == 5 && !(enemy.AttackRange > 6)) {
            // The negated comparison also catches 6 itself and NaN, which a plain "less than 6"
            // would let through.
            p.at("EnemyConfigCfg", row, enemy.ID, "AttackRange",
                 "is " + floatText(enemy.AttackRange) + "; enemy 5 must have an AttackRange greater than 6");
        }
    });
}

// Follows a role's references outward: its texts, its skills, and one PlayerUpdateCfg row for each
// level up to MaxLv. Skills are then walked on their own, so their texts are checked even when no
// role lists them.
void checkRoles(Problems& p) {
    const auto& roles = PlayerConfigCfgMgr::Instance();
    const auto& updates = PlayerUpdateCfgMgr::Instance();
    const auto& skills = PlayerSkillConfigCfgMgr::Instance();
    if (!roles.GetDataByID(kDefaultRoleId)) {
        p.table("PlayerConfigCfg", "ID",
                "no row with ID " + std::to_string(kDefaultRoleId) + ", the role a new save starts with");
    }
    eachRow(roles, [&](std::size_t row, const PlayerConfigCfg& role) {
        checkTextId(p, "PlayerConfigCfg", row, role.ID, "Name", role.Name);
        checkTextId(p, "PlayerConfigCfg", row, role.ID, "Desc", role.Desc);
        // The element number in the message counts from 0, like the button index the list is
        // ordered by. An empty list passes.
        for (std::size_t i = 0; i < role.SkillIds.size(); ++i) {
            if (!skills.GetDataByID(role.SkillIds[i])) {
                p.at("PlayerConfigCfg", row, role.ID, "SkillIds",
                     "element " + std::to_string(i) + ", skill " + std::to_string(role.SkillIds[i]) +
                         ", is not a PlayerSkillConfigCfg ID");
            }
        }
        // With MaxLv below 1 the loop below does not run, so such a role gets this message and
        // none about missing levels.
        if (role.MaxLv < 1) p.at("PlayerConfigCfg", row, role.ID, "MaxLv", "must be 1 or more");
        // The first missing level is the one reported: a MaxLv of two billion must not make
        // two billion lines (nor take minutes) when the game checks a broken file at start.
        for (int32_t lv = 1; lv <= role.MaxLv; ++lv) {
            if (!updates.GetDataByIDAndLv(role.ID, lv)) {
                p.at("PlayerConfigCfg", row, role.ID, "MaxLv",
                     "PlayerUpdateCfg has no row for role " + std::to_string(role.ID) + " at Lv " +
                         std::to_string(lv));
                // With MaxLv 5 and rows for Lv 1, 2 and 4, the report names Lv 3 and leaves Lv 5
                // to be found once that is filled in.
                break;
            }
        }
    });
    eachRow(skills, [&](std::size_t row, const PlayerSkillConfigCfg& skill) {
        checkTextId(p, "PlayerSkillConfigCfg", row, skill.ID, "Desc", skill.Desc);
    });
}

void checkSkills(Problems& p) {
    eachRow(AttriSkillCfgMgr::Instance(), [&](std::size_t row, const AttriSkillCfg& skill) {
        if (skill.Maxlv < 1) p.at("AttriSkillCfg", row, skill.ID, "Maxlv", "must be 1 or more");
        // The same search as for roles: it stops at the first level without a value row, which
        // also bounds the work for a huge Maxlv.
        for (int32_t lv = 1; lv <= skill.Maxlv; ++lv) {
            if (!AttriSkillUpdateCfgMgr::Instance().GetDataByIDAndLv(skill.ID, lv)) {
                p.at("AttriSkillCfg", row, skill.ID, "Maxlv",
                     "AttriSkillUpdateCfg has no row for skill " + std::to_string(skill.ID) + " at Lv " +
                         std::to_string(lv));
                break;
            }
        }
    });
    eachRow(SpecialSkillCfgMgr::Instance(), [&](std::size_t row, const SpecialSkillCfg& skill) {
        // Special skills have no maximum level in their table, and only their Lv 1 row is looked
        // up, so one lookup for each skill is enough.
        if (!SpecialSkillUpdateCfgMgr::Instance().GetDataByIDAndLv(skill.ID, 1)) {
            p.at("SpecialSkillCfg", row, skill.ID, "ID",
                 "SpecialSkillUpdateCfg has no row for skill " + std::to_string(skill.ID) + " at Lv 1");
        }
    });
}

void checkProps(Problems& p) {
    const auto& props = BattlePropsCfgMgr::Instance();
    // The row count doubles as the highest ID allowed. When the ids differ, a gap pushes at least
    // one of them past it: four props with ids 1, 2, 3 and 5 get a message for 5.
    const auto count = static_cast<int32_t>(props.size());
    eachRow(props, [&](std::size_t row, const BattlePropsCfg& prop) {
        checkTextId(p, "BattlePropsCfg", row, prop.ID, "Name", prop.Name);
        checkTextId(p, "BattlePropsCfg", row, prop.ID, "Desc", prop.Desc);
        if (prop.ID < 1 || prop.ID > count) {
            p.at("BattlePropsCfg", row, prop.ID, "ID",
                 "prop ids must run from 1 to the number of props (" + std::to_string(count) + ")");
        } else if (prop.ID > kDefaultMagicCount) {
            // Reached only by ids that fit the table's own size, so a prop gets one message about
            // its ID, not two. Adding a prop beyond this number means raising kDefaultMagicCount
            // as well.
            p.at("BattlePropsCfg", row, prop.ID, "ID",
                 "a new save holds levels for props 1 to " + std::to_string(kDefaultMagicCount) + " only");
        }
        if (prop.PrefabName.empty()) p.at("BattlePropsCfg", row, prop.ID, "PrefabName", "is empty");
        // Level n reads element n - 1, so the top level needs exactly kMaxPropLv elements; extra
        // ones do no harm to this test.
        if (prop.Params.size() < static_cast<std::size_t>(kMaxPropLv)) {
            p.at("BattlePropsCfg", row, prop.ID, "Params",
                 "needs an element for each level 1 to " + std::to_string(kMaxPropLv) + ", has " +
                     std::to_string(prop.Params.size()));
        }
        // Element n is the price from level n to n + 1 and element 0 is a filler. For a top level
        // of 5 the last price is element 4, which takes 5 elements: the same size as Params, but
        // for another reason.
        if (prop.UnlockCosts.size() < static_cast<std::size_t>(kMaxPropLv)) {
            p.at("BattlePropsCfg", row, prop.ID, "UnlockCosts",
                 "needs elements 1 to " + std::to_string(kMaxPropLv - 1) +
                     " (the prices from each level to the next), has " +
                     std::to_string(prop.UnlockCosts.size()) + " elements");
        }
    });
}

void checkCommonTexts(Problems& p) {
    // The ids come from the code, not from another table, so a missing one is a problem of the
    // whole table and has no row to name.
    for (const int id : kCommonTextIds) {
        if (!LanguageCommonCfgMgr::Instance().GetDataByID(id)) {
            p.table("LanguageCommonCfg", "ID",
                    "no row with ID " + std::to_string(id) + ", a text the screens show");
        }
    }
}

// Of two rows with the same ID and Lv only the first is ever found.
template <typename Manager>
void checkListDuplicates(Problems& p, const Manager& manager) {
    using Record = typename Manager::Record;
    // Maps each ID and Lv pair to the row where it first appeared.
    std::map<std::pair<int32_t, int32_t>, std::size_t> first;
    eachRow(manager, [&](std::size_t row, const Record& record) {
        // emplace leaves a present entry alone, so the first row stays the reference: if rows 2, 5
        // and 8 share a pair, rows 5 and 8 are each reported against row 2.
        const auto [it, added] = first.emplace(std::make_pair(record.ID, record.Lv), row);
        if (!added) {
            p.at(Record::TableName, row, record.ID, "Lv",
                 "the same ID and Lv as row " + std::to_string(it->second) + "; this row is never found");
        }
    });
}

// Battle levels run 1, 2, ... without gaps, each needing some experience: a gap or a level that
// needs none would stop the level bar or make one gem count up without end.
void checkBattleLevels(Problems& p) {
    const auto& levels = BattleLvCfgMgr::Instance();
    // An empty table gives eachRow nothing to visit, so it would otherwise pass without a message.
    if (levels.size() == 0) p.table("BattleLvCfg", "ID", "no rows; a battle needs at least level 1");
    eachRow(levels, [&](std::size_t row, const BattleLvCfg& level) {
        // Compares the ID with the row's place, which catches gaps, repeats and wrong order in one
        // test. One missing level shifts all rows after it: ids 1, 3, 4 report rows 2 and 3.
        if (level.ID != static_cast<int32_t>(row))
            p.at("BattleLvCfg", row, level.ID, "ID",
                 "levels must run 1, 2, 3, ... in order; row " + std::to_string(row) + " must be level " +
                     std::to_string(row));
        // Tested apart from the ID, so a misplaced level can also be reported for its experience.
        if (level.NeedExp <= 0)
            p.at("BattleLvCfg", row, level.ID, "NeedExp",
                 "must be 1 or more (found " + std::to_string(level.NeedExp) + ")");
    });
}

// Every chapter has its rules; each value in the range the battle can use (an elite every few
// seconds or never at all, an extra and a boss phase the game knows, rates that are chances).
void checkChapterRules(Problems& p) {
    const auto& rules = ChapterRuleCfgMgr::Instance();
    for (int lv = 1; lv <= kMaxGameLv; ++lv) {
        // Needed besides the row checks below, which see only the rows that exist.
        if (!rules.GetDataByID(lv))
            p.table("ChapterRuleCfg", "ID",
                    "no row with ID " + std::to_string(lv) + "; every chapter needs its rules");
    }
    const auto fmt = [](float v) { return floatText(v); };
    eachRow(rules, [&](std::size_t row, const ChapterRuleCfg& r) {
        // Fixes the table, row and ID for this record, so each test below names only its field and
        // what is wrong.
        const auto bad = [&](const char* field, const std::string& what) {
            p.at("ChapterRuleCfg", row, r.ID, field, what);
        };
        // Written as "not above 0" because comparisons with NaN are false: a NaN is reported here,
        // while "at or below 0" would let it pass. The float tests below keep the same form.
        if (!(r.EliteEvery > 0.f))
            bad("EliteEvery", "must be above 0 seconds (found " + fmt(r.EliteEvery) + ")");
        // Each pair carries the field's name with its value, so one test serves all three and the
        // message still names the right field.
        for (const auto& [field, v] :
             {std::pair{"EliteHpMul", r.EliteHpMul}, std::pair{"EliteDamageMul", r.EliteDamageMul},
              std::pair{"EliteScale", r.EliteScale}})
            if (!(v > 0.f)) bad(field, "must be above 0 (found " + fmt(v) + ")");
        if (r.EliteExtra != 1 && r.EliteExtra != 2)
            bad("EliteExtra", "must be 1 (dash) or 2 (shield) (found " + std::to_string(r.EliteExtra) + ")");
        // Both ends are allowed: 0 and 1 pass, 1.01 and NaN do not.
        for (const auto& [field, v] : {std::pair{"ElitePowerUpRate", r.ElitePowerUpRate},
                                       std::pair{"ChestPowerUpRate", r.ChestPowerUpRate}})
            if (!(v >= 0.f && v <= 1.f)) bad(field, "a chance from 0 to 1 (found " + fmt(v) + ")");
        // These are whole numbers, so a plain comparison is enough; 0 is valid.
        for (const auto& [field, v] : {std::pair{"Rerolls", r.Rerolls}, std::pair{"Skips", r.Skips},
                                       std::pair{"SkipCoins", r.SkipCoins}})
            if (v < 0) bad(field, "must be 0 or more (found " + std::to_string(v) + ")");
        if (r.BossPhase != 1 && r.BossPhase != 2)
            bad("BossPhase",
                "must be 1 (a ring of its kind) or 2 (enraged) (found " + std::to_string(r.BossPhase) + ")");
        // Required whichever BossPhase the row has, so a chapter with phase 2 still needs a ring
        // of at least 1.
        if (r.BossRing < 1) bad("BossRing", "must be 1 or more (found " + std::to_string(r.BossRing) + ")");
        if (!(r.BossLonelySeconds > 0.f))
            bad("BossLonelySeconds", "must be above 0 seconds (found " + fmt(r.BossLonelySeconds) + ")");
    });
}

// Endless rounds run 1, 2, ... with waves that exist and multipliers above 0; at least one round.
void checkEndless(Problems& p) {
    const auto& rounds = EndlessCfgMgr::Instance();
    if (rounds.size() == 0) p.table("EndlessCfg", "ID", "no rows; endless mode needs at least round 1");
    eachRow(rounds, [&](std::size_t row, const EndlessCfg& r) {
        // The same rule as for battle levels: row n must hold round n, so ids 1, 2, 4 report row
        // 3.
        if (r.ID != static_cast<int32_t>(row))
            p.at("EndlessCfg", row, r.ID, "ID",
                 "rounds must run 1, 2, 3, ... in order; row " + std::to_string(row) + " must be round " +
                     std::to_string(row));
        if (r.WaveConfig.empty()) p.at("EndlessCfg", row, r.ID, "WaveConfig", "the round has no waves");
        // Each element is tested by itself, so an unknown wave listed twice in a round is reported
        // twice. An empty list skips the loop and has its own message above.
        for (int32_t wave : r.WaveConfig)
            if (!WaveConfigCfgMgr::Instance().GetDataByID(wave))
                p.at("EndlessCfg", row, r.ID, "WaveConfig",
                     "wave " + std::to_string(wave) + " is not a WaveConfigCfg ID");
        // The two multipliers are tested apart, so a round with both wrong gets a message for
        // each. NaN fails the negated test too.
        if (!(r.EnemyHpAdd > 0.f))
            p.at("EndlessCfg", row, r.ID, "EnemyHpAdd",
                 "must be above 0 (found " + floatText(r.EnemyHpAdd) + ")");
        if (!(r.EnemyDamageAdd > 0.f))
            p.at("EndlessCfg", row, r.ID, "EnemyDamageAdd",
                 "must be above 0 (found " + floatText(r.EnemyDamageAdd) + ")");
    });
}

// Every chapter has its look; the scenery is a set the game builds, every colour three values
// from 0 to 1, and the fog begins before it ends.
void checkChapterLooks(Problems& p) {
    const auto& looks = ChapterLookCfgMgr::Instance();
    for (int lv = 1; lv <= kMaxGameLv; ++lv) {
        // Extra looks above kMaxGameLv raise no message here, but the row checks below still apply
        // to them.
        if (!looks.GetDataByID(lv))
            p.table("ChapterLookCfg", "ID",
                    "no row with ID " + std::to_string(lv) + "; every chapter needs its look");
    }
    eachRow(looks, [&](std::size_t row, const ChapterLookCfg& l) {
        const auto bad = [&](const char* field, const std::string& what) {
            p.at("ChapterLookCfg", row, l.ID, field, what);
        };
        bool known = false;
        // Filled in the same loop that searches, so the message lists the very names that were
        // compared and follows kSceneries when a set is added.
        std::string sets;
        for (const char* name : ChapterLookCfg::kSceneries) {
            // The match is exact, including case: "forest" is known, "Forest" is not.
            known = known || l.Scenery == name;
            sets += (sets.empty() ? "" : ", ") + std::string(name);
        }
        if (!known) bad("Scenery", "must be one of " + sets + " (found \"" + l.Scenery + "\")");
        // The pairs hold pointers so that the colour lists are not copied for the check.
        for (const auto& [field, c] : {std::pair{"Ground", &l.Ground}, std::pair{"GroundEdge", &l.GroundEdge},
                                       std::pair{"Sky", &l.Sky}, std::pair{"Light", &l.Light},
                                       std::pair{"Ambient", &l.Ambient}, std::pair{"Accent", &l.Accent}}) {
            // Starts from the length and then folds in each value, so one flag covers both rules.
            // The list 0.2;1.5;0 fails on its second value, and the message then says 3 values:
            // the length is right and the range is not.
            bool inRange = c->size() == 3;
            for (float v : *c) inRange = inRange && v >= 0.f && v <= 1.f;
            if (!inRange)
                bad(field, "must be three values from 0 to 1, red;green;blue (found " +
                               std::to_string(c->size()) + " values)");
        }
        if (!(l.FogStart >= 0.f)) bad("FogStart", "must be 0 or more (found " + floatText(l.FogStart) + ")");
        // Equal distances fail as well, since the fog needs some depth to build up in. A NaN
        // FogStart fails this test and the one above, giving two messages.
        if (!(l.FogEnd > l.FogStart))
            bad("FogEnd", "must be above FogStart (found " + floatText(l.FogEnd) + " and " +
                              floatText(l.FogStart) + ")");
    });
}

// Every chapter says what it pays; a win pays something, the shares are percentages, and a
// replay pays less than a first win (so that the way forward pays best).
void checkPayouts(Problems& p) {
    const auto& payouts = PayoutCfgMgr::Instance();
    for (int lv = 1; lv <= kMaxGameLv; ++lv) {
        if (!payouts.GetDataByID(lv))
            p.table("PayoutCfg", "ID",
                    "no row with ID " + std::to_string(lv) + "; every chapter needs its payout");
    }
    // The limits are tested row by row and do not depend on other chapters; nothing here compares
    // one chapter's pay with the next.
    eachRow(payouts, [&](std::size_t row, const PayoutCfg& r) {
        const auto bad = [&](const char* field, const std::string& what) {
            p.at("PayoutCfg", row, r.ID, field, what);
        };
        if (r.WinCoins < 1)
            bad("WinCoins", "a win must pay 1 or more (found " + std::to_string(r.WinCoins) + ")");
        // The top is 99, not 100, because 100 % would make a replay worth the same as a first win.
        // 0 is allowed and means a replay pays nothing extra.
        if (r.ReplayPercent < 0 || r.ReplayPercent > 99)
            bad("ReplayPercent",
                "a replay pays 0 to 99 % of a first play (found " + std::to_string(r.ReplayPercent) + ")");
        // Here 100 is allowed, because the share is further scaled by the progress reached.
        if (r.LossPercent < 0 || r.LossPercent > 100)
            bad("LossPercent", "a percentage from 0 to 100 (found " + std::to_string(r.LossPercent) + ")");
    });
}

}  // namespace

// An empty result means no check found a problem. A new check has to be added to this list to run,
// and its place decides where its messages appear.
std::vector<std::string> checkTables() {
    Problems p;
    checkSkills(p);
    checkListDuplicates(p, AttriSkillUpdateCfgMgr::Instance());
    checkProps(p);
    checkEnemies(p);
    checkCommonTexts(p);
    checkLevelsAndWaves(p);
    checkRoles(p);
    checkListDuplicates(p, PlayerUpdateCfgMgr::Instance());
    checkListDuplicates(p, SpecialSkillUpdateCfgMgr::Instance());
    checkBattleLevels(p);
    checkChapterRules(p);
    checkEndless(p);
    checkChapterLooks(p);
    checkPayouts(p);
    return p.take();
}

std::string floatText(float value) {
    // Infinity and NaN have no plain decimal form, so both become the word null.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Gives the shortest text that reads back as the same float, so 0.1f shows as 0.1 and not as
    // 0.100000001. No terminating zero is written, so the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // The browser build's library has no floating-point to_chars: the shortest %g that reads
    // back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        // For 0.25f one digit gives 0.2, which reads back as another float; two digits give 0.25
        // and the loop stops.
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        // Nine significant digits are enough to tell any two floats apart, so the last round
        // matches if no shorter one did.
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return std::string(buffer);
#endif
}

namespace {

// Shows the first problem and counts the others: three problems end in "(and 2 more)". The "?"
// stands in for an empty list, where front() would be undefined.
std::string checkMessage(const std::vector<std::string>& problems) {
    std::string m =
        "the tables are inconsistent: " + (problems.empty() ? std::string("?") : problems.front());
    if (problems.size() > 1) m += " (and " + std::to_string(problems.size() - 1) + " more)";
    return m;
}

}  // namespace

// The message is built in the base class before the list is moved into the member; the full list
// stays available there, though what() quotes only its first entry.
ConfigCheckError::ConfigCheckError(std::vector<std::string> problems)
    : std::runtime_error(checkMessage(problems)), problems_(std::move(problems)) {}

}  // namespace data
