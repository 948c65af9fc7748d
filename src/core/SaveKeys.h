#pragma once
// Every key of the save, in one table: the text it is stored under, how its value is encoded,
// which class owns (reads and writes) it, and what it means. A new saved value gets its row here
// and nowhere else; its owner names it through this table. The key texts and encodings are those
// of saves already on players' devices: changing one loses that value of every existing save.
//
// Backups: a value the save could not read is copied as it was to "<key>.broken" (then
// "<key>.broken.2", ...) by its owner; those copies are not read back by the game.
#include <array>
#include <string_view>

namespace game {

enum class SaveEncoding {
    Int,          // a whole number, stored as an int
    Flag,         // stored as the int 1 (on) or -1 (off); reads as on exactly when > 0
    DecimalText,  // a 64-bit whole number, stored as text of decimal digits
    LevelMap,     // id -> level, stored as text 'id,lv;id,lv' (core/DictText)
    Text,         // plain text
};

enum class SaveOwner {
    PlayerData,        // core/PlayerData: progress, consent, vibration
    GameSettings,      // screen/GameSettings: sound and display settings
    BattleSettings,    // core/BattleSettings: how a level-up is granted
    LanguageSetting,   // ui/home/LanguageSetting: the interface language
    EndlessRecord,     // core/EndlessRecord: endless mode opened, its best run
    BattleCheckpoint,  // core/BattleCheckpoint: where a battle cut short stood
    Campaign,          // core/Campaign: chapter records, play totals, first-run hints
};

struct SaveKey {
    std::string_view name;
    SaveEncoding encoding;
    SaveOwner owner;
    std::string_view meaning;

    // The store holds ints and strings; these encodings are strings.
    constexpr bool storedAsText() const {
        return encoding == SaveEncoding::DecimalText || encoding == SaveEncoding::LevelMap ||
               encoding == SaveEncoding::Text;
    }
};

struct SaveKeys {
    using E = SaveEncoding;
    using O = SaveOwner;

