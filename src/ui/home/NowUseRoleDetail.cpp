/*
 * Shows the role in use and sells its upgrades. onStart sets the fixed text and calls initNowUse,
 * which looks up the role and hands its level to upLvFresh for everything that changes with the
 * level. A purchase writes coins and level to the save and then calls upLvFresh directly, as name
 * and description stay the same. The skill pop-up is separate: a click fills it from the skill's
 * row, and closing it or leaving the page hides it.
 */
#include "ui/home/NowUseRoleDetail.h"

#include <string>

#include "core/Campaign.h"
#include "core/Consts.h"
#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Layout.h"
#include "ui/home/HomeActions.h"
#include "ui/home/HomeTexts.h"

namespace game {
namespace {

// The level of a role; a save without an entry for it plays the role at level 1.
int roleLevel(int32_t id) {
    return PlayerData::Instance().RoleInfo().get(id, 1);
}

const data::PlayerConfigCfg* roleRow(int32_t id) {
    const auto* row = data::PlayerConfigCfgMgr::Instance().GetDataByID(id);
    if (!row) platform::logError("role {} has no PlayerConfigCfg row", id);
    return row;
}

// Looks up by role and level together. Callers must expect null: upLvFresh still draws what it
// can, while a purchase stops.
const data::PlayerUpdateCfg* levelRow(int32_t id, int lv) {
    const auto* row = data::PlayerUpdateCfgMgr::Instance().GetDataByIDAndLv(id, lv);
    if (!row) platform::logError("role {} has no PlayerUpdateCfg row for level {}", id, lv);
    return row;
}

// The deactivation hook also runs while the scene is still setting the references.
void show(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void NowUseRoleDetail::onStart() {
    platform::checkSceneRefs(
        *this, "NowUseRoleDetail",
        {SCENE_REF(nowUseIcon), SCENE_REF(roleDesc), SCENE_REF(roleNameLabel), SCENE_REF(roleLvLabel),
         SCENE_REF(attackLabel), SCENE_REF(hpLabel), SCENE_REF(updateCostCoinLabel), SCENE_REF(updateBtn),
         SCENE_REF(maxLvTips), SCENE_REF(skillDetailPanel), SCENE_REF(skillDetailLabel),
         SCENE_REF(nameAndLvLayout), SCENE_REF(upLvCostLayout)});
    // The same for every role, so it is set once; upLvFresh only shows or hides it.
    maxLvTips->setText(GameUtils::getLanguageCommonString(HomeTexts::MaxLevel));
    // Not made redundant by the rebuild in upLvFresh: initNowUse returns before reaching that when
    // the role has no config row.
    nameAndLvLayout->rebuildNow();
    upLvCostLayout->rebuildNow();
    initNowUse();
}

void NowUseRoleDetail::initNowUse() {
    const int32_t id = PlayerData::Instance().RoleId();
    const int lv = roleLevel(id);
    const data::PlayerConfigCfg* role = roleRow(id);
    // The path needs only the id, so the icon is set even when the config row is missing.
    nowUseIcon->setPicture(std::string(PathConst::RoleIconPathBase) + std::to_string(id));
    if (!role) {
        // Without the row the role's top level is unknown, so no upgrade is offered; the labels
        // keep the texts they had.
        updateBtn->setActive(false);
        return;
    }
    roleDesc->setText(GameUtils::getLanguageString(role->Desc));
    roleNameLabel->setText(GameUtils::getLanguageString(role->Name));
    upLvFresh(lv, *role, levelRow(id, lv));
}

// Shared by the first display and the purchase. The caller supplies the level and its row, and the
// row may be null.
void NowUseRoleDetail::upLvFresh(int lv, const data::PlayerConfigCfg& role,
                                 const data::PlayerUpdateCfg* level) {
    roleLvLabel->setText(GameUtils::getLanguageCommonString(HomeTexts::LevelPrefix) + std::to_string(lv));
    // Without a row, attack and hit points keep their previous texts.
    if (level) {
        attackLabel->setText(GameUtils::getLanguageCommonString(HomeTexts::Attack) + ":" +
                             GameUtils::toText(level->Damage));
        hpLabel->setText(GameUtils::getLanguageCommonString(HomeTexts::Hp) + ":" +
                         GameUtils::toText(level->Hp));
    }
    // With a MaxLv of 10, level 9 still offers the upgrade at the price in level 9's own row, and
    // level 10 shows the tip instead. A level above MaxLv is treated like the top.
    if (lv < role.MaxLv) {
        maxLvTips->object().setActive(false);
        // Without the row there is no price to show, so nothing is offered.
        updateBtn->setActive(level != nullptr);
        if (level) updateCostCoinLabel->setText(std::to_string(level->UpLvCost));
    } else {
        maxLvTips->object().setActive(true);
        updateBtn->setActive(false);
    }
    // Comes last, so that the layouts work from the new texts and from what is now visible.
    nameAndLvLayout->rebuildNow();
    upLvCostLayout->rebuildNow();
}

void NowUseRoleDetail::onClickUpLvBtn() {
    PlayerData& save = PlayerData::Instance();
    // Read from the save at the click, not remembered from the last display.
    const int32_t id = save.RoleId();
    const int lv = roleLevel(id);
    const data::PlayerConfigCfg* role = roleRow(id);
    if (!role) return;
    // A saved level above the table's top (the table lost levels) counts as the top.
    if (lv >= role->MaxLv) {
        HomeActions::toast(GameUtils::getLanguageCommonString(HomeTexts::MaxLevel));
        return;
    }
    const data::PlayerUpdateCfg* level = levelRow(id, lv);
    // The last of the lookups that can fail; they all come before the coins are touched, so a
    // missing row costs the player nothing.
    if (!level) return;
    const int cost = level->UpLvCost;
    // Coins equal to the price are enough and leave a balance of 0.
    if (save.CoinCount() < cost) {
        HomeActions::toast(GameUtils::getLanguageCommonString(HomeTexts::NotEnoughCoins));
        return;
    }
    save.setCoinCount(save.CoinCount() - cost);
    Campaign::addSpent(cost);
    platform::Audio::play(SoundConst::Purchase, platform::SoundBus::Ui);
    save.updateRoleInfo(id, lv + 1);
    platform::logInfo("role {} raised to level {} for {} coins", id, lv + 1, cost);
    // Fetches the row of the new level: going from 3 to 4 pays the UpLvCost of row 3, then shows
    // the attack, hit points and next price of row 4.
    upLvFresh(lv + 1, *role, levelRow(id, lv + 1));
}

void NowUseRoleDetail::onClickSkillBtn(int index) {
    const data::PlayerConfigCfg* role = roleRow(PlayerData::Instance().RoleId());
    if (!role) return;
    // The index comes from the button, while the number of skills comes from the role: with two
    // skills only 0 and 1 pass.
    if (index < 0 || index >= static_cast<int>(role->SkillIds.size())) {
        platform::logError("role {} has no skill at index {}", role->ID, index);
        return;
    }
    const int32_t skillId = role->SkillIds[static_cast<std::size_t>(index)];
    const auto* skill = data::PlayerSkillConfigCfgMgr::Instance().GetDataByID(skillId);
    if (!skill) {
        platform::logError("skill {} has no PlayerSkillConfigCfg row", skillId);
        return;
    }
    // Reached only once the skill's row is found, so the failures above leave the pop-up as it
    // was.
    skillDetailPanel->setActive(true);
    skillDetailLabel->setText(
        GameUtils::getFormatStringByArr(GameUtils::getLanguageString(skill->Desc), skill->SkillDatas));
}

void NowUseRoleDetail::onClickCloseSkillPanel() {
    skillDetailPanel->setActive(false);
}

void NowUseRoleDetail::onDeactivated() {
    show(skillDetailPanel, false);
}

}  // namespace game
