/*
 * Lays the upgrade choices out on cards and hands the player's pick to the battle. showChoices
 * stores the choices and extras, fills the cards and selects the first one. Keys read in onFrame
 * end in onClickChoice, so they pass the same range check as any other caller. choices_ and
 * extras_ outlive hide, which is why the handlers test isShown before they use them.
 */
#include "ui/UIChooseSkillPanel.h"

#include "platform/scene/Resources.h"

#include <string>

#include "core/GameUtils.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "ui/BattleTexts.h"
#include "ui/HudBattle.h"

namespace game {
void UIChooseSkillPanel::onStart() {
    platform::checkSceneRefs(*this, "UIChooseSkillPanel", {SCENE_REF(titleLabel), SCENE_REF(pressGuard)});
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& c = cards[i];
        // The index goes into the name, so a missing part is reported for its own card, such as
        // cards[1].
        const std::string type = "UIChooseSkillPanel.cards[" + std::to_string(i) + "]";
        platform::checkSceneRefs(*this, type,
                                 {{"button", c.button},
                                  {"face", c.face},
                                  {"icon", c.icon},
                                  {"symbol", c.symbol},
                                  {"name", c.name},
                                  {"desc", c.desc},
                                  {"level", c.level},
                                  {"value", c.value}});
    }
}

void UIChooseSkillPanel::showChoices(const std::vector<SkillLvUpInfo>& choices, int lv,
                                     const ChoicePanelExtras& extras) {
    choices_ = choices;
    extras_ = extras;
    object().setActive(true);
    // New cards, even when the panel stays up for the next level: the guard starts again.
    if (pressGuard) pressGuard->restart();
    if (extras.freeChoice)
        titleLabel->setText(GameUtils::getLanguageCommonString(BattleTexts::FreeUpgrade));
    else
        titleLabel->setText(GameUtils::getLanguageCommonString(BattleTexts::LevelUp) + "  " +
                            GameUtils::getLanguageCommonString(BattleTexts::LevelPrefix) +
                            std::to_string(lv));
    if (hintLabel)
        hintLabel->setText(
            GameUtils::getLanguageCommonString(BattleTexts::choiceHintFor(platform::Input::lastKind())));
    if (rerollButton) rerollButton->object().setActive(extras.rerollsLeft > 0);
    if (rerollLabel)
        rerollLabel->setText(GameUtils::getLanguageCommonString(BattleTexts::Reroll) + " (" +
                             std::to_string(extras.rerollsLeft) + ")");
    if (skipButton) skipButton->object().setActive(extras.skipsLeft > 0);
    if (skipLabel)
        skipLabel->setText(GameUtils::getLanguageCommonString(BattleTexts::Skip) + " +" +
                           std::to_string(extras.skipCoins) + " (" + std::to_string(extras.skipsLeft) + ")");
    for (int i = 0; i < kCards; ++i) {
        Card& card = cards[i];
        const bool used = i < static_cast<int>(choices_.size());
        card.button->object().setActive(used);
        // With two choices, the cards from index 2 on are switched off and skipped before choices_
        // is indexed out of range.
        if (!used) continue;
        const ChoiceWords w = choiceWords(choices_[i], HudBattle::current().heroSkills());
        card.name->setText(w.name);
        card.desc->setText(w.desc);
        card.level->setText(w.level);
        card.value->setText(w.value);
        // The drawn icon; a choice without one shows its sign on its colour.
        if (platform::Pictures::has(w.icon))
            card.icon->setPicture(w.icon);
        else
            card.icon->setPicture(static_cast<const platform::Picture*>(nullptr));
        // Decided by what the icon holds now, so the sign and its colour also step in if a picture
        // was found but not set.
        const bool drawn = card.icon->picture() != nullptr;
        card.symbol->setText(drawn ? "" : w.symbol);
        card.icon->color = drawn ? platform::Vec4{1.f} : w.iconColor;
    }
    // Puts the highlight back on the first card, whatever was selected in the last set; with no
    // choices it does nothing.
    select(0);
}

void UIChooseSkillPanel::hide() {
    object().setActive(false);
}

bool UIChooseSkillPanel::isShown() const {
    return object().activeSelf();
}

void UIChooseSkillPanel::select(int index) {
    const int n = static_cast<int>(choices_.size());
    if (n == 0) return;
    // Wraps at both ends: with three choices, -1 gives 2 and 3 gives 0. The added n is needed
    // because % keeps the sign of a negative index.
    selected_ = ((index % n) + n) % n;
    for (int i = 0; i < kCards; ++i) cards[i].face->color = i == selected_ ? selectedColor : cardColor;
}

void UIChooseSkillPanel::onClickChoice(int index) {
    if (!isShown() || index < 0 || index >= static_cast<int>(choices_.size())) return;
    // A copy, so the choice stays valid if choices_ is replaced while the battle handles it.
    const SkillLvUpInfo choice = choices_[index];
    // Hidden before the call; hiding afterwards would close any new cards put up during it.
    hide();
    HudBattle::current().chooseSkill(choice);
}

void UIChooseSkillPanel::onClickReroll() {
    if (!isShown() || extras_.rerollsLeft <= 0) return;
    // Unlike a pick or a skip, a reroll leaves the panel up.
    HudBattle::current().rerollChoices();
}

void UIChooseSkillPanel::onClickSkip() {
    if (!isShown() || extras_.skipsLeft <= 0) return;
    hide();
    HudBattle::current().skipChoice();
}

void UIChooseSkillPanel::onFrame() {
    using platform::Key;
    if (!isShown() || !pressGuard) return;
    // Keys held when the cards came up do nothing until pressed again.
    auto fresh = [this](Key k) { return pressGuard->fresh(k); };
    // Picking a card needs the guard to be ready as well as a fresh press; moving the selection
    // needs only the fresh press.
    const bool canChoose = pressGuard->ready();
    // The loop indexes this by card, so it needs at least kCards keys.
    const Key direct[] = {Key::Num1, Key::Num2, Key::Num3};
    for (int i = 0; i < kCards; ++i) {
        if (canChoose && fresh(direct[i])) {
            onClickChoice(i);
            // The panel may be hidden or hold new cards by now, so no other key of this frame may
            // act on it.
            return;
        }
    }
    if (fresh(Key::Left) || fresh(Key::PadLeft) || fresh(Key::A)) select(selected_ - 1);
    if (fresh(Key::Right) || fresh(Key::PadRight) || fresh(Key::D)) select(selected_ + 1);
    // Comes after the moves, so a direction and Enter in the same frame choose the card just moved
    // to.
    if (canChoose && (fresh(Key::Enter) || fresh(Key::Space) || fresh(Key::PadA))) onClickChoice(selected_);
}

}  // namespace game