    // Progress and consent.
    static constexpr SaveKey CreateTime{"CreateTime", E::DecimalText, O::PlayerData,
                                        "when the save was made: 100 ns ticks since 0001-01-01, local time; "
                                        "non-zero marks an existing save"};
    static constexpr SaveKey RoleId{"RoleId", E::Int, O::PlayerData, "the role played (a role table id)"};
    static constexpr SaveKey RoleInfo{"RoleInfo", E::LevelMap, O::PlayerData, "role id -> role level"};
    static constexpr SaveKey MagicInfo{"MagicInfo", E::LevelMap, O::PlayerData,
                                       "prop id -> prop (magic) level"};
    static constexpr SaveKey CoinCount{"CoinCount", E::Int, O::PlayerData, "coins owned, 0 or more"};
    static constexpr SaveKey GameLv{"GameLv", E::Int, O::PlayerData,
                                    "the chapter the next battle plays (a level table id, from 1)"};
    static constexpr SaveKey HasAgreeYSXY{"HasAgreeYSXY", E::Flag, O::PlayerData,
                                          "the privacy agreement was accepted"};
    static constexpr SaveKey AllowVibrate{"AllowVibrate", E::Flag, O::PlayerData, "vibration is on"};
    static constexpr SaveKey Is20221010ver{
        "Is20221010ver", E::Flag, O::PlayerData,
        "the save is of the current format; off or absent starts a new save"};
    // Sound and display.
    static constexpr SaveKey MusicVolume{"MusicVolume", E::Int, O::GameSettings, "music volume, 0 to 100 %"};
    static constexpr SaveKey SoundVolume{"SoundVolume", E::Int, O::GameSettings, "sound volume, 0 to 100 %"};
    static constexpr SaveKey ScreenShake{"ScreenShake", E::Flag, O::GameSettings, "the camera may shake"};
    static constexpr SaveKey DamageNumbers{"DamageNumbers", E::Flag, O::GameSettings,
                                           "damage numbers float over the enemies"};
    static constexpr SaveKey ReducedFlashing{"ReducedFlashing", E::Flag, O::GameSettings,
                                             "bright bursts are dimmed"};
    static constexpr SaveKey TextSize{"TextSize", E::Int, O::GameSettings, "text size, 100, 125 or 150 %"};
    static constexpr SaveKey RenderScale{
        "RenderScale", E::Int, O::GameSettings,
        "the scene's resolution: 0 automatic, or 50, 75 or 100 % of the screen's"};
    static constexpr SaveKey FrameRate{"FrameRate", E::Int, O::GameSettings,
                                       "frames a second aimed at, 30 or 60"};
    // Battle.
    static constexpr SaveKey ChooseUpgrade{
        "ChooseUpgrade", E::Flag, O::BattleSettings,
        "a level-up offers three upgrades (on, the default) or grants one"};
    // Endless mode.
    static constexpr SaveKey EndlessOpen{"EndlessOpen", E::Flag, O::EndlessRecord,
                                         "endless mode is open (the last chapter was won)"};
    static constexpr SaveKey EndlessBestSeconds{"EndlessBestSeconds", E::Int, O::EndlessRecord,
                                                "the longest endless run, whole seconds survived, 0 or more"};
    static constexpr SaveKey EndlessBestKills{"EndlessBestKills", E::Int, O::EndlessRecord,
                                              "the kills of that run, 0 or more"};
    // A battle cut short.
    static constexpr SaveKey BattleCheckpoint{
        "BattleCheckpoint", E::Text, O::BattleCheckpoint,
        "where the battle in progress stood at the start of its latest wave "
        "(core/BattleCheckpoint.h); absent when no battle is in progress"};
    // Chapter records: chapter (a level table id) -> value, 0 or more.
    static constexpr SaveKey ChapterBestSeconds{
        "ChapterBestSeconds", E::LevelMap, O::Campaign,
        "chapter -> its fastest win, whole seconds as the clock shows them"};
    static constexpr SaveKey ChapterMostKills{"ChapterMostKills", E::LevelMap, O::Campaign,
                                              "chapter -> the most kills of one battle of it"};
    static constexpr SaveKey ChapterWins{"ChapterWins", E::LevelMap, O::Campaign,
                                         "chapter -> battles of it won"};
    static constexpr SaveKey ChapterLosses{"ChapterLosses", E::LevelMap, O::Campaign,
                                           "chapter -> battles of it lost"};
    // Play totals (the statistics page).
    static constexpr SaveKey StatBattles{"StatBattles", E::Int, O::Campaign, "battles finished, 0 or more"};
    static constexpr SaveKey StatWins{"StatWins", E::Int, O::Campaign, "battles won, 0 or more"};
    static constexpr SaveKey StatKillsByKind{"StatKillsByKind", E::LevelMap, O::Campaign,
                                             "enemy kind (enemy table id % 100) -> kills"};
    static constexpr SaveKey StatCoinsEarned{"StatCoinsEarned", E::Int, O::Campaign,
                                             "coins paid by battles, 0 or more"};
    static constexpr SaveKey StatCoinsSpent{"StatCoinsSpent", E::Int, O::Campaign,
                                            "coins spent on upgrades, 0 or more"};
    static constexpr SaveKey StatSecondsPlayed{"StatSecondsPlayed", E::Int, O::Campaign,
                                               "seconds of battle played, 0 or more"};
    // First-run hints: bits 0-3 the steering, gem, coin and prop hints shown; bit 8 closed for good.
    static constexpr SaveKey FirstRunHints{"FirstRunHints", E::Int, O::Campaign,
                                           "first-run hints shown (bits 0-3), closed for good (bit 8)"};
    // Language.
    static constexpr SaveKey Language{"Language", E::Text, O::LanguageSetting,
                                      "the interface language from the next start: \"cn\" or \"en\""};

    static constexpr std::array all{
        CreateTime,         RoleId,           RoleInfo,         MagicInfo,
        CoinCount,          GameLv,           HasAgreeYSXY,     AllowVibrate,
        Is20221010ver,      MusicVolume,      SoundVolume,      ScreenShake,
        DamageNumbers,      ReducedFlashing,  TextSize,         ChooseUpgrade,
        Language,           RenderScale,      FrameRate,        EndlessOpen,
        EndlessBestSeconds, EndlessBestKills, BattleCheckpoint, ChapterBestSeconds,
        ChapterMostKills,   ChapterWins,      ChapterLosses,    StatBattles,
        StatWins,           StatKillsByKind,  StatCoinsEarned,  StatCoinsSpent,
        StatSecondsPlayed,  FirstRunHints};

    // The row of a stored key, or null for a key the game does not own (a backup copy, a stray).
    static constexpr const SaveKey* find(std::string_view name) {
        for (const SaveKey& k : all)
            if (k.name == name) return &k;
        return nullptr;
    }
};

}  // namespace game
