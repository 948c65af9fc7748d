#pragma once
// The upgrade-choice panel of a level-up: three cards with the choices of the level-up draw.
// A card is chosen by a tap, by the keys 1 to 3, by the arrows (or the gamepad's pad) and
// Enter (or the gamepad's A). The battle stands still while the panel is up; the battle
// controller opens it and takes the answer (HudBattle::chooseSkill). Only input that begins
// after the choices show counts, and no card is chosen within the guard's first moment.
#include <array>
#include <vector>

#include "core/SkillTypes.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class PressGuard;
class Image;
class Label;
}  // namespace platform

namespace game {

// What the panel offers beside the cards: the rerolls and skips left in the battle, the coins a
// skip pays, and whether it is a chest's free choice rather than a level-up.
struct ChoicePanelExtras {
    int rerollsLeft = 0;
    int skipsLeft = 0;
    int skipCoins = 0;
    bool freeChoice = false;
};

class UIChooseSkillPanel : public platform::Component {
public:
    struct Card {
        platform::Button* button = nullptr;
        platform::Image* face = nullptr;  // the card's background, tinted when selected
        platform::Image* icon = nullptr;
        platform::Label* symbol = nullptr;
        platform::Label* name = nullptr;
        platform::Label* desc = nullptr;
        platform::Label* level = nullptr;
        platform::Label* value = nullptr;
    };
    static constexpr int kCards = 3;

    // Set by the scene.
    std::array<Card, kCards> cards{};
    platform::Label* titleLabel = nullptr;  // "Level up!" and the level reached
    // On the panel: no card is chosen by a press that began before the choices showed or
    // within its guard time after.
    platform::PressGuard* pressGuard = nullptr;
    // The reroll and skip buttons and their captions (with the number left); a button with none
    // left is hidden.
    platform::Button* rerollButton = nullptr;
    platform::Label* rerollLabel = nullptr;
    platform::Button* skipButton = nullptr;
    platform::Label* skipLabel = nullptr;
    // How to choose, named for the input used last (a tap on touch, the stick and A on a
    // gamepad, the keys on a keyboard); may be null.
    platform::Label* hintLabel = nullptr;
    platform::Vec4 cardColor{0.2f, 0.23f, 0.33f, 1.f};
    platform::Vec4 selectedColor{0.42f, 0.36f, 0.14f, 1.f};

    // Shows the choices (three, from the level-up draw) for the level lv. Shorter lists hide the
    // spare cards.
    void showChoices(const std::vector<SkillLvUpInfo>& choices, int lv, const ChoicePanelExtras& extras = {});
    const ChoicePanelExtras& extras() const { return extras_; }
    // The buttons: a new draw, or no upgrade for the coins.
    void onClickReroll();
    void onClickSkip();
    void hide();
    bool isShown() const;
    const std::vector<SkillLvUpInfo>& choices() const { return choices_; }
    int selected() const { return selected_; }

    // A card's tap (index 0 to 2): the choice goes to the battle controller.
    void onClickChoice(int index);

protected:
    // The panel is built hidden, so it starts when it is first shown.
    void onStart() override;
    void onFrame() override;

private:
    void select(int index);

    std::vector<SkillLvUpInfo> choices_;
    ChoicePanelExtras extras_;
    int selected_ = 0;
};

}  // namespace game
