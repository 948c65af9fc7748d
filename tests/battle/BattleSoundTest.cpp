// The battle's sounds and the settings it honours, in the "BattleScene" as the game builds it:
// a volley is heard on SDL's file-writing device and volume 0 writes silence; the music follows
// the battle; damage numbers can be switched off; the hero's hurt shakes the camera only when
// the player allows it; the enemies' warning attacks are heard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "battle/BattleMusic.h"
#include "battle/EnemyCreateController.h"
#include "battle/GameController.h"
#include "content/Content.h"
#include "content/GameLayers.h"
#include "content/battle/BattleContent.h"
#include "content/enemies/AttackArena.h"
#include "content/enemies/ShooterContent.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/PlayerData.h"
#include "core/SoundConst.h"
#include "data/ConfigManager.h"
#include "data/ConfigRecords.h"
#include "enemies/EnemyBase.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/EngineFixture.h"
#include "platform/files/Files.h"
#include "platform/log/Singletons.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldText.h"
#include "player/PlayerBase.h"
#include "screen/GameSettings.h"
#include "support/GameControllerAccess.h"
#include "tablegen/TableBuild.h"
#include "ui/GameUIController.h"
#include "ui/UIBattleStatus.h"

namespace {

using game::GameController;
using game::GameSettings;
using game::SoundConst;
using platform::Audio;

// Each test starts on an empty data folder of its own, named after the process id so that test
// processes running at once do not share it. SetUp prepares tables, player data, settings and
// engine parts but loads no scene: a test opens the audio first and then loads the scene it needs.
class BattleSoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("battle-sound-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        // Chosen before the player data and the settings are loaded below, so that both come from
        // the empty folder.
        platform::Files::setDataDir(dir_);
        const tablegen::BuildResult built = tablegen::buildTables(GAME_SOURCE_DIR "/design/tables");
        // A failure here leaves SetUp at once. gtest then skips the test body but still runs
        // TearDown, so the clean-up there has to work on a setup that is only half done.
        ASSERT_TRUE(built.errors.empty()) << built.errors.front();
        data::ConfigManager::LoadConfigBytes(built.bytes);
        game::PlayerData::Instance().InitData();
        GameSettings::Instance().load();
        platform::Physics::install();
        content::GameLayers::define();
        platform::NavMesh::install();
        platform::Animator::install();
        Audio::install();
        platform::Random::seed(5);
        content::registerAll();
    }
    void TearDown() override {
        // The device is closed while its environment variables still stand. They are removed
        // afterwards so that the next test to open a device does not write into this one's file.
        Audio::close();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        EngineTest::TearDown();
        platform::Singletons::resetAll();  // the store closes before its folder goes
        // The default settings applied again to the sound and the screen, for whatever runs next.
        GameSettings::Instance().apply();
        std::filesystem::remove_all(dir_);
    }
    // Builds the scene at once but runs no frame. The battle itself starts in the first frame, so
    // callers run frames before they look at music or enemies.
    void startBattle() { platform::Scenes::loadNow(content::kBattleSceneName); }
    // Runs until the hero's first volley (at most 30 s of game time).
    static bool untilTheFirstShot() {
        // 30 * 60 steps of 1/60 s make the 30 s. The count is read before each step, so a shot
        // already counted at the call returns true without running a frame.
        for (int i = 0; i < 30 * 60; ++i) {
            if (Audio::counts(SoundConst::Shot).started > 0) return true;
            platform::Engine::runFrame(1.f / 60.f);
        }
        return false;
    }
    std::filesystem::path dir_;
};

