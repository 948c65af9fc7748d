// The battle controller inside the "BattleScene" as the game builds it: which steps drive the
// character, the order of the game-over sequences and what the result page gets, the floating
// texts it shows for the event bus, its handlers leaving the bus with it, and the level-up grant.
#include <string>
#include <vector>

#include "core/Consts.h"
#include "core/EventManager.h"
#include "data/ConfigManagers.h"
#include "data/ConfigRecords.h"
#include "enemies/EnemyEffects.h"
#include "platform/fx/Renderable.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldText.h"
#include "player/PlayerEffects.h"
#include "support/BattleWorldFixture.h"
#include "support/GameControllerAccess.h"
#include "ui/DamageText.h"
#include "ui/GameUIController.h"
#include "ui/ResultPage.h"
#include "ui/UIExp.h"

namespace {

using game::EnemyStates;
using game::EventConst;
using game::GameStates;
using game::PlayerStates;
using platform::Vec3;

game::EventManager& bus() {
    return game::EventManager::Instance();
}

// The base teardown runs last, after the stick is released. Scripted axes are set through static
// calls, so without the release the push to the right from the movement test would still be held
// when the next test starts.
class BattleFlowTest : public BattleWorldTest {
protected:
    BattleFlowTest() : BattleWorldTest("battle-flow") {}
    void TearDown() override {
        platform::Input::clearScriptedAxes();
        BattleWorldTest::TearDown();
    }
    // The page is reached through the controller's UI, so the battle must be open before this is
    // called. It returns the live page, and isShown() on it reflects the moment of the call.
    game::ResultPage& page() { return *gc->uiController->resultPage; }
};

// The stick is held to the right for the whole test while the state changes under it. Playing
// comes last and is the one case that expects movement.
TEST_F(BattleFlowTest, OnlyThePhysicsStepOfARunningUnpausedBattleMovesTheCharacter) {
    openBattle();
    holdFire();
    platform::Input::setScriptedAxes({1.f, 0.f});
    const struct {
        GameStates state;
        bool moves;
    } cases[] = {
        {GameStates::Home, false}, {GameStates::Playing_Pause, false}, {GameStates::Succ, false},
        {GameStates::Fail, false}, {GameStates::Playing, true},
    };
    for (const auto& [state, moves] : cases) {
        SCOPED_TRACE("state " + testing::PrintToString(state));
        // The state is written straight into the controller. Going through setGameState would run
        // the game-over sequence for Succ and Fail, which ends with the character at the origin
        // and would spoil the distance measured here.
        game::GameControllerTestAccess::gameState(*gc) = state;
        // Taken again for every state, so the distance below belongs to this case alone.
        const Vec3 before = playerPos();
        frames(12);  // 0.2 s at 5 units a second
        // A character that moves covers about 1 unit here (0.2 s times 5), and one that stands
        // covers 0. The threshold of 0.5 lies midway, so a frame more or less at the start of the
        // movement does not change the verdict.
        EXPECT_EQ(glm::length(playerPos() - before) > 0.5f, moves);
    }
}

// What the rest of the battle sees when OnGameOver arrives.
struct GameOverSeen {
    int calls = 0;
    // Home is neither of the two end states, so a handler that was not called cannot pass for one
    // that saw Succ or Fail.
    GameStates state = GameStates::Home;
    std::size_t enemiesListed = 0;
    bool resultShown = false;
};

// Takes a snapshot from inside the event, which is how the tests tell what was done before it from
// what was done after. The constructor subscribes and the destructor unsubscribes with the same
// object and method pair. It keeps references to the controller and the page, so it has to go
// before they do; as a local of the test body it is destroyed ahead of TearDown.
class GameOverWatch {
public:
    GameOverWatch(game::GameController& gc, game::ResultPage& page) : gc_(gc), page_(page) {
        bus().AddEvent(EventConst::OnGameOver, {this, &GameOverWatch::onGameOver});
    }
    ~GameOverWatch() { bus().RemoveEvent(EventConst::OnGameOver, {this, &GameOverWatch::onGameOver}); }
    // The sender and the arguments are ignored and everything is read from the live objects. A
    // second event would overwrite the snapshot, but calls would then be 2 and the tests would
    // notice.
    void onGameOver(void*, game::GameEventArgs&) {
        ++seen.calls;
        seen.state = gc_.gameState();
        seen.enemiesListed = gc_.enemyScripts().size();
        seen.resultShown = page_.isShown();
    }
    GameOverSeen seen;

private:
    game::GameController& gc_;
    game::ResultPage& page_;
};

// The snapshot gives the first half of the order (state set, enemies still listed, page hidden)
// and the checks on the live objects give the second half (enemies pooled, page shown, character
// posed).
TEST_F(BattleFlowTest, AWinSetsTheStateTellsTheBattleThenClearsShowsSuccessAndCheersTheCharacter) {
    openBattle();
    holdFire();
    game::EnemyBase& a = addEnemy(1, Vec3{8.f, 0.f, 0.f});
    game::EnemyBase& b = addEnemy(1, Vec3{-8.f, 0.f, 0.f});
    // Moved off the origin so that the return to it, checked at the end, is a visible change.
    player->transform().setPosition(Vec3{3.f, 0.f, 2.f});
    GameOverWatch watch(*gc, page());
    // Dropped here so that the count of one below covers what the game over itself records.
    recordedEvents().clear();

    // No frame runs between this call and the checks, so the whole sequence has to finish inside
    // setGameState.
    gc->setGameState(GameStates::Succ);

    EXPECT_EQ(watch.seen.calls, 1);
    EXPECT_EQ(watch.seen.state, GameStates::Succ) << "the state is set before the event";
    EXPECT_EQ(watch.seen.enemiesListed, 2u) << "a win clears the enemies after the event";
    EXPECT_FALSE(watch.seen.resultShown);
    EXPECT_TRUE(gc->enemyScripts().empty());
    // The references are still usable after the clearing because a cleared enemy goes to the pool
    // and is not destroyed.
    EXPECT_EQ(a.enemyState, EnemyStates::Pool);
    EXPECT_EQ(b.enemyState, EnemyStates::Pool);
    EXPECT_TRUE(page().isShown());
    EXPECT_TRUE(page().succPanel->activeSelf());
    EXPECT_FALSE(page().failPanel->activeSelf());
    ASSERT_EQ(recordedEvents().size(), 1u);
    EXPECT_EQ(recordedEvents()[0].name, "#succ");
    EXPECT_EQ(player->playerState, PlayerStates::Succ);
    EXPECT_FALSE(player->canMove);
    EXPECT_EQ(playerPos(), Vec3(0.f));
    // The position above is compared exactly, but an angle read back as Euler degrees can carry
    // rounding, hence the tolerance.
    EXPECT_NEAR(player->playerTransCtl->transform().localEulerAngles().y, 180.f, 1e-3f);
}

// The mirror of the win: here the enemy list is already empty when the event arrives, while the
// page is still hidden in both.
TEST_F(BattleFlowTest, ALossClearsFirstThenTellsTheBattleAndShowsTheShareSpawned) {
    openBattle();
    holdFire();
    addEnemy(1, Vec3{8.f, 0.f, 0.f});
    game::EnemyCreateController& spawner = *gc->enemyCreateController;
    // Set by hand so that the share is known: 2 spawned out of 8 gives 2 / 8 = 0.25, the
    // lvProgress expected below. The numbers travel as quoted strings in the recorded properties.
    spawner.maxLvEnemyCount = 8;
    spawner.hasCreateEnemysCount = 2;
    GameOverWatch watch(*gc, page());
    recordedEvents().clear();

    gc->setGameState(GameStates::Fail);

    EXPECT_EQ(watch.seen.calls, 1);
    EXPECT_EQ(watch.seen.state, GameStates::Fail);
    EXPECT_EQ(watch.seen.enemiesListed, 0u) << "a loss clears the enemies before the event";
    EXPECT_FALSE(watch.seen.resultShown);
    EXPECT_TRUE(page().isShown());
    EXPECT_TRUE(page().failPanel->activeSelf());
    EXPECT_FALSE(page().succPanel->activeSelf());
    ASSERT_EQ(recordedEvents().size(), 1u);
    EXPECT_EQ(recordedEvents()[0].name, "#fail");
    EXPECT_EQ(recordedEvents()[0].properties, R"({"#lvId":"1","#lvProgress":"0.25"})");
    EXPECT_NE(player->playerState, PlayerStates::Succ);
    EXPECT_EQ(playerPos(), Vec3(0.f));
}

TEST_F(BattleFlowTest, FloatingTextEventsBecomeTextsUnderTheObjectGroupInAnyState) {
    openBattle();
    holdFire();
    const Vec3 at{2.f, 0.f, 3.f};
    // The data is a local passed to the bus, and the first text is checked without a frame in
    // between, so the handler has to build the text during SendEvent.
    auto send = [&](const char* text, game::FlyTextType type) {
        game::ShowDamageTextData data(at, text, type);
        bus().SendEvent(nullptr, EventConst::ShowDamageText, data);
    };
    // Counts the active texts under the group. The active check leaves out those that have
    // finished and gone back to the pool.
    auto shownTexts = [&] {
        std::vector<game::DamageText*> out;
        for (platform::Transform* c : gc->gameObjGroup->children())
            if (auto* t = c->object().getComponent<game::DamageText>(); t && c->object().activeSelf())
                out.push_back(t);
        return out;
    };
    send("-42", game::FlyTextType::HurtText);
    auto texts = shownTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->object().name(), game::NodePoolNameConst::DEMAGE_TEXT);
    EXPECT_EQ(texts[0]->damageText->text(), "-42");
    platform::Vec4 hurt;
    // The expected colour comes from the same lookup the texts have for their types, so a changed
    // palette does not break the test. The lookup reports failure through its result, which must
    // be checked before the colour is used.
    ASSERT_TRUE(game::DamageText::colorOf(game::FlyTextType::HurtText, hurt));
    EXPECT_EQ(texts[0]->damageText->color, hurt);
    EXPECT_LT(glm::length(texts[0]->transform().position() - at), 1e-4f);

    gc->setGameState(GameStates::Succ);
    send("+7", game::FlyTextType::GetCoin);
    texts = shownTexts();
    ASSERT_EQ(texts.size(), 2u) << "the battle is over and texts still show";
    // No frame has run since the first text was made, so both texts start their time together here
    // and both are in the pool afterwards, which gives the count of 2. The next send takes one out
    // and leaves 1.
    runFor(0.6f);
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::DEMAGE_TEXT), 2);
    send("-1", game::FlyTextType::DamageText);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::DEMAGE_TEXT), 1)
        << "the next text comes out of the pool";
}

