#pragma once
// The enemy fixture with the real enemy templates registered, the animation system running and
// a loose-object group on the recorder, for the miner, the charger and the jumper.
#include <string>
#include <string_view>

#include "content/enemies/EnemiesContent.h"
#include "content/enemies/MultiPhaseContent.h"
#include "core/Consts.h"
#include "enemies/EnemyFixture.h"
#include "platform/scene/Resources.h"

namespace enemytest {

// The rows of the design table for the three kinds.
inline EnemyRow minerRow() {
    return EnemyRow{.id = 7,
                    .hp = 45.f,
                    .damage = 8.f,
                    .moveSpeed = 1.6f,
                    .attackCd = 3.f,
                    .attackRange = 10.f,
                    .damageRange = 1.5f};
}
inline EnemyRow chargerRow() {
    return EnemyRow{.id = 9,
                    .hp = 40.f,
                    .damage = 12.f,
                    .moveSpeed = 2.2f,
                    .attackCd = 4.f,
                    .attackRange = 8.f,
                    .damageRange = 1.5f};
}
inline EnemyRow jumperRow() {
    return EnemyRow{.id = 10,
                    .hp = 45.f,
                    .damage = 9.f,
                    .moveSpeed = 2.f,
                    .attackCd = 2.f,
                    .attackRange = 1.8f,
                    .damageRange = 2.f};
}

class PhaseTest : public EnemyTest {
protected:
    platform::SceneObject* group = nullptr;

    void SetUp() override {
        EnemyTest::SetUp();
        platform::Animator::install();
        content::registerEnemiesContent();
        loadEnemyRows({minerRow(), chargerRow(), jumperRow()});
        group = &platform::SceneObject::create("GameObjGroup");
        battle.group = &group->transform();
    }
    void TearDown() override {
        platform::Templates::clearRegistry();
        EnemyTest::TearDown();
    }

    // The enemy of table id as its template builds it, configured at pos facing +z.
    template <typename Kind>
    Kind& fromTemplate(int id, const Vec3& pos) {
        platform::SceneObject* obj = platform::Templates::instantiate(
            std::string(game::PathConst::EnemyPathBase) + std::to_string(id));
        EXPECT_NE(obj, nullptr);
        auto* e = obj->getComponent<Kind>();
        EXPECT_NE(e, nullptr);
        e->navigation->warp(pos);
        e->transform().setPosition(pos);
        e->transform().setRotation(platform::Quat{1.f, 0.f, 0.f, 0.f});
        e->initCfg(id, 1.f, 1.f);
        return *e;
    }

    // Active objects of that name in the loose-object group.
    int activeInGroup(std::string_view name) const {
        int n = 0;
        for (platform::Transform* t : group->transform().children())
            if (t->object().activeSelf() && t->object().name() == name) ++n;
        return n;
    }
    platform::SceneObject* firstActiveInGroup(std::string_view name) const {
        for (platform::Transform* t : group->transform().children())
            if (t->object().activeSelf() && t->object().name() == name) return &t->object();
        return nullptr;
    }
};

}  // namespace enemytest
