// The table of the save's keys against the save as players have it on their devices: a file
// written in the stored form loads unchanged into every owner, and every key an owner writes has
// its row, with the store type its encoding gives.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "core/BattleCheckpoint.h"
#include "core/Campaign.h"
#include "core/EndlessRecord.h"

#include <map>
#include <set>
#include <string>
#include <variant>

#include "core/BattleSettings.h"
#include "core/EndlessRecord.h"
#include "core/PlayerData.h"
#include "core/SaveFixture.h"
#include "core/SaveKeys.h"
#include "screen/GameSettings.h"
#include "ui/home/LanguageSetting.h"

using namespace game;

namespace {

using Stored = std::variant<int, std::string>;

// A save as the game has been writing it, key by key, in the file's own table.
const std::map<std::string, Stored> kSaveOnDevice = {
    {"CreateTime", std::string("638000000000000000")},
    {"RoleId", 1},
    {"RoleInfo", std::string("1,2")},
    {"MagicInfo", std::string("1,2;2,1;3,3;4,1;5,1")},
    {"CoinCount", 250},
    {"GameLv", 4},
    {"HasAgreeYSXY", 1},
    {"AllowVibrate", -1},
    {"Is20221010ver", 1},
    {"MusicVolume", 40},
    {"SoundVolume", 55},
    {"ScreenShake", -1},
    {"DamageNumbers", -1},
    {"ReducedFlashing", 1},
    {"TextSize", 125},
    {"ChooseUpgrade", -1},
    {"Language", std::string("en")},
    {"EndlessOpen", 1},
    {"EndlessBestSeconds", 205},
    {"EndlessBestKills", 131},
};

// Puts the rows into the file through a plain SQLite connection, past the store, so that the test
// does not depend on the store's own writing. The settings table must already exist, as nothing
// here creates it. The return type is void because the ASSERT macros need that.
void writeRaw(const std::filesystem::path& file, const std::map<std::string, Stored>& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    for (const auto& [key, value] : rows) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, ivalue, svalue) VALUES(?, ?, ?)", -1,
                               &st, nullptr),
            SQLITE_OK);
        // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it take its own copy of the
        // text, so the binding does not depend on how long the string lives.
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(st, 2, *i);
            // Just one of the two value columns is filled and the other is NULL: RoleId gets
            // ivalue 1 and no svalue, Language gets svalue "en" and no ivalue.
            sqlite3_bind_null(st, 3);
        } else {
            sqlite3_bind_null(st, 2);
            sqlite3_bind_text(st, 3, std::get<std::string>(value).c_str(), -1, SQLITE_TRANSIENT);
        }
        // An INSERT returns no rows, so a single step ends with SQLITE_DONE. EXPECT instead of
        // ASSERT lets a failed row still reach the finalize below.
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << key;
        sqlite3_finalize(st);
    }
    // Each statement is finalized by now; sqlite3_close refuses to close a connection that still
    // has open ones.
    sqlite3_close(db);
}

// Brings the store's entries into the form of kSaveOnDevice, so that one comparison of maps finds
// a missing, added, changed or retyped key. An entry with neither value becomes an empty text.
std::map<std::string, Stored> readBack(const platform::SettingsStore& store) {
    std::map<std::string, Stored> out;
    for (const auto& e : store.entries()) {
        if (e.intValue)
            out[e.key] = *e.intValue;
        else
            out[e.key] = e.stringValue.value_or("");
    }
    return out;
}

class SaveKeysTest : public SaveTest {};

