/*
 * Builds the list of battle props on the magic panel and sells their upgrades. onStart creates the
 * rows from the template and gives each its prop id; later activations redraw them. A row
 * remembers only that id: the level comes from PlayerData and the prices and strengths from the
 * config row at each redraw or click. A purchase therefore writes the save first and then calls
 * freshUI.
 */
#include "ui/home/MagicUI.h"

#include <string>

#include "core/Campaign.h"
#include "core/Consts.h"
#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "core/SoundConst.h"
#include "data/ConfigManagers.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Graphics.h"
#include "ui/home/HomeActions.h"
#include "ui/home/HomeTexts.h"

namespace game {
namespace {

// A missing row is logged here, so callers only test for null and stop.
const data::BattlePropsCfg* propRow(int32_t id) {
    const auto* row = data::BattlePropsCfgMgr::Instance().GetDataByID(id);
    if (!row) platform::logError("prop {} has no BattlePropsCfg row", id);
    return row;
}

// The bought level of a prop; a save without an entry for it plays the prop at level 1.
int propLevel(int32_t id) {
    return PlayerData::Instance().MagicInfo().get(id, 1);
}

// The price of going from level lv to lv + 1, or -1 when the row has none. Levels start at 1,
// so element 0 is never a price: a saved level 0 has none and nothing is sold.
int priceFrom(const data::BattlePropsCfg& row, int lv) {
    // With UnlockCosts of 0, 100, 200 the price from level 2 is element 2, so 200, and from level
    // 3 there is none. Callers must test for a negative result, since a price of 0 is valid.
    if (lv < 1 || lv >= static_cast<int>(row.UnlockCosts.size())) {
        platform::logError("prop {} has no price for level {} in UnlockCosts", row.ID, lv);
        return -1;
    }
    return row.UnlockCosts[static_cast<std::size_t>(lv)];
}

void show(platform::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void MagicUI::onActivated() {
    freshItems();
}

void MagicUI::onStart() {
    platform::checkSceneRefs(*this, "MagicUI", {SCENE_REF(magicItemPrefab), SCENE_REF(magicItemContent)});
    initItems();
}

void MagicUI::initItems() {
    if (!magicItemContent) {
        platform::logError("the magic panel has no content object for its rows");
        return;
    }
    // Removes the placeholder before any row is added, while it is still the first child.
    if (!magicItemContent->children().empty())
        platform::SceneObject::destroy(magicItemContent->children().front()->object());
    const auto& props = data::BattlePropsCfgMgr::Instance();
    // One slot for each config row, null until its row is built. A slot whose row fails stays
    // null, so readers of items test each entry.
    items.assign(props.size(), nullptr);
    props.forEachRecord([this](const data::BattlePropsCfg& row) {
        // Guards the index below: with 4 config rows an id of 5 would fall outside items. Such a
        // prop is skipped and the others still get their rows.
        if (row.ID < 1 || row.ID > static_cast<int32_t>(items.size())) {
            platform::logError("prop id {} is outside 1 to {}: no row on the magic panel", row.ID,
                               items.size());
            return;
        }
        platform::SceneObject* obj = platform::Templates::instantiate(magicItemPrefab, magicItemContent);
        if (!obj) return;
        obj->transform().setLocalScale(platform::Vec3{1.f});
        obj->transform().setLocalRotation(platform::Quat{1.f, 0.f, 0.f, 0.f});
        obj->transform().setLocalPosition(platform::Vec3{0.f});
        obj->setActive(true);
        auto* item = obj->getComponentInChildren<MagicDetailItem>(true);
        if (!item) {
            platform::logError("the magic row template \"{}\" has no MagicDetailItem", magicItemPrefab);
            return;
        }
        // Placed by id, not by the order of creation: prop 3 sits at items[2].
        items[static_cast<std::size_t>(row.ID - 1)] = item;
        item->initUI(row.ID);
    });
}

void MagicUI::freshItems() {
    for (MagicDetailItem* item : items)
        if (item) item->freshUI();
}

void MagicDetailItem::initUI(int id) {
    // Must be set before freshUI, which looks everything up by it.
    magicId = id;
    if (const auto* row = propRow(id); row && magicIcon)
        magicIcon->setPicture(std::string(PathConst::MagicIconPathBase) + row->Icon);
    freshUI();
}

void MagicDetailItem::freshUI() {
    const data::BattlePropsCfg* row = propRow(magicId);
    if (!row) return;
    const int lv = propLevel(magicId);
    if (magicNameAndLv)
        magicNameAndLv->setText(GameUtils::getLanguageString(row->Name) + "  " +
                                GameUtils::getLanguageCommonString(HomeTexts::LevelPrefix) +
                                std::to_string(lv));
    if (magicDesc) {
        const std::string desc = GameUtils::getLanguageString(row->Desc);
        // Params holds level 1 at element 0, one off from UnlockCosts: at level 2 the strength is
        // Params[1], while the price of the next level is UnlockCosts[2].
        if (lv >= 1 && lv <= static_cast<int>(row->Params.size()))
            magicDesc->setText(
                GameUtils::getFormatString(desc, row->Params[static_cast<std::size_t>(lv - 1)]));
        else {
            platform::logError("prop {} has no strength for level {} in Params", magicId, lv);
            magicDesc->setText(desc);
        }
    }
    // Returns before the price is looked up, so a prop at the top level needs no further
    // UnlockCosts entry and logs no error for it.
    if (lv >= kMaxLevel) {
        show(upLvBtn, false);
        show(maxLvObj, true);
        return;
    }
    const int price = priceFrom(*row, lv);
    // A missing price hides the button too; the cost label then keeps its old text.
    show(upLvBtn, price >= 0);
    show(maxLvObj, false);
    if (upLvCost && price >= 0) upLvCost->setText(std::to_string(price));
}

void MagicDetailItem::onClickUpLvBtn() {
    PlayerData& save = PlayerData::Instance();
    const int lv = propLevel(magicId);
    const data::BattlePropsCfg* row = propRow(magicId);
    if (!row) return;
    if (lv >= kMaxLevel) {
        HomeActions::toast(GameUtils::getLanguageCommonString(HomeTexts::MaxLevel));
        return;
    }
    const int cost = priceFrom(*row, lv);
    // Nothing has been changed up to here, so the early returns leave coins and level as they
    // were.
    if (cost < 0) return;
    // Having exactly the price is enough: 100 coins pay a cost of 100 and leave 0.
    if (save.CoinCount() < cost) {
        HomeActions::toast(GameUtils::getLanguageCommonString(HomeTexts::NotEnoughCoins));
        return;
    }
    save.setCoinCount(save.CoinCount() - cost);
    Campaign::addSpent(cost);
    platform::Audio::play(SoundConst::Purchase, platform::SoundBus::Ui);
    // Has to precede freshUI, which reads the level back from the save. lv still holds the old
    // level, hence lv + 1 here and in the log.
    save.updateMagicInfo(magicId, lv + 1);
    platform::logInfo("prop {} raised to level {} for {} coins", magicId, lv + 1, cost);
    freshUI();
}

}  // namespace game
