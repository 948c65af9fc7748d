// Props, gems and coins inside the battle scene as the game builds it: each prop's strength at
// the saved level, the bomb's ride, countdown and blast, and what a collected gem or coin gives
// the battle controller.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Consts.h"
#include "core/EventManager.h"
#include "core/PlayerData.h"
#include "data/ConfigRecords.h"
#include "pickups/Coin.h"
#include "pickups/Exp.h"
#include "pickups/Props.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/WorldText.h"
#include "support/BattleWorldFixture.h"
#include "support/GameControllerAccess.h"
#include "ui/GameUIController.h"

namespace {

using game::EnemyStates;
using game::FlyTextType;
using platform::Vec3;

struct SeenText {
    void* sender;
    std::string text;
    FlyTextType type;
};

// Records the floating texts sent while it lives (the bus outlives the test).
class TextLog {
public:
    TextLog() { bus().AddEvent(game::EventConst::ShowDamageText, {this, &TextLog::onText}); }
    ~TextLog() { bus().RemoveEvent(game::EventConst::ShowDamageText, {this, &TextLog::onText}); }
    void onText(void* sender, game::GameEventArgs& args) {
        auto& d = static_cast<game::ShowDamageTextData&>(args);
        seen.push_back({sender, d.text, d.type});
        if (onSeen) onSeen(sender);
    }
    int countFrom(void* sender) const {
        int n = 0;
        for (const SeenText& t : seen) n += t.sender == sender;
        return n;
    }
    std::vector<SeenText> ofType(FlyTextType type) const {
        std::vector<SeenText> out;
        for (const SeenText& t : seen)
            if (t.type == type) out.push_back(t);
        return out;
    }
    std::vector<SeenText> seen;
    std::function<void(void*)> onSeen;

private:
    static game::EventManager& bus() { return game::EventManager::Instance(); }
};

class BattlePropsTest : public BattleWorldTest {
protected:
    BattlePropsTest() : BattleWorldTest("battle-props") {}

    void SetUp() override {
        BattleWorldTest::SetUp();
        // Role level 5: 131 hit points and a damage of 13.9, so that a share and a number of
        // points, or a multiplier with and without its 0.01, come out differently.
        save().setRoleInfo({{1, 5}});
        openBattle();
        holdFire();
        ASSERT_FLOAT_EQ(player->getNowMaxHp(), 131.f);
    }

    // Puts prop id down under the character and lets the next physics step touch it.
    game::PropsBase& touch(int id) {
        game::PropsBase& prop = dropProp(id, playerPos());
        frames(2);
        return prop;
    }
    int propsInPlay() const { return gc->gamePropsController->getNowPropsCount(); }
};

TEST_F(BattlePropsTest, HealAndShieldGiveTheirShareOfTheMaximumHitPoints) {
    struct Case {
        int id;  // 1 heal, 4 shield
        int level;
        float share;  // Params[level - 1], percent
        const char* text;
    };
    const Case cases[] = {
        {1, 1, 20.f, "+26"}, {1, 3, 30.f, "+39"}, {1, 5, 40.f, "+52"},
        {4, 1, 20.f, "+26"}, {4, 4, 40.f, "+52"}, {4, 5, 50.f, "+65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "prop " << c.id << " at level " << c.level);
        save().updateMagicInfo(c.id, c.level);
        player->initPlayer();
        player->beAttacked(80.f, game::SkillEffectType::Empty);  // 51 left
        TextLog texts;
        game::PropsBase& prop = touch(c.id);
        const float amount = 131.f * c.share * 0.01f;
        const FlyTextType kind = c.id == 1 ? FlyTextType::AddHp : FlyTextType::AddHudun;
        if (c.id == 1) {
            EXPECT_NEAR(player->nowHp, 51.f + amount, 1e-3f);
            EXPECT_FLOAT_EQ(player->nowHudun, 0.f);
        } else {
            EXPECT_NEAR(player->nowHudun, amount, 1e-3f);
            EXPECT_FLOAT_EQ(player->nowHp, 51.f);
        }
        const auto shown = texts.ofType(kind);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        // Used up: uncounted and back in the pool under its prefab name.
        EXPECT_EQ(propsInPlay(), 0);
        EXPECT_FALSE(prop.object().activeSelf());
        EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(prop.cfg->PrefabName), 1);
    }
}

TEST_F(BattlePropsTest, ImmunityLastsTheSecondsOfItsLevel) {
    const struct {
        int level;
        float seconds;
    } cases[] = {{1, 3.f}, {2, 3.5f}, {5, 6.f}};
    for (const auto& [level, seconds] : cases) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        save().updateMagicInfo(5, level);
        touch(5);
        ASSERT_TRUE(player->isImmune);
        runFor(seconds - 0.1f);
        EXPECT_TRUE(player->isImmune);
        player->beAttacked(30.f, game::SkillEffectType::Empty);
        EXPECT_FLOAT_EQ(player->nowHp, 131.f) << "hits are ignored while immune";
        runFor(0.2f);
        EXPECT_FALSE(player->isImmune);
        EXPECT_FALSE(player->immuneEff->activeSelf());
    }
}

