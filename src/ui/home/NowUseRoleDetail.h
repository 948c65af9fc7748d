#pragma once
// The role panel: the role in use with its level, attack and hit points, its upgrade for coins
// and the descriptions of its skills.
#include "platform/scene/Component.h"

namespace platform {
class Image;
class Label;
class LayoutGroup;
class SceneObject;
}  // namespace platform

namespace data {
struct PlayerConfigCfg;
struct PlayerUpdateCfg;
}  // namespace data

namespace game {

class NowUseRoleDetail : public platform::Component {
public:
    // Set by the scene.
    platform::Image* nowUseIcon = nullptr;
    platform::Label* roleDesc = nullptr;
    platform::Label* roleNameLabel = nullptr;
    platform::Label* roleLvLabel = nullptr;
    platform::Label* attackLabel = nullptr;
    platform::Label* hpLabel = nullptr;
    platform::Label* updateCostCoinLabel = nullptr;
    platform::SceneObject* updateBtn = nullptr;
    platform::Label* maxLvTips = nullptr;
    platform::SceneObject* skillDetailPanel = nullptr;
    platform::Label* skillDetailLabel = nullptr;
    platform::LayoutGroup* nameAndLvLayout = nullptr;
    platform::LayoutGroup* upLvCostLayout = nullptr;

    void initNowUse();
    // Raises the role one level for the price of its current level's row.
    void onClickUpLvBtn();
    // index: the skill's place in the role's SkillIds.
    void onClickSkillBtn(int index);
    void onClickCloseSkillPanel();

protected:
    void onStart() override;
    // Leaving the role page closes the skill pop-up, so it never stays over another page.
    void onDeactivated() override;

private:
    void upLvFresh(int lv, const data::PlayerConfigCfg& role, const data::PlayerUpdateCfg* level);
};

}  // namespace game
