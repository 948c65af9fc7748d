/*
 * Fills the level's drop table from the configuration and turns it into props near a given
 * position. initLv must come before createNewProps, which creates nothing while the id list is
 * empty. Objects come from the pool first and from templates otherwise, and the script found on
 * them is listed until the pickup reports back through handleGetProps or handleGetChest. Only
 * battle props move nowExitPropsCount; power-ups and chests have their own lists.
 */
#include "pickups/GamePropsController.h"

#include <string>

#include "core/Consts.h"
#include "core/GameObjectPool.h"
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
    const int id = nowLvPropsIds[static_cast<std::size_t>(
        platform::Random::range(0, static_cast<int>(nowLvPropsIds.size())))];
    const data::BattlePropsCfg* cfg = data::BattlePropsCfgMgr::Instance().GetDataByID(id);
    if (!cfg) return;
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(cfg->PrefabName);
    if (!obj) {
        obj = platform::Templates::instantiate(std::string(PathConst::PropsPathBase) + cfg->PrefabName);
        if (!obj) return;
        obj->setName(cfg->PrefabName);
    }
    if (platform::Transform* group = PickupBattle::current().gamePropsGroup())
        obj->transform().setParent(group, true);
    const float x = platform::Random::range(-1.f, 1.f);
    const float z = platform::Random::range(-1.f, 1.f);
    // The offset is drawn separately for x and z, so props spread over a 2 by 2 square at the
    // height of pos.
    obj->transform().setPosition(pos + platform::Vec3{x, 0.f, z});
    PropsBase* prop = obj->getComponent<PropsBase>();
    if (!prop) return;
    prop->initCfg(cfg);
    propScripts.push_back(prop);
    ++nowExitPropsCount;
}

namespace {
// Pooled under the template's own name, placed as a prop is: within a unit of pos.
platform::SceneObject* placeNear(const std::string& name, const platform::Vec3& pos) {
    platform::SceneObject* obj = GameObjectPool::Instance().GetObj(name);
    if (!obj) {
        obj = platform::Templates::instantiate(std::string(PathConst::PropsPathBase) + name);
        if (!obj) return nullptr;
        obj->setName(name);
    }
    if (platform::Transform* group = PickupBattle::current().gamePropsGroup())
        obj->transform().setParent(group, true);
    const float x = platform::Random::range(-1.f, 1.f);
    const float z = platform::Random::range(-1.f, 1.f);
    obj->transform().setPosition(pos + platform::Vec3{x, 0.f, z});
    return obj;
}
}  // namespace

PropsBase* GamePropsController::createPowerUp(PropsType kind, const platform::Vec3& pos) {
    // Checked before anything is created, so a battle prop kind costs no object.
    if (powerUpIndex(kind) < 0) return nullptr;
    platform::SceneObject* obj = placeNear(std::string("PowerUp_") + propsTypeName(kind), pos);
    PropsBase* prop = obj ? obj->getComponent<PropsBase>() : nullptr;
    if (!prop) return nullptr;
    prop->pType = kind;
    // A power-up has no row, so strength() gives 0; getProps only passes its kind on.
    prop->initCfg(nullptr);
    powerUpScripts.push_back(prop);
    return prop;
}

Chest* GamePropsController::createChest(const platform::Vec3& pos) {
    platform::SceneObject* obj = placeNear("Chest", pos);
    Chest* chest = obj ? obj->getComponent<Chest>() : nullptr;
    if (chest) chestScripts.push_back(chest);
    return chest;
}

void GamePropsController::handleGetChest(Chest* chest) {
    std::erase(chestScripts, chest);
}

void GamePropsController::handleGetProps(PropsBase* script) {
    // A power-up was never counted, so leaving here keeps nowExitPropsCount untouched.
    if (std::erase(powerUpScripts, script) > 0) return;
    auto it = std::find(propScripts.begin(), propScripts.end(), script);
    // A prop reported twice is no longer listed, so the count drops only once.
    if (it == propScripts.end()) return;
    propScripts.erase(it);
    --nowExitPropsCount;
}

void GamePropsController::recycleAllProps() {
    // Works from the back because RecycleObj erases from this same list through handleGetProps;
    // iterators would not survive that.
    while (!propScripts.empty()) {
        PropsBase* p = propScripts.back();
        p->RecycleObj();  // removes itself from the list
        // With no controller installed the prop stays listed; popping it here keeps the loop from
        // running forever.
        if (!propScripts.empty() && propScripts.back() == p) propScripts.pop_back();
    }
    nowExitPropsCount = 0;
}

}  // namespace game
