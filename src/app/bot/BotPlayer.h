#pragma once
// The built-in player of --bot. It steers the movement axes as a person with a thumb on the
// joystick would: away from the nearest enemies, over gems, coins and props when the way is
// safe, round the pack when it closes in. It sees only what the screen shows: objects on the
// visible layers within the camera's view of the hero, the buttons on screen, and nothing of
// the game's inner state.
#include <string>
#include <vector>

#include "app/bot/BotDodge.h"
#include "app/bot/ScreenReader.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/ObjectRef.h"

namespace app {

struct BotView {
    platform::Vec3 hero{0.f};
    std::vector<platform::Vec3> enemies;
    std::vector<platform::Vec3> pickups;  // gems and coins
    std::vector<platform::Vec3> props;
    // The HUD's arrows towards enemies out of sight, as pushes of the stick (x right, y
    // forward), nearest first.
    std::vector<platform::Vec2> arrows;
};

// The direction a player would push, from what is on screen; length 0..1, x right, y forward.
// rotation is +1 or -1: the way the bot circles the pack.
platform::Vec2 chooseSteering(const BotView& view, float rotation);

// The bot's rule on the level-up panel, from the texts each card shows: the first card whose
// name comes earliest in `preference` (skill names, most wanted first); a card with none of
// them (a coin card) only when nothing else is offered. Returns the card's index, -1 for none.
int chooseUpgradeCard(const std::vector<std::vector<std::string>>& cardTexts,
                      const std::vector<std::string>& preference);

// What the bot does on the level-up panel: take a card, draw anew, or skip for coins.
struct UpgradeAction {
    enum Kind { Take, Reroll, Skip } kind = Take;
    int card = 0;  // for Take
};

// The bot's whole rule on the panel: a reroll (while one is offered, rerollShown) when no card
// offers one of its first `wanted` wishes; a skip (while one is offered, skipCoins >= 0 the coins
// it pays) when only coin cards are left and the skip pays more than a coin card's 10; otherwise
// the card of chooseUpgradeCard.
UpgradeAction chooseUpgradeAction(const std::vector<std::vector<std::string>>& cardTexts,
                                  const std::vector<std::string>& preference, bool rerollShown, int skipCoins,
                                  std::size_t wanted = 2);

// The bot's campaign rule at home: after two losses in a row, a chapter won before (it pays less
// but surely), one further down for each further loss, before the highest chapter open again.
// Returns the step of the chapter choice from the highest: 0, or -1, -2, ... (never below 1).
int chooseChapterStep(int lossesInRow, int savedChapter);

// The bot's rule on the magic page: the cheapest price within limit, as the index into prices
// (a price of each upgrade button shown); -1 when none is within it.
int cheapestWithin(const std::vector<int>& prices, int limit);

class BotPlayer : public platform::Component {
public:
    // How far from the hero the screen shows the ground, in world units.
    float viewRadius = 22.f;
    // A person re-reads the screen and moves the thumb a few times a second.
    float reactionSeconds = 0.12f;

    const BotView& view() const { return view_; }

protected:
    void onFrame() override;
    void onDeactivated() override;

private:
    void look();
    // The home screen: a look at the role page, a level bought when affordable, then start.
    void planHome();
    // A level-up panel on screen: read the cards and tap one. False when there is none.
    bool planUpgradeChoice();

    BotView view_;
    // The HUD's off-screen enemy pointer, looked for again at most once a second when gone.
    platform::ObjectRef pointer_;
    float pointerSearchAt_ = -1.f;
    platform::Vec2 axes_{0.f};
    float nextDecision_ = 0.f;
    float rotation_ = 1.f;
    float nextRotationChange_ = 0.f;
    ScreenReader screen_;
    HazardWatch hazards_;
    // Losses in a row, counted once per result page.
    int lossesInRow_ = 0;
    bool resultCounted_ = false;
};

}  // namespace app