TEST_F(BattleFlowTest, TheControllersHandlersLeaveTheBusWithIt) {
    // Counts are compared with those from before the battle opened, since other listeners may
    // already be on the bus. The controller must add exactly one handler per event and take
    // exactly that one away.
    const auto& handlers = bus().pool();
    const EventConst events[] = {EventConst::ShowDamageText, EventConst::OnGamePause,
                                 EventConst::OnGameResume};
    std::vector<std::size_t> before;
    for (EventConst e : events) before.push_back(handlers.handlerCount(static_cast<int32_t>(e)));
    openBattle();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(handlers.handlerCount(static_cast<int32_t>(events[i])), before[i] + 1) << i;

    platform::SceneObject::destroy(gc->object());
    // The destroyed controller is looked at one frame later, when its handlers and its Instance
    // must be gone.
    frames(1);
    EXPECT_EQ(game::GameController::Instance, nullptr);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(handlers.handlerCount(static_cast<int32_t>(events[i])), before[i]) << i;
    // Nothing answers any more: no text is made and resuming touches nothing.
    const int pooledBefore =
        game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::DEMAGE_TEXT);
    game::ShowDamageTextData data(Vec3{0.f}, "-3", game::FlyTextType::HurtText);
    bus().SendEvent(nullptr, EventConst::ShowDamageText, data);
    bus().SendEvent(nullptr, EventConst::OnGameResume);
    // A text made by a leftover handler would carry this name, as the floating text test shows.
    // The unchanged pool count rules out one taken from the pool.
    EXPECT_EQ(platform::SceneObject::find(game::NodePoolNameConst::DEMAGE_TEXT), nullptr);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::DEMAGE_TEXT),
              pooledBefore);
}

