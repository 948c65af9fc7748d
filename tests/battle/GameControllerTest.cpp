/*
 * Drives a GameController through result changes, target queries, kills, drops, skill draws and
 * single frames, and compares its lists, counters, events and log lines with the expected ones.
 * Many tests write the battle state or a private list directly through GameControllerTestAccess,
 * which puts the controller in a starting situation without running the transitions that normally
 * lead there. Enemies are mostly added by hand and then killed, and a kill is what feeds the gem,
 * prop and finish checks. Order matters in several tests: queries for several targets reorder the
 * live list, and the event and text logs must be fresh or cleared before the step they judge.
 */
#include <algorithm>
#include <set>

#include "BattleFixture.h"
#include "battle/GroundController.h"
#include "data/ConfigManagers.h"
#include "pickups/GamePropsController.h"
#include "pickups/Props.h"
#include "support/GameControllerAccess.h"

using game::EnemyStates;
using game::GameStates;
using game::SkillLvUpInfo;
using game::SkillType;
using game::TestEnemy;
using Access = game::GameControllerTestAccess;
using platform::Vec3;

namespace {

// Counts the events the controller sends; the bus outlives the test, so it unregisters.
class EventLog {
public:
    // The handlers are bound to this object's address, so it records only what is sent between its
    // construction and destruction. Create it before the action whose events are to be counted.
    EventLog() {
        bus().AddEvent(game::EventConst::OnGameOver, {this, &EventLog::onGameOver});
        bus().AddEvent(game::EventConst::ShowDamageText, {this, &EventLog::onText});
    }
    // Takes off the same object and method pairs that the constructor added. A pair left behind
    // would leave the bus with a handler for a dead local object.
    ~EventLog() {
        bus().RemoveEvent(game::EventConst::OnGameOver, {this, &EventLog::onGameOver});
        bus().RemoveEvent(game::EventConst::ShowDamageText, {this, &EventLog::onText});
    }
    // Keeps the sender, so a test can check both how often the event came and who sent it.
    void onGameOver(void* sender, game::GameEventArgs&) { gameOverSenders.push_back(sender); }
    // The arguments arrive as a base reference. The pointer form of dynamic_cast gives null for
    // another type, which is skipped, and the data is copied so that it can be read after the
    // sending call has returned.
    void onText(void*, game::GameEventArgs& args) {
        if (auto* d = dynamic_cast<game::ShowDamageTextData*>(&args)) texts.push_back(*d);
    }
    std::vector<void*> gameOverSenders;
    std::vector<game::ShowDamageTextData> texts;

private:
    static game::EventManager& bus() { return game::EventManager::Instance(); }
};

class ControllerTest : public BattleTest {
protected:
    // A wave row ends in enemy id and count, so wave 11 brings three enemies of id 1 and wave 12
    // three of id 2.
    void SetUp() override {
        BattleTest::SetUp();
        // Level 1: two waves of three; the tests mostly place their enemies by hand.
        loadTables({"1\t11;12\t1\t1\t0\t0;0"}, {"11\t1\t1\t1;3", "12\t1\t1\t2;3"});
    }
    // Appends one new enemy for each position and moves none that already exist. On an empty list,
    // enemyAt(i) is then the i-th position given, until a query sorts the list.
    void setPositions(std::initializer_list<Vec3> positions) {
        for (const Vec3& p : positions) addEnemy(p);
    }
};

// In each row the state takes the requested value, even where no sequence follows. The sequence
// needs both a start in Playing or Playing_Pause and a request for Succ or Fail.
TEST_F(ControllerTest, OnlyTheFirstResultOfARunningBattleRunsTheGameOverSequence) {
    struct Case {
        GameStates from, request;
        bool sequence;  // game over sent, enemies cleared, player stopped
    };
    const Case cases[] = {
        {GameStates::Playing, GameStates::Succ, true},
        {GameStates::Playing, GameStates::Fail, true},
        {GameStates::Playing_Pause, GameStates::Succ, true},
        {GameStates::Playing_Pause, GameStates::Fail, true},
        {GameStates::Home, GameStates::Succ, false},
        {GameStates::Succ, GameStates::Fail, false},
        {GameStates::Fail, GameStates::Succ, false},
        {GameStates::Succ, GameStates::Succ, false},
        {GameStates::Playing, GameStates::Playing_Pause, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << static_cast<int>(c.from) << " asked " << static_cast<int>(c.request));
        // A new log for each row, so that the expected 0 or 1 event belongs to that row alone.
        EventLog events;
        // Written directly because setGameState could itself run the sequence on the way to the
        // starting state.
        game::GameControllerTestAccess::gameState(*gc) = c.from;
        player->canMove = true;
        // Away from the origin and free to move, so that the reset by the sequence can be seen.
        playerObj->transform().setPosition(Vec3{5.f, 0.f, 5.f});
        TestEnemy& e = addEnemy(Vec3{3.f, 0.f, 0.f});
        gc->setGameState(c.request);
        EXPECT_EQ(gc->gameState(), c.request);
        EXPECT_EQ(events.gameOverSenders.size(), c.sequence ? 1u : 0u);
        EXPECT_EQ(gc->enemyScripts().empty(), c.sequence);
        if (c.sequence) {
            EXPECT_EQ(events.gameOverSenders[0], gc);
            EXPECT_FALSE(player->canMove);
            EXPECT_EQ(playerObj->transform().position(), Vec3{0.f});
            // Cleared enemies rest in the pool alive-but-parked, and count as no kill.
            EXPECT_EQ(e.enemyState, EnemyStates::Pool);
            EXPECT_FALSE(e.object().activeSelf());
            EXPECT_EQ(gc->hasKilledEnemysCount(), 0);
        }
        // Rows without a sequence leave their enemy listed. Emptying the list lets each row begin
        // with just the one it adds.
        game::GameControllerTestAccess::enemyScripts(*gc).clear();
    }
}

TEST_F(ControllerTest, ASuccessAfterAFailureShowsNoSecondResult) {
    EventLog events;
    startLevel(1);
    gc->setGameState(GameStates::Fail);
    EXPECT_TRUE(logged("游戏结束    关卡进度："));
    // The later result overwrites the state but sends no second event, because the battle was no
    // longer running.
    gc->setGameState(GameStates::Succ);
    EXPECT_EQ(gc->gameState(), GameStates::Succ);
    EXPECT_EQ(events.gameOverSenders.size(), 1u);
}

TEST_F(ControllerTest, TheFrameLoopRunsOnlyWhilePlayingAndInListOrder) {
    setPositions({Vec3{1.f, 0.f, 0.f}, Vec3{2.f, 0.f, 0.f}, Vec3{3.f, 0.f, 0.f}});
    // A copy taken before any frame, so the update order is compared with the list as it stood at
    // the start.
    const std::vector<game::EnemyBase*> order = gc->enemyScripts();
    for (GameStates s : {GameStates::Home, GameStates::Playing_Pause, GameStates::Succ, GameStates::Fail}) {
        game::GameControllerTestAccess::gameState(*gc) = s;
        Access::frame(*gc);
    }
    // Four frames have passed by now, one in each state other than Playing, and none may have
    // updated an enemy.
    EXPECT_TRUE(TestEnemy::updates.empty());
    game::GameControllerTestAccess::gameState(*gc) = GameStates::Playing;
    Access::frame(*gc);
    ASSERT_EQ(TestEnemy::updates.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(TestEnemy::updates[i], order[i]);
}

TEST_F(ControllerTest, AnEnemyDyingInItsOwnUpdateMakesTheNextOneSkipThatFrame) {
    setPositions({Vec3{1.f, 0.f, 0.f}, Vec3{2.f, 0.f, 0.f}, Vec3{3.f, 0.f, 0.f}});
    TestEnemy* a = enemyAt(0);
    TestEnemy* b = enemyAt(1);
    TestEnemy* c = enemyAt(2);
    // The outcome matches a walk by index: b leaves the list at index 1, c moves down into its
    // place, and the walk goes on at index 2, which is now past the end. Removing enemies in
    // another way would change which of them are updated.
    b->dieOnUpdate = true;
    game::GameControllerTestAccess::gameState(*gc) = GameStates::Playing;
    Access::frame(*gc);
    EXPECT_EQ(TestEnemy::updates, (std::vector<TestEnemy*>{a, b}));
    EXPECT_EQ(gc->hasKilledEnemysCount(), 1);
    // Emptied so that the second frame is judged alone; c gets its turn again there.
    TestEnemy::updates.clear();
    Access::frame(*gc);
    EXPECT_EQ(TestEnemy::updates, (std::vector<TestEnemy*>{a, c}));
}

TEST_F(ControllerTest, NearestEnemyTiesGoToTheEarlierAndTheDyingAreSkipped) {
    playerObj->transform().setPosition(Vec3{10.f, 0.f, 10.f});
    setPositions(
        {Vec3{10.f, 0.f, 12.f}, Vec3{12.f, 0.f, 10.f}, Vec3{8.f, 0.f, 10.f}, Vec3{10.f, 1.5f, 10.f}});
    // Distances 2, 2, 2 on the ground and 1.5 straight up: height counts.
    EXPECT_EQ(gc->getNearestEnemy(), enemyAt(3));
    enemyAt(3)->enemyState = EnemyStates::Die;
    EXPECT_EQ(gc->getNearestEnemy(), enemyAt(0));
    enemyAt(0)->enemyState = EnemyStates::Die;
    EXPECT_EQ(gc->getNearestEnemy(), enemyAt(1));
    // A count of 1 passes over the dying as the single query does, unlike the larger counts in the
    // next test.
    EXPECT_EQ(gc->getNearestEnemys(1), (std::vector<game::EnemyBase*>{enemyAt(1)}));
    for (game::EnemyBase* e : gc->enemyScripts()) e->enemyState = EnemyStates::Die;
    EXPECT_EQ(gc->getNearestEnemy(), nullptr);
    // With nobody eligible the result is an empty vector, not one holding a null pointer.
    EXPECT_TRUE(gc->getNearestEnemys(1).empty());
}

TEST_F(ControllerTest, SeveralTargetsSortTheLiveListInPlaceNearestFirst) {
    EXPECT_TRUE(gc->getNearestEnemys(3).empty());
    setPositions({Vec3{9.f, 0.f, 0.f}, Vec3{0.f, 0.f, -4.f}});
    // The pointers are fetched before the first sorting query, because afterwards the same indices
    // name other enemies.
    TestEnemy* far = enemyAt(0);
    TestEnemy* near = enemyAt(1);
    // Asking for three when two are listed gives just those two.
    EXPECT_EQ(gc->getNearestEnemys(3), (std::vector<game::EnemyBase*>{near, far}));
    EXPECT_EQ(gc->enemyScripts(), (std::vector<game::EnemyBase*>{near, far}));
    addEnemy(Vec3{1.f, 0.f, 1.f});
    // A new enemy goes to the end of the sorted list, hence index 2, although at a distance of
    // about 1.41 it is the closest.
    TestEnemy* nearest = enemyAt(2);
    nearest->enemyState = EnemyStates::Die;  // this form does not skip the dying
    EXPECT_EQ(gc->getNearestEnemys(2), (std::vector<game::EnemyBase*>{nearest, near}));
    // A count of 0 or less gives nothing, but the list is sorted all the same.
    std::swap(game::GameControllerTestAccess::enemyScripts(*gc)[0],
              game::GameControllerTestAccess::enemyScripts(*gc)[2]);
    // The swap left the order far, near, nearest, so the check below can pass only if this call
    // sorted again.
    EXPECT_TRUE(gc->getNearestEnemys(0).empty());
    EXPECT_EQ(gc->enemyScripts(), (std::vector<game::EnemyBase*>{nearest, near, far}));
}

TEST_F(ControllerTest, RangeQueriesAreStrictAndSkipTheDying) {
    const Vec3 bomb{20.f, 0.f, 0.f};
    // Distances from the bomb are 10, 9.99, 10 (sides 6 and 8), 9 straight up, and 1 for the enemy
    // that is set dying below.
    setPositions({bomb + Vec3{10.f, 0.f, 0.f}, bomb + Vec3{0.f, 0.f, -9.99f}, bomb + Vec3{6.f, 0.f, 8.f},
                  bomb + Vec3{0.f, 9.f, 0.f}, bomb + Vec3{1.f, 0.f, 0.f}});
    enemyAt(4)->enemyState = EnemyStates::Die;
    // The two at exactly 10 stay out. The result keeps list order rather than nearest first: 9.99
    // comes before 9.
    EXPECT_EQ(gc->getEnemysByRangeAndPos(10.f, bomb),
              (std::vector<game::EnemyBase*>{enemyAt(1), enemyAt(3)}));
    // Around the player; the distance itself is compared.
    playerObj->transform().setPosition(bomb);
    EXPECT_EQ(gc->getEnemysInRange(10.f), (std::vector<game::EnemyBase*>{enemyAt(1), enemyAt(3)}));
    EXPECT_EQ(gc->getEnemysInRange(10.001f).size(), 4u);  // the two at exactly 10 come in
    EXPECT_TRUE(gc->getEnemysByRangeAndPos(0.5f, Vec3{100.f, 0.f, 0.f}).empty());
}

TEST_F(ControllerTest, AKillDropsAGemAndABurstAndIsCountedOnce) {
    game::GameControllerTestAccess::gameState(*gc) = GameStates::Playing;
    TestEnemy& e = addEnemy(Vec3{4.f, 0.f, -3.f});
    // The second enemy shows that the kill takes out the right entry and not simply the whole
    // list.
    addEnemy(Vec3{1.f, 0.f, 1.f});
    kill(e);
    EXPECT_EQ(gc->hasKilledEnemysCount(), 1);
    ASSERT_EQ(gc->enemyScripts().size(), 1u);
    EXPECT_NE(game::GameControllerTestAccess::enemyScripts(*gc)[0], &e);
    // The gem lies under the group within 0.1 of the death spot; the burst came too.
    ASSERT_EQ(gc->expScripts().size(), 1u);
    platform::Transform* gem = gameObjGroup->transform().find("EXP");
    ASSERT_NE(gem, nullptr);
    // A maximum offset of 0.1 on each axis, with a little room for rounding.
    EXPECT_NEAR(gem->position().x, 4.f, 0.1001f);
    EXPECT_NEAR(gem->position().z, -3.f, 0.1001f);
    EXPECT_NE(platform::SceneObject::find("EnemyDieParticle"), nullptr);
    // The dead enemy went back to the pool at once, still in its Die state.
    EXPECT_EQ(e.enemyState, EnemyStates::Die);
    EXPECT_EQ(game::GameObjectPool::Instance().GetObjCount("Enemy1"), 1);
    // Reported a second time (it is no longer listed): a log line and nothing else.
    gc->handleEnemyDie(&e);
    EXPECT_EQ(gc->hasKilledEnemysCount(), 1);
    EXPECT_TRUE(logged(" " + std::string(71, '?') + "  为啥敌人不在enemyScripts Enemy1"));
}

TEST_F(ControllerTest, TheFinishingKillStillDropsItsGemBeforeTheResult) {
    EventLog events;
    startLevel(1);
    spawner->nowWaveId = 3;  // both waves added
    // One kill now satisfies the finish test, since 1 reaches the count of 1 and wave index 3 is
    // past the two waves.
    spawner->maxEnemyCount = 1;
    TestEnemy& e = addEnemy(Vec3{2.f, 0.f, 0.f});
    // Still alive at the win: the finish goes by kills and not by an empty field, and the sequence
    // then clears this enemy.
    addEnemy(Vec3{5.f, 0.f, 0.f});
    kill(e);
    EXPECT_EQ(gc->gameState(), GameStates::Succ);
    EXPECT_EQ(events.gameOverSenders.size(), 1u);
    EXPECT_TRUE(gc->enemyScripts().empty());
    EXPECT_NE(gameObjGroup->transform().find("EXP"), nullptr);
}

TEST_F(ControllerTest, CoinsAreDroppedListedAndPaidIntoTheBattleCount) {
    EventLog events;
    playerObj->transform().setPosition(Vec3{1.f, 0.f, 2.f});
    gc->CreateCoin(Vec3{5.f, 0.f, 5.f}, 2);
    ASSERT_EQ(gc->coinScripts().size(), 1u);
    game::Coin* coin = game::GameControllerTestAccess::coinScripts(*gc)[0];
    EXPECT_EQ(coin->coinCount, 2);
    EXPECT_EQ(coin->object().name(), "Coin");
    EXPECT_EQ(coin->transform().position(), Vec3(5.f, 0.f, 5.f));
    gc->AddCoin(coin->coinCount, coin);
    EXPECT_TRUE(gc->coinScripts().empty());
    EXPECT_EQ(gc->getCoinCount(), 2);
    ASSERT_EQ(events.texts.size(), 1u);
    EXPECT_EQ(events.texts[0].text, "+2");
    EXPECT_EQ(events.texts[0].type, game::FlyTextType::GetCoin);
    // The text appears at the player, not at the coin's place (5, 0, 5).
    EXPECT_EQ(events.texts[0].pos, Vec3(1.f, 0.f, 2.f));
}

TEST_F(ControllerTest, AThiefTakesAnyGemWithinTenUnitsElseTheNearestAnywhere) {
    EXPECT_EQ(gc->getPlayerNearExp(Vec3{0.f}), nullptr);
    // Gets a gem by killing an enemy at the spot. New gems are appended, so the last one listed is
    // the one just dropped, within 0.1 of that spot.
    auto dropGem = [&](const Vec3& at) {
        kill(addEnemy(at));
        return gc->expScripts().back();
    };
    game::Exp* nearA = dropGem(Vec3{3.f, 0.f, 0.f});
    game::Exp* nearB = dropGem(Vec3{0.f, 0.f, 9.f});
    game::Exp* far = dropGem(Vec3{40.f, 0.f, 0.f});
    std::set<game::Exp*> picked;
    // The pick is random, so it is repeated. If both gems were equally likely, missing one of them
    // in 40 picks would have a chance of 2 in 2^40.
    for (int i = 0; i < 40; ++i) picked.insert(gc->getPlayerNearExp(Vec3{0.f}));
    EXPECT_EQ(picked, (std::set<game::Exp*>{nearA, nearB}));
    // Nothing within 10 units: the nearest gem anywhere.
    EXPECT_EQ(gc->getPlayerNearExp(Vec3{30.f, 0.f, 0.f}), far);
    EXPECT_EQ(gc->getNearExp(Vec3{30.f, 0.f, 0.f}), far);
    // An eaten gem leaves the list and goes back to the pool.
    gc->loseExp(far);
    EXPECT_EQ(gc->expScripts(), (std::vector<game::Exp*>{nearA, nearB}));
    EXPECT_EQ(far->state, game::ExpStates::Pool);
    EXPECT_FALSE(far->object().activeSelf());
    // With the far gem gone, nearA is about 27 away and nearB about 31.
    EXPECT_EQ(gc->getNearExp(Vec3{30.f, 0.f, 0.f}), nearA);
    // A gem on its way to the player counts as gone.
    nearA->state = game::ExpStates::Pool;
    // Both gems are still listed here; their state alone makes the query pass them over.
    nearB->state = game::ExpStates::Pool;
    EXPECT_EQ(gc->getPlayerNearExp(Vec3{0.f}), nullptr);
}

TEST_F(ControllerTest, PauseAndResumeOnlyMoveARunningBattle) {
    struct Case {
        GameStates from;
        GameStates afterPause, afterResume;
    };
    const Case cases[] = {
        {GameStates::Playing, GameStates::Playing_Pause, GameStates::Playing},
        {GameStates::Playing_Pause, GameStates::Playing_Pause, GameStates::Playing},
        {GameStates::Home, GameStates::Home, GameStates::Home},
        {GameStates::Succ, GameStates::Succ, GameStates::Succ},
        {GameStates::Fail, GameStates::Fail, GameStates::Fail},
    };
    for (const Case& c : cases) {
        game::GameControllerTestAccess::gameState(*gc) = c.from;
        Access::pause(*gc);
        EXPECT_EQ(gc->gameState(), c.afterPause) << static_cast<int>(c.from);
        // Resume works on the state that pause left behind, so the first row goes Playing,
        // Playing_Pause, Playing, while Home and the two results pass through unchanged.
        Access::resume(*gc);
        EXPECT_EQ(gc->gameState(), c.afterResume) << static_cast<int>(c.from);
    }
}

TEST_F(ControllerTest, ASecondControllerDestroysItself) {
    auto& other = platform::SceneObject::create("GameController (2)");
    // Adding the component is enough: no frame has to run before the object counts as destroyed,
    // and Instance keeps pointing to the first controller.
    other.addComponent<game::GameController>();
    EXPECT_TRUE(other.destroyed());
    EXPECT_EQ(game::GameController::Instance, gc);
}

TEST_F(ControllerTest, TheSkillPoolHoldsTheSkillsUnlockedUpToTheLevel) {
    const struct {
        int lv;
        std::vector<int32_t> ids;  // the attribute skills in the pool
    } cases[] = {
        {0, {}}, {1, {1, 2}}, {2, {1, 2, 3}}, {4, {1, 2, 3, 4, 5}}, {8, {1, 2, 3, 4, 5}},
    };
    for (const auto& [lv, ids] : cases) {
        log.clear();
        // Each call rebuilds the pool instead of adding to it, otherwise ids from earlier rows
        // would appear twice. Skills 1 and 2 open at level 1, 3 at level 2, 4 and 5 by level 4.
        Access::intSkillIdPool(*gc, lv);
        EXPECT_EQ(gc->canUseAttriSkillIds(), ids) << lv;
        EXPECT_TRUE(logged("初始化技能池"));
    }
}

TEST_F(ControllerTest, ADrawOffersUpToTwoDifferentSkillsAndFillsUpWithCoins) {
    for (std::size_t poolSize : {5u, 2u, 1u, 0u}) {
        // Level 4 fills the pool with five skills, so the resize only ever cuts it down.
        Access::intSkillIdPool(*gc, 4);
        Access::canUseAttriSkillIds(*gc).resize(poolSize);
        // A multiset ignores the order, which a draw may change, but still notices an id that was
        // lost or doubled.
        const std::multiset<int32_t> before(gc->canUseAttriSkillIds().begin(),
                                            gc->canUseAttriSkillIds().end());
        for (int draw = 0; draw < 20; ++draw) {
            const std::vector<SkillLvUpInfo> choices = gc->getNewSkillsIdToChoose();
            ASSERT_EQ(choices.size(), 3u);
            // A set folds equal ids into one, so offering the same skill twice would make its size
            // fall short of the expected number.
            std::set<int32_t> attribute;
            int coins = 0;
            for (const SkillLvUpInfo& c : choices) {
                if (c.skillType == SkillType::Coin) {
                    ++coins;
                    EXPECT_EQ(c.skillId, 0);
                } else {
                    EXPECT_EQ(c.skillType, SkillType::Attribute);
                    EXPECT_TRUE(before.contains(c.skillId));
                    attribute.insert(c.skillId);
                }
            }
            // Pools of 5 and 2 give two skills and one coin choice, a pool of 1 gives one and two,
            // and an empty pool gives three coin choices.
            const std::size_t offered = std::min<std::size_t>(2, poolSize);
            EXPECT_EQ(attribute.size(), offered);
            EXPECT_EQ(coins, static_cast<int>(3 - offered));
            // The draw shuffles the pool but takes nothing out of it.
            EXPECT_EQ(
                std::multiset<int32_t>(gc->canUseAttriSkillIds().begin(), gc->canUseAttriSkillIds().end()),
                before);
        }
    }
}

TEST_F(ControllerTest, ACoinChoiceGivesTenBattleCoinsWithAText) {
    EventLog events;
    playerObj->transform().setPosition(Vec3{3.f, 0.f, 4.f});
    // Starting from 5 shows that the ten coins are added and do not replace the count.
    game::GameControllerTestAccess::getCoinCount(*gc) = 5;
    skills->addPlayerSkill(SkillType::Coin, 0);
    EXPECT_EQ(gc->getCoinCount(), 15);
    // A coin choice is paid out at once and is not kept as a skill.
    EXPECT_TRUE(skills->attriSkills.empty());
    ASSERT_EQ(events.texts.size(), 1u);
    EXPECT_EQ(events.texts[0].text, "+10");
    EXPECT_EQ(events.texts[0].type, game::FlyTextType::GetCoin);
    EXPECT_EQ(events.texts[0].pos, Vec3(3.f, 0.f, 4.f));
}

TEST_F(ControllerTest, ASkillLeavesThePoolWithTheApplicationThatMaxesIt) {
    Access::intSkillIdPool(*gc, 4);
    // Read from the config table, so the loop follows the data when the maximum level changes. It
    // relies on skill 3 having a row.
    const int32_t maxLv = data::AttriSkillCfgMgr::Instance().GetDataByID(3)->Maxlv;
    for (int32_t lv = 1; lv <= maxLv; ++lv) {
        skills->addPlayerSkill(SkillType::Attribute, 3);
        ASSERT_EQ(skills->attriSkills.at(3).skillLv, lv);
        const bool inPool = std::find(gc->canUseAttriSkillIds().begin(), gc->canUseAttriSkillIds().end(),
                                      3) != gc->canUseAttriSkillIds().end();
        // The skill stays on offer through level maxLv - 1 and must be gone right after the
        // application that reaches maxLv.
        EXPECT_EQ(inPool, lv < maxLv) << "level " << lv;
    }
    // Removing the skill leaves the others in their order.
    EXPECT_EQ(gc->canUseAttriSkillIds(), (std::vector<int32_t>{1, 2, 4, 5}));
}

TEST_F(ControllerTest, GemsFillThePowerMeter) {
    // Just short of powering up: one gem lifts the meter from 54 to 60, and the flag is on by
    // then.
    skills->setNowPower(54.f);
    EXPECT_FALSE(skills->isPowerUp);
    kill(addEnemy(Vec3{2.f, 0.f, 0.f}));
    ASSERT_EQ(gc->expScripts().size(), 1u);
    gc->AddExp(game::Exp::kPowerPoints, game::GameControllerTestAccess::expScripts(*gc)[0]);
    EXPECT_TRUE(gc->expScripts().empty());
    EXPECT_FLOAT_EQ(skills->nowPower(), 60.f);
    EXPECT_TRUE(skills->isPowerUp);
}

}  // namespace

namespace {

// Each step of a frame says so in the log when it meets something it cannot use: the ground a
// missing tile, the character a bullet template without a bullet, the spawner an enemy template
// without an enemy. The order of those lines is the order of the steps.
TEST_F(ControllerTest, AFrameAdvancesTheGroundThenTheCharacterThenTheSpawner) {
    // Builds a factory whose objects carry no components, so a step that uses the template finds
    // nothing to work with and logs it.
    auto bare = [](const char* name) {
        return [name](platform::Transform* parent) -> platform::SceneObject& {
            return platform::SceneObject::create(name, parent);
        };
    };
    platform::Templates::registerTemplate("Prefabs/Weapon/WeaponBase", bare("not a bullet"));
    auto& groundObj = platform::SceneObject::create("Ground");
    gc->groundController = &groundObj.addComponent<game::GroundController>();
    addEnemy(Vec3{4.f, 0.f, 0.f});  // something to fire at
    platform::Templates::registerTemplate("Prefabs/Enemy/Enemy1", bare("not an enemy"));
    platform::Templates::registerTemplate("Prefabs/Enemy/Enemy2", bare("not an enemy"));
    runFor(1.1f);  // the first volley is due after one second
    // Started only after the wait, so that the spawner's first enemy falls due in the measured
    // frame, together with the volley.
    startLevel(1);
    // The driver lets go of the controller, and the frame to be measured is the direct call below.
    driver->gc = nullptr;
    log.clear();
    Access::frame(*gc);
    // Gives the index of the first log line containing the text, or -1 when there is none.
    auto firstLine = [&](std::string_view text) {
        for (std::size_t i = 0; i < log.lines().size(); ++i)
            if (log.lines()[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    const int groundLine = firstLine("ground tile");
    const int characterLine = firstLine("has no WeaponBase");
    const int spawnerLine = firstLine("has no enemy behaviour");
    // A missing line gives -1, which would count as earlier in the comparisons below, so absence
    // has to be ruled out first.
    ASSERT_GE(groundLine, 0);
    ASSERT_GE(characterLine, 0);
    ASSERT_GE(spawnerLine, 0);
    EXPECT_LT(groundLine, characterLine);
    EXPECT_LT(characterLine, spawnerLine);
}

// The prop chance of a kill: 10 % with up to five props lying about, 4 % with more.
TEST_F(ControllerTest, AKillDropsAPropOneTimeInTenOrOneInTwentyFiveWhenMoreThanFiveLieAbout) {
    // Every kind gets a template with a plain PropsBase, so a drop can be built whichever of these
    // five is drawn.
    for (const char* prefab : {"Props_AddHp", "Props_GetExp", "Props_Boom", "Props_Shield", "Props_Immune"}) {
        platform::Templates::registerTemplate(std::string("Prefabs/Props/") + prefab,
                                              [](platform::Transform* parent) -> platform::SceneObject& {
                                                  auto& o = platform::SceneObject::create("prop", parent);
                                                  o.addComponent<game::PropsBase>();
                                                  return o;
                                              });
    }
    auto& props =
        platform::SceneObject::create("GamePropsController").addComponent<game::GamePropsController>();
    gc->gamePropsController = &props;
    props.initLv(8);
    game::GameControllerTestAccess::gameState(*gc) = GameStates::Playing;
    struct Case {
        int lying;
        // At a chance of 0.1 the deviation is sqrt(3000 * 0.1 * 0.9), about 16.4, so 300 plus or
        // minus 50. At 0.04 it is about 10.7, so 120 plus or minus 32. The rows with 5 and 6 props
        // lie on either side of the limit.
        int low, high;  // of 3000 kills
    };
    // Three standard deviations round 300 and 120.
    const Case cases[] = {{0, 250, 350}, {5, 250, 350}, {6, 88, 152}, {9, 88, 152}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lying << " props lying about");
        props.recycleAllProps();
        for (int i = 0; i < c.lying; ++i) props.createNewProps(Vec3{50.f, 0.f, 0.f});
        ASSERT_EQ(props.getNowPropsCount(), c.lying);
        int drops = 0;
        for (int k = 0; k < 3000; ++k) {
            // Killed enemies return to the pool, so after the first kill the same object can serve
            // again instead of 3000 being built.
            if (platform::SceneObject* again = game::GameObjectPool::Instance().GetObj("Enemy1")) {
                auto* e = again->getComponent<TestEnemy>();
                e->initCfg(1, 1.f, 1.f);
                again->transform().setPosition(Vec3{2.f, 0.f, 0.f});
                // Listed by hand, because a kill of an enemy that is not in this list is only
                // logged and drops nothing.
                game::GameControllerTestAccess::enemyScripts(*gc).push_back(e);
                kill(*e);
            } else {
                kill(addEnemy(Vec3{2.f, 0.f, 0.f}));
            }
            if (props.getNowPropsCount() > c.lying) {
                ++drops;
                // The bound leaves room for an offset of 1 on both ground axes, whose diagonal is
                // about 1.414.
                EXPECT_LT(glm::length(props.propScripts.back()->transform().position() - Vec3{2.f, 0.f, 0.f}),
                          1.42f);
                // Taken away at once so that the next kill meets the same number of props. In the
                // row with 5, one left lying would make it 6 and lower the chance from 10 % to 4
                // %.
                props.propScripts.back()->RecycleObj();
            }
            // Each kill also drops a gem; without this the list would grow by one with every
            // round.
            game::GameControllerTestAccess::expScripts(*gc).clear();
        }
        EXPECT_GE(drops, c.low);
        EXPECT_LE(drops, c.high);
    }
}

}  // namespace
