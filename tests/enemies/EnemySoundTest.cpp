// The enemies' sounds under a horde: a hundred deaths in one frame play as a few voices, and
// the hits that do not kill have a cap of their own.
#include "enemies/EnemyFixture.h"

#include <vector>

#include "core/SoundConst.h"
#include "platform/audio/Audio.h"

namespace enemytest {
namespace {

using game::SkillEffectType;
using game::SoundConst;
using platform::Audio;

class EnemySoundTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Audio::install();
        Audio::open(false);
    }
    void TearDown() override {
        Audio::close();
        EnemyTest::TearDown();
    }
};

TEST_F(EnemySoundTest, AHundredDeathsInOneFramePlayAsAFewVoices) {
    loadEnemyRows({EnemyRow{.id = 1, .hp = 10.f}});
    std::vector<game::Enemy1*> horde;
    for (int i = 0; i < 100; ++i)
        horde.push_back(
            &spawn(Vec3{static_cast<float>(i % 10) * 2.f, 0.f, 10.f + static_cast<float>(i / 10)}));
    frame();
    Audio::resetCounts();
    for (game::Enemy1* e : horde) e->beAttacked(10.f, SkillEffectType::Empty);
    EXPECT_EQ(battle.deaths.size(), 100u);
    EXPECT_EQ(Audio::counts(SoundConst::EnemyDie).started, Audio::kVoicesPerWindow);
    EXPECT_EQ(Audio::counts(SoundConst::EnemyDie).capped, 100 - Audio::kVoicesPerWindow);
    // A killing blow is a death, not a hit as well.
    EXPECT_EQ(Audio::counts(SoundConst::EnemyHit).started, 0);
}

TEST_F(EnemySoundTest, HitsThatDoNotKillAreHeardUnderTheirOwnCap) {
    loadEnemyRows({EnemyRow{.id = 1, .hp = 100.f}});
    std::vector<game::Enemy1*> horde;
    for (int i = 0; i < 20; ++i) horde.push_back(&spawn(Vec3{static_cast<float>(i) * 2.f, 0.f, 10.f}));
    frame();
    Audio::resetCounts();
    for (game::Enemy1* e : horde) e->beAttacked(1.f, SkillEffectType::Empty);
    EXPECT_EQ(Audio::counts(SoundConst::EnemyHit).started, Audio::kVoicesPerWindow);
    EXPECT_EQ(Audio::counts(SoundConst::EnemyHit).capped, 20 - Audio::kVoicesPerWindow);
    // A little later the next hits are heard again.
    runFor(Audio::kCapWindowSeconds + 0.02f);
    horde[0]->beAttacked(1.f, SkillEffectType::Empty);
    EXPECT_EQ(Audio::counts(SoundConst::EnemyHit).started, Audio::kVoicesPerWindow + 1);
}

}  // namespace
}  // namespace enemytest
