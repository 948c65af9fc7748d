#pragma once
// The magic panel: one row per battle prop with its level, what it does at that level and its
// upgrade for coins.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class Label;
class SceneObject;
class Transform;
}  // namespace platform

namespace game {

class MagicDetailItem : public platform::Component {
public:
    // Set on the row template.
    platform::Label* magicNameAndLv = nullptr;
    platform::Label* magicDesc = nullptr;
    platform::Label* upLvCost = nullptr;
    platform::Image* magicIcon = nullptr;
    platform::SceneObject* upLvBtn = nullptr;
    platform::SceneObject* maxLvObj = nullptr;
    int32_t magicId = 0;

    // Levels run from 1 to this; a prop below it can be raised.
    static constexpr int kMaxLevel = 5;

    void initUI(int id);
    void freshUI();
    // Raises the prop one level for UnlockCosts[level].
    void onClickUpLvBtn();
};

class MagicUI : public platform::Component {
public:
    // Set by the scene: the template path of one row and the list's content object, which holds
    // a placeholder row as its first child.
    std::string magicItemPrefab;
    platform::Transform* magicItemContent = nullptr;
    // One row per prop row, index = prop id - 1; empty until the rows are built.
    std::vector<MagicDetailItem*> items;

    void initItems();
    void freshItems();

protected:
    void onActivated() override;
    void onStart() override;
};

}  // namespace game
