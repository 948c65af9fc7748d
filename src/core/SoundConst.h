/*
 * Gives each sound and music loop a compile-time name, and gathers the names in one array so that
 * code can walk the whole set.
 */
#pragma once
// The names of the game's sounds and music loops: the files "Sounds/<name>.wav", rendered by
// the build from design/sounds/<name>.sfx.
#include <array>
#include <string_view>

namespace game {

// The views point at string literals, which live as long as the program, so they can be kept or
// passed on without copying the text.
struct SoundConst {
    // The text ties a constant to its file, so changing it means renaming the .sfx source as well;
    // renaming the constant alone leaves the files untouched.
    static constexpr std::string_view Shot = "shot";
    static constexpr std::string_view EnemyHit = "enemy_hit";
    static constexpr std::string_view EnemyDie = "enemy_die";
    static constexpr std::string_view HeroHurt = "hero_hurt";
    static constexpr std::string_view HeroDie = "hero_die";
    static constexpr std::string_view Gem = "gem";
    static constexpr std::string_view Coin = "coin";
    static constexpr std::string_view Prop = "prop";
    static constexpr std::string_view BombTick = "bomb_tick";
    static constexpr std::string_view BombBlast = "bomb_blast";
    static constexpr std::string_view BomberFuse = "bomber_fuse";
    static constexpr std::string_view EnemyShot = "enemy_shot";
    static constexpr std::string_view ChargerWindup = "charger_windup";
    static constexpr std::string_view JumperLand = "jumper_land";
    static constexpr std::string_view LevelUp = "level_up";
    static constexpr std::string_view BossWarning = "boss_warning";
    static constexpr std::string_view Victory = "victory";
    static constexpr std::string_view Defeat = "defeat";
    static constexpr std::string_view UiTap = "ui_tap";
    static constexpr std::string_view Purchase = "purchase";

    static constexpr std::string_view MusicHome = "music_home";
    static constexpr std::string_view MusicBattle = "music_battle";
    static constexpr std::string_view MusicBoss = "music_boss";

    // A new name must be added here too, and the size raised: 20 effects and 3 music loops make
    // 23. Too many entries fail to compile, but a size larger than the list compiles and leaves
    // empty names at the end.
    static constexpr std::array<std::string_view, 23> All{
        Shot,     EnemyHit,  EnemyDie,   HeroHurt,  HeroDie,       Gem,         Coin,     Prop,
        BombTick, BombBlast, BomberFuse, EnemyShot, ChargerWindup, JumperLand,  LevelUp,  BossWarning,
        Victory,  Defeat,    UiTap,      Purchase,  MusicHome,     MusicBattle, MusicBoss};
};

}  // namespace game
