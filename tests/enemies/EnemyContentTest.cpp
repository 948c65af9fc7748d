// The enemy templates as the spawner gets them: the right kind per id, a model whose clips
// raise the attack events in order, and a whole attack cycle driven by the clips.
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "content/enemies/EnemiesContent.h"
#include "core/Consts.h"
#include "enemies/Enemy10.h"
#include "enemies/Enemy2.h"
#include "enemies/Enemy3.h"
#include "enemies/Enemy5.h"
#include "enemies/Enemy6.h"
#include "enemies/Enemy7.h"
#include "enemies/Enemy9.h"
#include "enemies/EnemyFixture.h"
#include "platform/scene/Resources.h"
#include "support/LogCapture.h"

namespace enemytest {
namespace {

using game::EnemyStates;

// Fixture for templates built through the real registry. make() looks a template up by path, so
// both the animator and the enemy content must be installed before a test asks for an enemy. The
// base set-up runs first and the base tear-down last, so the registrations exist only while the
// base fixture is up.
class EnemyTemplates : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        platform::Animator::install();
        content::registerEnemiesContent();
    }
    void TearDown() override {
        // The registry is shared by the whole program, not owned by the fixture. Clearing it lets
        // the next test register the same paths from an empty start.
        platform::Templates::clearRegistry();
        EnemyTest::TearDown();
    }
    // Builds the resource path by appending the decimal id to the base, so id 101 asks for the
    // base followed by "101".
    static platform::SceneObject* make(int id) {
        return platform::Templates::instantiate(std::string(game::PathConst::EnemyPathBase) +
                                                std::to_string(id));
    }
};

struct KindCase {
    int id;
    const char* kind;  // the behaviour the template carries
};
// Listings and failure traces name the row.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.kind;
}

class TemplateKinds : public EnemyTemplates, public ::testing::WithParamInterface<KindCase> {};

// Builds one enemy per row and checks it from the outside in: object, behaviour class, links to
// the player, then the clips. The ASSERT lines guard pointers that later lines dereference.
TEST_P(TemplateKinds, EveryIdBuildsACompleteEnemyOfItsKind) {
    const KindCase& c = GetParam();
    platform::SceneObject* obj = make(c.id);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name(), "Enemy" + std::to_string(c.id)) << "named with its pool name";
    EXPECT_EQ(obj->layer(), content::GameLayers::kEnemy);
    auto* enemy = obj->getComponent<game::EnemyBase>();
    ASSERT_NE(enemy, nullptr);
    const std::string kind = c.kind;
    // Each line compares both ways: the cast must succeed for the row's own kind and fail for the
    // other nine. For id 103 only the Enemy3 cast may give a pointer. This also means no kind here
    // may derive from another, or two casts would succeed.
    EXPECT_EQ(dynamic_cast<game::Enemy4*>(enemy) != nullptr, kind == "Enemy4");
    EXPECT_EQ(dynamic_cast<game::Enemy8*>(enemy) != nullptr, kind == "Enemy8");
    EXPECT_EQ(dynamic_cast<game::Enemy1*>(enemy) != nullptr, kind == "Enemy1");
    EXPECT_EQ(dynamic_cast<game::Enemy2*>(enemy) != nullptr, kind == "Enemy2");
    EXPECT_EQ(dynamic_cast<game::Enemy3*>(enemy) != nullptr, kind == "Enemy3");
    EXPECT_EQ(dynamic_cast<game::Enemy5*>(enemy) != nullptr, kind == "Enemy5");
    EXPECT_EQ(dynamic_cast<game::Enemy6*>(enemy) != nullptr, kind == "Enemy6");
    EXPECT_EQ(dynamic_cast<game::Enemy7*>(enemy) != nullptr, kind == "Enemy7");
    EXPECT_EQ(dynamic_cast<game::Enemy9*>(enemy) != nullptr, kind == "Enemy9");
    EXPECT_EQ(dynamic_cast<game::Enemy10*>(enemy) != nullptr, kind == "Enemy10");
    EXPECT_NE(enemy->navigation, nullptr);
    EXPECT_NE(obj->getComponent<platform::Collider>(), nullptr);
    ASSERT_NE(enemy->enemyAnimCtl, nullptr) << "found at creation";
    EXPECT_EQ(enemy->enemyAnimCtl->enemy, enemy);
    EXPECT_EQ(enemy->targetTransform, player);
    EXPECT_EQ(enemy->targetAnimTransform, role);

    // The clips: Attack raises the hit before its end, both inside the clip; the state numbers
    // are the clip indices. The charger's Attack is its dash, which raises nothing.
    const platform::AnimatorController* ctl = enemy->enemyAnimCtl->anim->controller();
    ASSERT_NE(ctl, nullptr);
    // The states are indexed by enum value below, so a shorter list has to stop the test before it
    // reads past the end.
    ASSERT_GE(ctl->states.size(), 7u);
    const auto& attack = ctl->states[static_cast<size_t>(EnemyStates::Attack)];
    EXPECT_EQ(attack.name, "Attack");
    // Leaves after the name check, because the event checks below would fail for a clip that
    // raises nothing.
    if (kind == "Enemy9") return;
    // The value -1 means "event not found". A missing hit then fails the check against 0, and a
    // missing end fails the check against the hit, so neither needs a check of its own.
    float hit = -1.f, end = -1.f;
    for (const auto& e : attack.events) {
        if (e.name == "attackMakeDamage") hit = e.time;
        if (e.name == "attackAnimEnd") end = e.time;
    }
    EXPECT_GT(hit, 0.f);
    EXPECT_GT(end, hit);
    EXPECT_LE(end, attack.length);
    const auto& windUp = ctl->states[static_cast<size_t>(EnemyStates::PreAttack)];
    ASSERT_FALSE(windUp.events.empty());
    // The wind-up may carry other events, but the one that ends it has to be the last.
    EXPECT_EQ(windUp.events.back().name, "preAttackEnd");
}

