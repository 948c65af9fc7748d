/*
 * Builds the world an enemy test runs in and collects what the enemy does there. SetUp resets the
 * engine, prepares physics and navigation, loads a one-row enemy table and installs a
 * RecordingBattle, through which hits, deaths and coin requests reach its vectors; damage texts
 * arrive by event in seenTexts. A test then loads its own rows if it needs them, spawns enemies,
 * and advances time with frame or runFor. TearDown takes the global registrations back.
 */
#pragma once
// A small battle for one enemy at a time: a flat navigation mesh, physics layers, a player
// (tagged "Player", a capsule on the player layer, a role model child) and a recorder in place
// of the battle controller, so that each test watches exactly what an enemy asks of the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "data/ConfigManagers.h"
#include "data/DynamicPacket.h"
#include "enemies/EnemyAnimCtl.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBattle.h"
#include "enemies/EnemyKinds.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"
#include "support/EnumNames.h"

namespace enemytest {

using platform::Vec3;

// Defaults describe one plain enemy, so a test names just the fields it cares about. Designated
// initialisers have to follow the declaration order.
struct EnemyRow {
    int id = 1;
    float hp = 20.f;
    float damage = 5.f;
    float moveSpeed = 2.f;
    float attackCd = 1.5f;
    float attackRange = 1.5f;
    float damageRange = 1.8f;
    float coinRate = 0.f;
    std::string coinRange = "1;3";
    bool isBoss = false;
    std::string diePartical = "1;0;0";
};

// Loads exactly these rows into the enemy table.
inline void loadEnemyRows(const std::vector<EnemyRow>& rows) {
    data::MemoryStream stream;
    data::BinaryWriter w(stream);
    // The stream is positional: the row count, then each row's fields in a fixed order, with
    // nothing to name them. A write added, dropped or moved here without the same change in the
    // reader shifts each value after it.
    w.writeInt32(static_cast<int32_t>(rows.size()));
    for (const EnemyRow& r : rows) {
        w.writeInt32(r.id);
        w.writeString("test enemy");
        w.writeFloat(r.hp);
        w.writeFloat(r.damage);
        w.writeFloat(r.moveSpeed);
        w.writeFloat(r.attackCd);
        w.writeFloat(r.attackRange);
        w.writeFloat(r.damageRange);
        w.writeFloat(r.coinRate);
        w.writeString(r.coinRange);
        w.writeBoolean(r.isBoss);
        w.writeString(r.diePartical);
    }
    // Cleared first so that rows from an earlier load, such as the default one from SetUp, do not
    // linger beside the new ones.
    data::EnemyConfigCfgMgr::Instance().Clear();
    data::DynamicPacket packet(stream.bytes());
    data::EnemyConfigCfgMgr::Instance().Deserialize(packet);
}

// Stands in for the battle controller and the player's damage intake.
class RecordingBattle : public game::EnemyBattle {
public:
    // The enemy as it stood when its death was reported. It is copied at once because the object
    // is switched off and may be reused later; coinsBefore tells whether coins were made before or
    // after the report.
    struct DeathSnapshot {
        game::EnemyBase* enemy = nullptr;
        Vec3 position{0.f};
        bool agentEnabled = true;
        bool colliderEnabled = true;
        bool objectActive = false;
        game::EnemyStates state = game::EnemyStates::Move;
        int coinsBefore = 0;
    };

    platform::SceneObject* role = nullptr;
    platform::SceneObject* player = nullptr;
    bool alive = true;
    std::vector<std::string> calls;
    std::vector<float> hits;
    std::vector<int> hitKinds;  // the source kind of each hit
    // Gems the battle offers, in order: each getPlayerNearExp hands out the next (nullptr past
    // the end) and records the position it was asked about.
    std::vector<game::Collectable*> nearExps;
    std::size_t nextNearExp = 0;
    std::vector<Vec3> nearExpAsks;
    std::vector<game::Collectable*> lostExps;
    std::vector<int> coinCounts;
    std::vector<Vec3> coinPositions;
    std::vector<DeathSnapshot> deaths;
    int bossTips = 0;
    platform::Transform* group = nullptr;

    platform::SceneObject* playerRole() override { return role; }
    bool playerAlive() override { return alive && player; }
    Vec3 playerPosition() override { return player ? player->transform().position() : Vec3{0.f}; }
    void hitPlayer(float damage, game::SkillEffectType, int sourceKind) override {
        calls.push_back("hitPlayer");
        hits.push_back(damage);
        hitKinds.push_back(sourceKind);
    }
    game::Collectable* getPlayerNearExp(const Vec3& pos) override {
        calls.push_back("getPlayerNearExp");
        nearExpAsks.push_back(pos);
        // With two gems on offer, the first two asks return them and the third returns nullptr,
        // leaving the index at 2; nearExpAsks still records three positions.
        return nextNearExp < nearExps.size() ? nearExps[nextNearExp++] : nullptr;
    }
    void loseExp(game::Collectable* exp) override {
        calls.push_back("loseExp");
        lostExps.push_back(exp);
    }
    void showBossTip() override {
        calls.push_back("showBossTip");
        ++bossTips;
    }
    void handleEnemyDie(game::EnemyBase& e) override {
        calls.push_back("handleEnemyDie");
        DeathSnapshot s;
        s.enemy = &e;
        s.position = e.transform().position();
        s.agentEnabled = e.navigation && e.navigation->enabled();
        auto* col = e.object().getComponent<platform::Collider>();
        s.colliderEnabled = col && col->enabled();
        s.objectActive = e.object().activeInHierarchy();
        s.state = e.enemyState;
        s.coinsBefore = static_cast<int>(coinCounts.size());
        deaths.push_back(s);
    }
    void CreateCoin(const Vec3& pos, int count) override {
        calls.push_back("CreateCoin");
        coinCounts.push_back(count);
        coinPositions.push_back(pos);
    }
    platform::Transform* gameObjGroup() override { return group; }
};

struct DamageTextSeen {
    void* sender = nullptr;
    Vec3 pos{0.f};
    std::string text;
    game::FlyTextType type = game::FlyTextType::HurtText;
};

// A function-local static in an inline function is one vector shared by the whole program, so it
// outlives a test and SetUp has to empty it.
inline std::vector<DamageTextSeen>& seenTexts() {
    static std::vector<DamageTextSeen> seen;
    return seen;
}

inline void onDamageText(void* sender, game::GameEventArgs& args) {
    auto& d = static_cast<game::ShowDamageTextData&>(args);
    seenTexts().push_back({sender, d.pos, d.text, d.type});
}

inline std::shared_ptr<const platform::AnimatorController> stateController() {
    auto c = std::make_shared<platform::AnimatorController>();
    c->params.push_back({"State", platform::ParamType::Int, 0.f});
    c->states.push_back({"Move", 1.f, true});
    return c;
}

class EnemyTest : public ::testing::Test {
protected:
    RecordingBattle battle;
    platform::SceneObject* player = nullptr;
    platform::SceneObject* role = nullptr;