// SDL's "disk" driver writes to a file the samples it would otherwise play. Each case plays the
// same seeded battle up to the first shot, closes the device and searches the file for its loudest
// sample; only the sound volume differs between the two.
TEST_F(BattleSoundTest, AVolleyIsHeardAndTheSameMomentAtVolumeZeroIsSilent) {
    const std::filesystem::path file = dir_ / "device.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    struct Case {
        int soundVolume;
        bool heard;
    } cases[] = {{100, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundVolume);
        // SetUp removed the folder, and the disk driver creates a file but no folders. The old
        // file goes so that the silent case cannot read samples left by the loud one.
        std::filesystem::create_directories(dir_);
        std::filesystem::remove(file);
        // SDL chooses its driver from the environment when audio starts, so both variables have to
        // be set before this call.
        ASSERT_TRUE(Audio::open(true));
        GameSettings::Instance().setSoundVolume(c.soundVolume);
        // Music is off in both cases, so a peak in the file can only come from the sounds.
        GameSettings::Instance().setMusicVolume(0);
        // Seeded again for each case: the first battle has used up random numbers, and the second
        // must start from the same place to reach the same moment.
        platform::Random::seed(5);
        startBattle();
        ASSERT_TRUE(untilTheFirstShot());
        // A real wait, not game time: the frames above run as fast as they can, while the device
        // takes its samples by the clock and needs a moment to write the shot out.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Closed before the file is read, so that all samples are in it.
        Audio::close();

        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // More than 2000 samples of two bytes. Without this check an empty file would pass as
        // silence.
        ASSERT_GT(bytes.size(), 4000u);
        double sum = 0.0;
        int peak = 0;
        // Two bytes make one signed 16-bit sample, low byte first: 0x18, 0xFC join to 0xFC18,
        // which is -1000 and counts as a peak of 1000. The casts to uint8_t keep a negative char
        // from spreading its sign over the high byte. An odd last byte is left out.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const int v =
                static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint16_t>(static_cast<uint8_t>(bytes[i + 1])) << 8);
            peak = std::max(peak, std::abs(v));
            // Summed as double because two squares of full-scale samples (2 * 32768 * 32768)
            // already exceed an int.
            sum += static_cast<double>(v) * v;
        }
        if (c.heard) {
            // About 6 % of full scale (32767), so faint noise does not pass for a shot.
            EXPECT_GT(peak, 2000);
            EXPECT_GT(sum, 0.0);
        } else {
            EXPECT_EQ(peak, 0);
        }
    }
}

TEST_F(BattleSoundTest, TheBattleLoopPlaysWhileTheBattleRunsAndTheBossLoopWhileABossLives) {
    Audio::open(false);
    startBattle();
    frames(2);
    EXPECT_EQ(Audio::music(), SoundConst::MusicBattle);
    GameController* gc = GameController::Instance;
    ASSERT_NE(gc, nullptr);
    ASSERT_FALSE(gc->enemyScripts().empty());
    // The first enemy stands in for a boss.
    data::EnemyConfigCfg boss = *game::GameControllerTestAccess::enemyScripts(*gc)[0]->enemyCfg;
    // The flag goes on a copy, so the record the enemy pointed to until now keeps its own value.
    boss.IsBoss = true;
    game::GameControllerTestAccess::enemyScripts(*gc)[0]->enemyCfg = &boss;
    frames(1);
    EXPECT_EQ(Audio::music(), SoundConst::MusicBoss);
    // Far more damage than the enemy has hit points, so one hit kills. The music is chosen during
    // a frame, hence the frame before each check.
    game::GameControllerTestAccess::enemyScripts(*gc)[0]->beAttacked(1e9f, game::SkillEffectType::Empty);
    frames(1);
    EXPECT_EQ(Audio::music(), SoundConst::MusicBattle);
}

// A boss brought as the spawner brings one (into the live list, then configured) turns the music
// and the HUD's bar at the next frame; its kill turns both back at the next; from the pool it
// comes back a boss, its bar full again.
TEST_F(BattleSoundTest, ABossFromTheSpawnerTurnsTheMusicAndTheBarAndItsKillTurnsThemBack) {
    Audio::open(false);
    startBattle();
    frames(2);
    GameController* gc = GameController::Instance;
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(gc->uiController, nullptr);
    const game::UIBattleStatus* bar = gc->uiController->battleStatus;
    ASSERT_NE(bar, nullptr);
    // Takes the enemy from the pool if one waits there, otherwise builds it from its template. A
    // new object gets the same name the pool is asked for. Null means no object or no enemy
    // component, which the caller asserts against.
    auto bring = [gc]() -> game::EnemyBase* {
        platform::SceneObject* obj = game::GameObjectPool::Instance().GetObj("Enemy101");
        if (!obj) {
            obj = platform::Templates::instantiate("Prefabs/Enemy/Enemy101");
            if (!obj) return nullptr;
            obj->setName("Enemy101");
        }
        auto* e = obj->getComponent<game::EnemyBase>();
        if (!e) return nullptr;
        gc->addEnemy(e);
        obj->transform().setPosition(gc->playerScript->transform().position() +
                                     platform::Vec3{6.f, 0.f, 0.f});
        obj->transform().setParent(gc->enemyGroup, true);
        e->initCfg(101, gc->enemyCreateController->nowLvEnemyHpAdd,
                   gc->enemyCreateController->nowLvEnemyDamageAdd);
        return e;
    };
    // The second round uses the boss killed in the first, so an empty bar or a dead state left
    // over from that kill would show up here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "a new boss" : "the same boss back from the pool");
        EXPECT_EQ(Audio::music(), SoundConst::MusicBattle);
        EXPECT_EQ(bar->shownBoss(), nullptr);
        game::EnemyBase* boss = bring();
        ASSERT_NE(boss, nullptr);
        frames(1);
        EXPECT_EQ(Audio::music(), SoundConst::MusicBoss);
        EXPECT_EQ(bar->shownBoss(), boss);
        EXPECT_NEAR(bar->bossFill->size().x, bar->bossFillWidth, 0.5f) << "a fresh boss's bar is full";
        // The boss is unhurt at this point, so half of its present hit points is also half of its
        // full ones.
        boss->beAttacked(boss->nowHp * 0.5f, game::SkillEffectType::Empty);
        frames(1);
        EXPECT_NEAR(bar->bossFill->size().x, bar->bossFillWidth * 0.5f, 0.5f)
            << "half its hit points, half a bar";
        boss->beAttacked(1e9f, game::SkillEffectType::Empty);
        frames(1);
        EXPECT_EQ(Audio::music(), SoundConst::MusicBattle);
        EXPECT_EQ(bar->shownBoss(), nullptr);
    }
}