TEST_F(BattlePropsTest, TheMagnetPullsInTheGemsWithinItsRadiusOnly) {
    const struct {
        int level;
        float radius;
    } cases[] = {{1, 8.f}, {5, 18.f}};
    for (const auto& [level, radius] : cases) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        save().updateMagicInfo(2, level);
        auto gemAt = [&](const Vec3& at) {
            platform::SceneObject* o =
                platform::Templates::instantiate(content::kExpPrefabPath, gc->gameObjGroup);
            o->transform().setPosition(at);
            return o->getComponent<game::Exp>();
        };
        game::Exp* inside = gemAt(Vec3{radius - 1.f, 0.f, 0.f});
        game::Exp* insideToo = gemAt(Vec3{0.f, 0.f, -(radius - 1.f)});
        game::Exp* outside = gemAt(Vec3{-(radius + 1.f), 0.f, 0.f});
        frames(1);
        touch(2);
        EXPECT_TRUE(inside->isAutoFly);
        EXPECT_TRUE(insideToo->isAutoFly);
        EXPECT_FALSE(outside->isAutoFly);
        EXPECT_EQ(outside->state, game::ExpStates::CanCollect);
        EXPECT_EQ(propsInPlay(), 0);
        platform::SceneObject::destroy(outside->object());
        runFor(1.5f);  // the two caught ones arrive
    }
}

// The bomb at level 2 (v = 7) with a damage of 13.9 deals 97.3 to every live enemy closer than
// 10 units (in three dimensions) to where it is when it goes off, 1.5 units above the character.
TEST_F(BattlePropsTest, TheBombRidesCountsDownThreeSecondsAndHitsTheLiveEnemiesWithinTen) {
    save().updateMagicInfo(3, 2);
    game::PropsBase& bomb = dropProp(3, playerPos());
    auto* label = static_cast<game::Props_Boom&>(bomb).boomTimerText;
    ASSERT_NE(label, nullptr);
    for (int i = 0; i < 5 && !label->object().activeSelf(); ++i) frames(1);
    ASSERT_TRUE(label->object().activeSelf()) << "touched";
    const float touchedAt = platform::GameTime::time();
    EXPECT_EQ(label->text(), "3");
    EXPECT_EQ(bomb.transform().parent(), &player->transform()) << "it rides on the character";
    EXPECT_LT(glm::length(bomb.transform().position() - (playerPos() + Vec3{0.f, 1.5f, 0.f})), 1e-4f);

    // The character walks on; the bomb goes with it and explodes where it is then.
    player->transform().setPosition(Vec3{5.f, 0.f, 0.f});
    frames(1);
    const Vec3 blast = playerPos() + Vec3{0.f, 1.5f, 0.f};
    ASSERT_GT(blast.x, 4.f);
    EXPECT_LT(glm::length(bomb.transform().position() - blast), 1e-4f);

    const float in = std::sqrt(9.8f * 9.8f - 1.5f * 1.5f), out = std::sqrt(10.2f * 10.2f - 1.5f * 1.5f);
    game::EnemyBase& near = addEnemy(1, Vec3{blast.x + in, 0.f, blast.z}, 100.f);  // 2000 hit points
    game::EnemyBase& far = addEnemy(1, Vec3{blast.x - out, 0.f, blast.z}, 100.f);
    game::EnemyBase& dead = addEnemy(1, Vec3{blast.x, 0.f, blast.z + 3.f}, 100.f);
    dead.enemyState = EnemyStates::Die;
    game::EnemyBase& dyingMidBlast = addEnemy(1, Vec3{blast.x, 0.f, blast.z - 3.f}, 100.f);

    auto runUntil = [&](float sinceTouch) {
        while (platform::GameTime::time() < touchedAt + sinceTouch) frames(1);
    };
    runUntil(0.95f);
    EXPECT_EQ(label->text(), "3");
    runUntil(1.05f);
    EXPECT_EQ(label->text(), "2");
    runUntil(1.95f);
    EXPECT_EQ(label->text(), "2");
    runUntil(2.05f);
    EXPECT_EQ(label->text(), "1");
    runUntil(2.95f);
    EXPECT_FLOAT_EQ(near.nowHp, 2000.f) << "not yet";
    EXPECT_EQ(propsInPlay(), 1) << "a riding bomb stays counted";

    // Another kill lands while the blast goes round its list: that enemy is not hit again.
    TextLog texts;
    texts.onSeen = [&](void* sender) {
        if (sender == &near) dyingMidBlast.beAttacked(1e9f, game::SkillEffectType::Empty);
    };
    runUntil(3.05f);
    EXPECT_NEAR(near.nowHp, 2000.f - 97.3f, 1e-3f);
    EXPECT_EQ(texts.countFrom(&near), 1);
    EXPECT_FLOAT_EQ(far.nowHp, 2000.f);
    EXPECT_EQ(texts.countFrom(&far), 0);
    EXPECT_FLOAT_EQ(dead.nowHp, 2000.f);
    EXPECT_EQ(texts.countFrom(&dead), 0);
    EXPECT_EQ(texts.countFrom(&dyingMidBlast), 1) << "only the killing hit";
    // Gone off: the label is hidden, the bomb is back in the pool and the blast is on the ground.
    EXPECT_FALSE(label->object().activeSelf());
    EXPECT_FALSE(bomb.object().activeSelf());
    EXPECT_EQ(std::count(gc->gamePropsController->propScripts.begin(),
                         gc->gamePropsController->propScripts.end(), &bomb),
              0);
    platform::SceneObject* eff = platform::SceneObject::find(game::NodePoolNameConst::Props_Eff_Boom);
    ASSERT_NE(eff, nullptr);
    EXPECT_LT(glm::length(eff->transform().position() - Vec3{blast.x, 0.f, blast.z}), 1e-3f);
}