TEST_F(SaveKeysTest, ASaveInTheStoredFormLoadsUnchangedIntoEveryOwner) {
    const auto file = store().path();
    // The rows must be in the file before InitData and load run, since those calls take the values
    // over into their owners.
    writeRaw(file, kSaveOnDevice);

    PlayerData player(&store());
    player.InitData();
    EXPECT_EQ(player.CreateTime(), 638000000000000000LL);
    EXPECT_EQ(player.RoleId(), 1);
    EXPECT_EQ(writeDictText(player.RoleInfo()), "1,2");
    EXPECT_EQ(writeDictText(player.MagicInfo()), "1,2;2,1;3,3;4,1;5,1");
    EXPECT_EQ(player.CoinCount(), 250);
    EXPECT_EQ(player.GameLv(), 4);
    EXPECT_TRUE(player.HasAgreeYSXY());
    // Flags are stored as 1 and -1, so the -1 under AllowVibrate has to come back as false and not
    // as a nonzero "true".
    EXPECT_FALSE(player.AllowVibrate());
    EXPECT_TRUE(player.Is20221010ver());
    EXPECT_TRUE(player.recoveryNotes().empty());

    GameSettings settings(&store());
    settings.load();
    EXPECT_EQ(settings.musicVolume(), 40);
    EXPECT_EQ(settings.soundVolume(), 55);
    EXPECT_FALSE(settings.screenShake());
    EXPECT_FALSE(settings.damageNumbers());
    EXPECT_TRUE(settings.reducedFlashing());
    EXPECT_EQ(settings.textSize(), 125);

    EXPECT_FALSE(BattleSettings::chooseUpgrades(&store()));
    EXPECT_EQ(LanguageSetting::load(&store()), LanguageEnum::EN);
    EXPECT_TRUE(EndlessRecord::isOpen(&store()));
    EXPECT_EQ(EndlessRecord::bestSeconds(&store()), 205);
    EXPECT_EQ(EndlessRecord::bestKills(&store()), 131);

    // The comparison covers types as well as values: CreateTime must still be a text and CoinCount
    // an int after all owners have read them.
    EXPECT_EQ(readBack(store()), kSaveOnDevice) << "loading rewrites nothing";
}

// Checks the table in both directions: the owners' setters fill the store, then each entry must
// have a row and each row an entry. A row added to SaveKeys::all therefore also needs a call here
// that writes its key.
TEST_F(SaveKeysTest, EveryKeyTheOwnersWriteHasItsRowAndItsStoreType) {
    PlayerData player(&store());
    player.InitData();  // a new save: every value of the player data is written
    player.updateMagicInfo(2, 2);
    GameSettings settings(&store());
    settings.setMusicVolume(10);
    settings.setSoundVolume(20);
    settings.setScreenShake(false);
    settings.setDamageNumbers(true);
    settings.setReducedFlashing(true);
    settings.setTextSize(150);
    settings.setRenderScale(75);
    settings.setFrameRate(30);
    BattleSettings::setChooseUpgrades(false, &store());
    LanguageSetting::save(LanguageEnum::EN, &store());
    EndlessRecord::open(&store());
    EndlessRecord::submit(61.5f, 40, &store());
    BattleCheckpoint checkpoint;
    checkpoint.chapter = 2;
    checkpoint.wave = 3;
    checkpoint.hp = 50.f;
    BattleCheckpoint::save(checkpoint, &store());
    Campaign::submit(1, true, 150.f, 80, &store());
    Campaign::submit(1, false, 20.f, 5, &store());
    data::IntMap kills;
    kills.set(1, 80);
    Campaign::addBattle(true, 150.f, 120, kills, &store());
    Campaign::addSpent(25, &store());
    store().deleteKey("StatBattles");  // hints are open only before the first battle ends
    Campaign::takeHint(Campaign::Hint::Steer, &store());
    // Comes after the deletion above, so that a battle is recorded again before the entries are
    // compared with the table.
    Campaign::addBattle(false, 20.f, 5, {}, &store());

    std::set<std::string_view> written;
    for (const auto& e : store().entries()) {
        SCOPED_TRACE(e.key);
        const SaveKey* row = SaveKeys::find(e.key);
        // ASSERT, because the row is dereferenced in the lines that follow.
        ASSERT_NE(row, nullptr) << "a key without a row in the table";
        // The row's encoding decides between text and int; an owner that writes the other type is
        // caught here.
        EXPECT_EQ(row->storedAsText(), e.stringValue.has_value());
        if (row->encoding == SaveEncoding::Flag) {
            EXPECT_TRUE(e.intValue == 1 || e.intValue == -1);
        }
        // Keeps the name held by the table row, not a view of e.key, because the set is still read
        // after this loop has ended.
        written.insert(row->name);
    }
    std::set<std::string_view> names;
    for (const SaveKey& k : SaveKeys::all) {
        // insert reports false in second when the name is already in the set, which exposes a
        // duplicate row.
        EXPECT_TRUE(names.insert(k.name).second) << "two rows for " << k.name;
        EXPECT_TRUE(written.count(k.name)) << k.name << " has a row but no owner wrote it";
    }
}

}  // namespace