TEST_F(BattleFlowTest, TheGrantIsSkillTwoOnAnOddShownLevelAndSkillOneOnAnEvenOne) {
    openBattle();
    game::UIExp& bar = *gc->uiController->uiExp;
    const struct {
        int shown;    // the level the bar shows
        int granted;  // the attribute skill the level-up grants
    } cases[] = {{.shown = 1, .granted = 2},
                 {.shown = 2, .granted = 1},
                 {.shown = 3, .granted = 2},
                 {.shown = 4, .granted = 1},
                 {.shown = 7, .granted = 2}};
    for (const auto& [shown, granted] : cases) {
        SCOPED_TRACE(testing::Message() << "shown level " << shown);
        // Drops the grant of the case before. Without it skill 2 from shown level 1 would still be
        // there when level 2 grants skill 1, and the check for a single skill would fail.
        skills->initLv();
        // Set directly, because the grant follows the level the bar shows: 7 is odd and gives
        // skill 2, 4 is even and gives skill 1.
        bar.nowShowLv = shown;
        gc->upLv();
        ASSERT_EQ(skills->attriSkills.size(), 1u);
        ASSERT_TRUE(skills->attriSkills.contains(granted));
        EXPECT_EQ(skills->attriSkills.at(granted).skillLv, 1);
    }
}

