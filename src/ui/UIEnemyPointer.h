#pragma once
// The off-screen enemy pointer. When the screen has gone quiet (at most two live enemies in view
// for two and a half seconds) while live enemies are left out of sight, small arrows at the
// screen's edge point towards the nearest three of them, so a battle near its end never looks
// unfinishable (an elephant that wandered off after the last gem, a straggler left behind).
// With a crowd in view the player has enough to do and the edges stay clean, and the wait keeps
// the arrows from blinking at a wave that is walking in anyway; enemies in one direction share
// one arrow. Hidden while the battle is paused (the pause panel, a level-up choice, the wait for
// the joystick) and after it. The pointer only reads the battle and draws: it changes nothing of
// the game, and it adds no objects to the world.
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Shapes;
class UiRect;
}  // namespace platform

namespace game {

// A live enemy as the pointer sees it: where it shows on the screen (pixels, top-left origin,
// possibly outside the screen) and how far it stands from the hero.
struct PointerTarget {
    platform::Vec2 screen{0.f};
    float distance = 0.f;
};

// An arrow: its tip on the screen (pixels, top-left origin) and the unit direction it points
// (screen axes, y down).
struct PointerArrow {
    platform::Vec2 tip{0.f};
    platform::Vec2 dir{0.f};
};

// Where the arrows may stand: pixels kept free from each screen edge (the top band of counters
// and bars needs more than the others).
struct PointerInsets {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

struct PointerRule {
    // The arrows show only while at most this many live enemies are in view.
    int quietOnScreen = 2;
    // At most this many arrows, for the nearest enemies out of view.
    int maxArrows = 3;
    // An enemy whose arrow would stand closer than this (pixels) to a nearer one's gets none:
    // a group out of sight is one arrow, not a pile.
    float minGap = 0.f;
};

// The arrows for these targets on a screen of that size: none while more than
// rule.quietOnScreen targets are on the screen; otherwise one for each of the nearest targets
// off the screen (at most rule.maxArrows), each on the inset frame where the line from the
// screen's centre to the target crosses it, pointing along that line. Nearest first.
std::vector<PointerArrow> pointerArrows(const std::vector<PointerTarget>& targets, platform::Vec2 screenSize,
                                        const PointerInsets& insets, const PointerRule& rule);

class UIEnemyPointer : public platform::Component {
public:
    // Set by the scene: the rectangle the arrows are laid in (the whole HUD) and the graphic
    // that draws them.
    platform::UiRect* area = nullptr;
    platform::Shapes* marks = nullptr;

    PointerRule rule{2, 3, 90.f};
    // Seconds the screen must stay quiet before the arrows show. [Limit: >= 0]
    float quietSeconds = 2.5f;
    // Canvas units kept free from the edges; the top band holds the bars and counters.
    float edgeInset = 30.f;
    float topInset = 84.f;
    // The arrow's length (tip to tail) and the width of its head in canvas units (sized for a
    // thumb-held phone screen): a pointed head on a short shaft, so it reads as a direction
    // and not as a pickup.
    float arrowLength = 56.f;
    float arrowWidth = 38.f;
    float headShare = 0.58f;   // of the length, the head's
    float shaftShare = 0.36f;  // of the head's width, the shaft's
    float rimWidth = 4.f;
    platform::Vec4 fill{1.f};
    platform::Vec4 rim{0.f, 0.f, 0.f, 1.f};

    // The arrows shown now (screen pixels), nearest first.
    const std::vector<PointerArrow>& arrows() const { return arrows_; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    void draw();

    std::vector<PointerTarget> targets_;
    std::vector<PointerArrow> arrows_;
    float quietFor_ = 0.f;
};

}  // namespace game