TEST_F(BattlePropsTest, ACollectedGemGivesSixPowerPointsAndACoinObjectItsWholeCount) {
    // A gem from a kill, away from the pick-up sphere, then called in as the sphere would.
    game::EnemyBase& e = addEnemy(1, Vec3{8.f, 0.f, 0.f});
    e.beAttacked(1e9f, game::SkillEffectType::Empty);
    ASSERT_EQ(gc->expScripts().size(), 1u);
    game::Exp* gem = game::GameControllerTestAccess::expScripts(*gc)[0];
    skills->setNowPower(30.f);
    gem->flyToPlayer(player->object());
    runFor(2.f);
    ASSERT_FALSE(gem->object().activeSelf()) << "collected";
    EXPECT_TRUE(gc->expScripts().empty());
    EXPECT_FLOAT_EQ(skills->nowPower(), 36.f);

    const int coinsBefore = gc->getCoinCount();
    gc->CreateCoin(Vec3{-8.f, 0.f, 0.f}, 3);
    game::Coin* coin = gc->coinScripts().back();
    TextLog texts;
    platform::VibrationBridge::instance().clearCalls();
    coin->flyToPlayer(player->object());
    runFor(2.f);
    ASSERT_FALSE(coin->object().activeSelf()) << "collected";
    EXPECT_EQ(gc->getCoinCount(), coinsBefore + 3);
    EXPECT_EQ(std::count(gc->coinScripts().begin(), gc->coinScripts().end(), coin), 0);
    const auto coinTexts = texts.ofType(FlyTextType::GetCoin);
    ASSERT_EQ(coinTexts.size(), 1u) << "one text for the whole coin";
    EXPECT_EQ(coinTexts[0].text, "+3");
    EXPECT_EQ(coinTexts[0].sender, static_cast<void*>(gc));
    EXPECT_EQ(gc->uiController->nowGetCoinCountText->text(), std::to_string(coinsBefore + 3));
    ASSERT_EQ(platform::VibrationBridge::instance().calls().size(), 1u);
    EXPECT_EQ(platform::VibrationBridge::instance().calls()[0].milliseconds, 10);
}

}  // namespace