TEST_F(BattleFlowTest, TheLevelBarCountsUpWithTheLevelUpEffectAndEndsInOneGrant) {
    openBattle();
    holdFire();
    game::UIExp& bar = *gc->uiController->uiExp;
    platform::SceneObject& effect = player->playerUpLvEff->object();
    ASSERT_FALSE(effect.activeSelf());
    platform::VibrationBridge::instance().clearCalls();
    const float start = platform::GameTime::time();
    // The argument counts from the start of the test's clock and is not a further duration, so
    // runUntil(0.22f) after runUntil(0.15f) adds about 0.07 s. Whole frames are run, so the stop
    // can be a little late.
    auto runUntil = [&](float since) {
        while (platform::GameTime::time() < start + since) frames(1);
    };

    // The bar goes from shown level 1 to 3, which is two steps. The checks at 0.15, 0.22 and 0.42
    // s find it at levels 1, 2 and 3.
    bar.FreshPlayerExp(3, 0.5f);
    runUntil(0.15f);
    EXPECT_EQ(bar.nowShowLv, 1);
    EXPECT_FALSE(effect.activeSelf());
    runUntil(0.22f);
    EXPECT_EQ(bar.nowShowLv, 2);
    EXPECT_TRUE(effect.activeSelf()) << "each level gained shows the level-up effect";
    EXPECT_TRUE(skills->attriSkills.empty()) << "the grant waits for the last level";
    runUntil(0.42f);
    EXPECT_EQ(bar.nowShowLv, 3);
    // Shown level 3 is odd: skill 2, once.
    ASSERT_EQ(skills->attriSkills.size(), 1u);
    ASSERT_TRUE(skills->attriSkills.contains(2));
    EXPECT_EQ(skills->attriSkills.at(2).skillLv, 1);
    // Runs well past the last step, so that a second grant would show as skill level 2 and the
    // bar's fill has time to settle.
    runUntil(0.8f);
    EXPECT_EQ(skills->attriSkills.at(2).skillLv, 1);
    EXPECT_FLOAT_EQ(bar.expImg->size().x, 245.f);
    int levelUps = 0;
    for (const auto& call : platform::VibrationBridge::instance().calls())
        levelUps += call.milliseconds == 60;
    EXPECT_EQ(levelUps, 2);
}

TEST_F(BattleFlowTest, AKillsBurstTakesTheRowsColourAndGoesBackToItsPool) {
    openBattle();
    holdFire();
    // Rows 1 and 2 have different death colours.
    for (int id : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "enemy " << id);
        // The expected colour is read from the enemy's own row, its first three numbers as red,
        // green and blue with alpha fixed at 1.
        const std::vector<float>& c = data::EnemyConfigCfgMgr::Instance().GetDataByID(id)->DiePartical;
        game::EnemyBase& e = addEnemy(id, Vec3{6.f, 0.f, 0.f});
        e.beAttacked(1e9f, game::SkillEffectType::Empty);
        platform::SceneObject* burst = platform::SceneObject::find(game::NodePoolNameConst::EnemyDieParticle);
        ASSERT_NE(burst, nullptr);
        auto* particle = burst->getComponent<game::EnemyDieParticle>();
        ASSERT_NE(particle, nullptr);
        ASSERT_NE(particle->mh, nullptr);
        EXPECT_EQ(particle->mh->material.color, (platform::Vec4{c[0], c[1], c[2], 1.f}));
        runFor(0.6f);
        EXPECT_FALSE(burst->activeSelf());
        // One on the second pass as well: the second kill has to take the first burst out of the
        // pool and recolour it. A newly made burst would bring the count to 2.
        EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(game::NodePoolNameConst::EnemyDieParticle), 1);
    }
}

}  // namespace

namespace {

// The one-shot effects of the game's own templates, made as the game makes them (under an
// active group, from the first copy on): each plays for its template's time and goes back to
// its pool.
TEST_F(BattleFlowTest, TheGamesOneShotEffectsLiveTheirTemplatesTimeAndGoBackToTheirPools) {
    openBattle();
    struct Case {
        const char* path;
        std::string_view pool;
        float seconds;
    };
    const Case cases[] = {
        {"Prefabs/Weapon/BaseBulletEffect", game::NodePoolNameConst::BaseBulletEffect, 0.4f},
        {"Prefabs/Props/Eff/BoomEff", game::NodePoolNameConst::Props_Eff_Boom, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::SceneObject* eff = platform::Templates::instantiate(c.path, gc->gameObjGroup);
        ASSERT_NE(eff, nullptr);
        eff->setName(c.pool);
        // The two checks stand 0.05 s either side of the template's time: for 0.4 s the effect
        // must be active at 0.35 s and gone at 0.45 s.
        runFor(c.seconds - 0.05f);
        EXPECT_TRUE(eff->activeSelf());
        runFor(0.1f);
        EXPECT_FALSE(eff->activeSelf());
        EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount(c.pool), 1);
        // Reused from the pool it plays its time again.
        ASSERT_EQ(game::GameObjectPool::Instance().GetObj(c.pool), eff);
        runFor(c.seconds - 0.05f);
        EXPECT_TRUE(eff->activeSelf());
        runFor(0.1f);
        EXPECT_FALSE(eff->activeSelf());
    }
}

}  // namespace
