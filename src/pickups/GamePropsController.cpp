/*
 * Keeps the set of props a level may drop and the list of those in play. initLv() has to run
 * before drops can appear, since createNewProps() picks from the ids it gathers. A prop leaves the
 * list through handleGetProps(), which its own RecycleObj() calls.
 */
#include "pickups/GamePropsController.h"

#include <string>

#include "core/GameObjectPool.h"
#include "core/Consts.h"
#include "data/ConfigManagers.h"
#include "pickups/PickupBattle.h"
#include "pickups/Props.h"
#include "platform/random/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"

namespace game {

void GamePropsController::initLv(int lv) {
    nowExitPropsCount = 0;
    nowLvPropsIds.clear();
    data::BattlePropsCfgMgr::Instance().forEachRecord([&](const data::BattlePropsCfg& row) {
        if (row.UnlockLevel <= lv) nowLvPropsIds.push_back(row.ID);
    });
}

void GamePropsController::createNewProps(const platform::Vec3& pos) {
    if (nowExitPropsCount >= maxExitPropsCount || nowLvPropsIds.empty()) return;
    const int id = nowLvPropsIds[static_cast<std::size_t>(platform::Random::range(0, static_cast<int>(nowLvPropsIds.size())))];
    const data::BattlePropsCfg* cfg = data::BattlePropsCfgMgr::Instance().GetDataByID(id);
    if (!cfg) return;
    // A pooled prop is preferred; a new one is built only when the pool has none, and is named
    // after the key used for this lookup.
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(cfg->PrefabName);
    if (!obj) {
        obj = platform::Templates::instantiate(std::string(PathConst::PropsPathBase) + cfg->PrefabName);
        if (!obj) return;
        obj->setName(cfg->PrefabName);
    }
    if (platform::Transform* group = PickupBattle::current().gamePropsGroup()) obj->transform().setParent(group, true);
    const float x = platform::Random::range(-1.f, 1.f);
    const float z = platform::Random::range(-1.f, 1.f);
    obj->transform().setPosition(pos + platform::Vec3{x, 0.f, z});
    PropsBase* prop = obj->getComponent<PropsBase>();
    if (!prop) return;
    // The row must be set before the character touches the prop, because strength() is 0 without
    // it.
    prop->initCfg(cfg);
    propScripts.push_back(prop);
    ++nowExitPropsCount;
}

void GamePropsController::handleGetProps(PropsBase* script) {
    auto it = std::find(propScripts.begin(), propScripts.end(), script);
    // A prop that is not listed, or was already removed, must not lower the count.
    if (it == propScripts.end()) return;
    propScripts.erase(it);
    --nowExitPropsCount;
}

void GamePropsController::recycleAllProps() {
    while (!propScripts.empty()) {
        PropsBase* p = propScripts.back();
        p->RecycleObj();  // removes itself from the list
        // When the installed battle has no props controller, or another one, the prop stays listed
        // here. Dropping it by hand makes each round shorten the list, so the loop ends.
        if (!propScripts.empty() && propScripts.back() == p) propScripts.pop_back();
    }
    nowExitPropsCount = 0;
}

}  // namespace game