    void SetUp() override {
        // The reset comes first, since the steps after it fill the fresh engine; the mesh is built
        // before an agent can be spawned on it.
        platform::Engine::reset();
        content::GameLayers::define();
        platform::Physics::install();
        platform::NavMesh::install();
        platform::NavMesh::growBox(80.f, 80.f);
        platform::NavMesh::buildAllPending();
        platform::Random::seed(7);
        game::GameObjectPool::Instance().ClearAllPool();
        loadEnemyRows({EnemyRow{}});

        player = &platform::SceneObject::create("Player");
        player->setTag("Player");
        player->setLayer(content::GameLayers::kPlayer);
        player->addComponent<platform::Collider>(platform::ShapeDef::capsule(0.4f, 2.f, Vec3{0.f, 1.f, 0.f}));
        role = &platform::SceneObject::create("Role", &player->transform());
        battle.player = player;
        battle.role = role;
        game::EnemyBattle::install(&battle);

        seenTexts().clear();
        game::EventManager::Instance().AddEvent(game::EventConst::ShowDamageText, &onDamageText);
    }

    void TearDown() override {
        // Undone by hand because the event manager, the battle pointer, the pool and the table
        // outlive the fixture, and the installed battle is a member of it. The pool is emptied
        // before the engine reset, while the objects it refers to still exist.
        game::EventManager::Instance().RemoveEvent(game::EventConst::ShowDamageText, &onDamageText);
        game::EnemyBattle::install(nullptr);
        game::GameObjectPool::Instance().ClearAllPool();
        platform::Engine::reset();
        data::EnemyConfigCfgMgr::Instance().Clear();
    }

    // An enemy object as the templates make it: agent and body volume on the root, a model child
    // with the animation bridge; the behaviour goes on last, with the tree complete.
    template <typename Kind = game::Enemy1>
    Kind& makeEnemy(const Vec3& pos, bool withAnimator = false) {
        // The name stays Enemy1 whatever the Kind, so the pool cannot be asked for such an enemy
        // under another kind's name.
        platform::SceneObject& root = platform::SceneObject::create("Enemy1");
        // Inactive until the tree and the navigation pointer are complete, so activation does not
        // meet a half-built enemy.
        root.setActive(false);
        root.setLayer(content::GameLayers::kEnemy);
        root.transform().setPosition(pos);
        auto& agent = root.addComponent<platform::NavAgent>();
        root.addComponent<platform::Collider>(platform::ShapeDef::capsule(0.4f, 2.f, Vec3{0.f, 1.f, 0.f}));
        platform::SceneObject& model = platform::SceneObject::create("Model", &root.transform());
        auto& bridge = model.addComponent<game::EnemyAnimCtl>();
        if (withAnimator) {
            auto& anim = model.addComponent<platform::Animator>();
            anim.setController(stateController());
            bridge.anim = &anim;
        }
        Kind& enemy = root.addComponent<Kind>();
        enemy.navigation = &agent;
        root.setActive(true);
        return enemy;
    }

    // A configured enemy facing +z from pos.
    template <typename Kind = game::Enemy1>
    Kind& spawn(const Vec3& pos, int id = 1, float hpAdd = 1.f, float damageAdd = 1.f,
                bool withAnimator = false) {
        Kind& e = makeEnemy<Kind>(pos, withAnimator);
        // warp tells the agent where it is; the transform is then set again so that a test gets
        // the exact position even if the mesh moved it. initCfg comes last and takes its numbers
        // from the loaded table, so rows must be loaded before a spawn.
        e.navigation->warp(pos);
        e.transform().setPosition(pos);
        e.transform().setRotation(platform::Quat{1.f, 0.f, 0.f, 0.f});
        e.initCfg(id, hpAdd, damageAdd);
        return e;
    }

    static void frame(float dt = 1.f / 60.f) { platform::Engine::runFrame(dt); }
    // Runs whole frames until the clock reaches the target, so it may overshoot by up to one
    // frame, about 0.017 s. Checks around a deadline need more room than that on both sides.
    static void runFor(float seconds, float dt = 1.f / 60.f) {
        const float until = platform::GameTime::time() + seconds;
        while (platform::GameTime::time() < until) platform::Engine::runFrame(dt);
    }
};

}  // namespace enemytest