TEST_F(BattleSoundTest, DamageNumbersCanBeSwitchedOffWhileCoinsStillShow) {
    Audio::open(false);
    startBattle();
    frames(1);
    // No frame runs between sending and counting in this test, so the text has to appear inside
    // SendEvent itself.
    auto send = [](game::FlyTextType type) {
        game::ShowDamageTextData data(platform::Vec3{0.f}, "12", type);
        game::EventManager::Instance().SendEvent(nullptr, game::EventConst::ShowDamageText, data);
    };
    // Counts only texts that can be seen: inactive or empty ones are left out.
    auto shown = [] {
        int n = 0;
        for (platform::WorldText* t : platform::WorldText::live())
            if (t->object().activeInHierarchy() && !t->text().empty()) ++n;
        return n;
    };
    // Counts are compared with this one, since the battle may already show texts of its own. The
    // first number stays up to the end because no frame passes: one more after the damage, still
    // one with numbers off, two with the coin.
    const int before = shown();
    send(game::FlyTextType::DamageText);
    EXPECT_EQ(shown(), before + 1);
    GameSettings::Instance().setDamageNumbers(false);
    send(game::FlyTextType::DamageText);
    send(game::FlyTextType::HurtText);
    EXPECT_EQ(shown(), before + 1);
    send(game::FlyTextType::GetCoin);
    EXPECT_EQ(shown(), before + 2);
}

TEST_F(BattleSoundTest, TheHerosHurtShakesTheCameraBrieflyAndOnlyWhenAllowed) {
    Audio::open(false);
    startBattle();
    frames(2);
    GameController* gc = GameController::Instance;
    ASSERT_NE(gc, nullptr);
    game::PlayerBase* hero = gc->playerScript;
    ASSERT_NE(hero, nullptr);
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        GameSettings::Instance().setScreenShake(allowed);
        runFor(1.f);
        // The hurt sound must count one more in both cases. It proves that the hit landed, so a
        // shake of zero comes from the setting and not from a missed hit.
        const int hurts = Audio::counts(SoundConst::HeroHurt).started;
        hero->beAttacked(1.f, game::SkillEffectType::Empty);
        EXPECT_EQ(Audio::counts(SoundConst::HeroHurt).started, hurts + 1);
        if (!allowed) {
            EXPECT_EQ(platform::FollowCamera::shakeNow(), 0.f);
            continue;
        }
        EXPECT_GT(platform::FollowCamera::shakeNow(), 0.f);
        EXPECT_LE(platform::FollowCamera::shakeNow(), platform::FollowCamera::kMaxShake);
        // Slightly longer than the longest shake, so that the frame steps end past it and not just
        // before.
        runFor(platform::FollowCamera::kMaxShakeSeconds + 0.05f);
        EXPECT_EQ(platform::FollowCamera::shakeNow(), 0.f);
    }
}

// The attacks a player should hear coming, as the showcase scenes drive them: the bomber's
// fuse and blast, the shooters' shots, the charger's wind-up and the jumper's landing.
TEST_F(BattleSoundTest, EveryAttackThatGivesWarningIsHeard) {
    Audio::open(false);
    struct Case {
        const char* scene;
        std::vector<std::string_view> sounds;
    } cases[] = {
        {content::kAttackShowcaseScene,
         {SoundConst::BomberFuse, SoundConst::BombBlast, SoundConst::EnemyShot}},
        {content::kAttackArenaScene, {SoundConst::ChargerWindup, SoundConst::JumperLand}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Cleared for each scene, so that a sound played in the first cannot satisfy the second.
        Audio::resetCounts();
        platform::Scenes::loadNow(c.scene);
        runFor(20.f);
        for (std::string_view sound : c.sounds) EXPECT_GT(Audio::counts(sound).started, 0) << sound;
    }
}

}  // namespace