// Ids above 100 reuse the kind of the id less 100, so 104 expects Enemy4. Ids 102, 106, 107 and
// 109 have no row here; the loop test below builds them.
INSTANTIATE_TEST_SUITE_P(
    Enemy, TemplateKinds,
    ::testing::Values(KindCase{1, "Enemy1"}, KindCase{2, "Enemy2"}, KindCase{3, "Enemy3"},
                      KindCase{4, "Enemy4"}, KindCase{5, "Enemy5"}, KindCase{6, "Enemy6"},
                      KindCase{7, "Enemy7"}, KindCase{8, "Enemy8"}, KindCase{9, "Enemy9"},
                      KindCase{10, "Enemy10"}, KindCase{101, "Enemy1"}, KindCase{103, "Enemy3"},
                      KindCase{104, "Enemy4"}, KindCase{105, "Enemy5"}, KindCase{108, "Enemy8"},
                      KindCase{110, "Enemy10"}),
    [](const ::testing::TestParamInfo<KindCase>& row) { return "Id" + std::to_string(row.param.id); });

TEST_F(EnemyTemplates, EveryKindAndItsBossIsBuiltWithItsOwnBehaviour) {
    LogCapture log;
    // Covers twenty ids: 1 and 101, 2 and 102, up to 10 and 110.
    for (int kind = 1; kind <= 10; ++kind) {
        for (int id : {kind, 100 + kind}) {
            platform::SceneObject* obj = make(id);
            ASSERT_NE(obj, nullptr) << id;
            auto* enemy = obj->getComponent<game::EnemyBase>();
            ASSERT_NE(enemy, nullptr) << id;
            // Only kind 1 is the plain melee enemy itself.
            EXPECT_EQ(dynamic_cast<game::Enemy1*>(enemy) != nullptr, kind == 1) << id;
        }
    }
    // The capture was opened before the first make(), so a message logged while building any of
    // the twenty would be in it.
    const std::vector<std::string> lines = log.containing("plain melee");
    EXPECT_TRUE(lines.empty()) << "no kind stands in for another: " << (lines.empty() ? "" : lines[0]);
}

TEST_F(EnemyTemplates, TheClipsDriveAWholeAttackCycleAndTheHitLandsAtTheDamageMoment) {
    // The cooldown of 3 s is longer than the 2 s the loop below may run, so a second attack cannot
    // fall due while the hits are counted.
    loadEnemyRows(
        {EnemyRow{.id = 4, .damage = 9.f, .attackCd = 3.f, .attackRange = 1.8f, .damageRange = 2.2f}});
    platform::SceneObject* obj = make(4);
    auto* e = obj->getComponent<game::EnemyBase>();
    e->navigation->warp(Vec3{0.f, 0.f, 1.4f});
    e->initCfg(4, 1.f, 1.f);
    frame();
    // Both are placed again after the frame, which may have moved them. Sharing the enemy's height
    // leaves a flat gap of 1.4, inside the attack range of 1.8 and the damage range of 2.2. The
    // physics step follows so that it works with these positions.
    player->transform().setPosition(Vec3{0.f, e->transform().position().y, 0.f});
    e->transform().setPosition(Vec3{0.f, e->transform().position().y, 1.4f});
    platform::Physics::step(0.02f);

    e->doUpdate();
    ASSERT_EQ(e->enemyState, EnemyStates::Attack);
    const float start = platform::GameTime::time();
    float hitAt = -1.f, endAt = -1.f;
    // Stops at the end of the attack or after 2 s. On a timeout endAt stays -1 and the comparison
    // with hitAt fails.
    while (platform::GameTime::time() - start < 2.f && endAt < 0.f) {
        frame();
        // Both moments are sampled after the frame and before doUpdate(), so they show what the
        // clip's events did and not what the next decision changed.
        if (hitAt < 0.f && !battle.hits.empty()) hitAt = platform::GameTime::time() - start;
        if (e->enemyState == EnemyStates::Move && !e->isAttacking) endAt = platform::GameTime::time() - start;
        e->doUpdate();  // cooling down in range: chases, never starts a second attack
    }
    ASSERT_EQ(battle.hits.size(), 1u) << "one hit per attack";
    EXPECT_FLOAT_EQ(battle.hits[0], 9.f);
    EXPECT_GT(hitAt, 0.3f);
    EXPECT_GT(endAt, hitAt);
    EXPECT_LT(endAt, 1.5f);
}

}  // namespace
}  // namespace enemytest
