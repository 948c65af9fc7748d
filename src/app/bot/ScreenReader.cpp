/*
 * Works through a list of planned steps by reading the live buttons and feeding touch events to
 * Input. Once a plan is set, each call of frame moves it on: it waits out the step's reading time,
 * collects the buttons, lets the step's Choice pick one and presses its centre. The release
 * follows on the next call, and a step that finds no button is dropped in the end. The Choice
 * makers return closures that take the first match in scene order.
 */
#include "app/bot/ScreenReader.h"

#include <algorithm>
#include <cctype>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace app {
using namespace platform;

namespace {

constexpr int kTouch = 1;
// A step whose button never shows is dropped after this long.
constexpr float kPatienceSeconds = 3.f;

// Digits only, so "1,200", "-5" and "Lv 3" are refused and std::stoll is not handed text without a
// number.
bool isNumber(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::vector<ScreenButton> buttonsOnScreen() {
    std::vector<ScreenButton> out;
    World::instance().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const auto* control = o.getComponent<Selectable>();
        const auto* rect = o.getComponent<UiRect>();
        if (!control || !control->interactable || !control->isActiveAndEnabled() || !rect) return;
        const Vec2 centre = rect->screenBox().centre();
        // The hit test must return this very object: a button covered at its middle by a panel is
        // left out, as a tap there would land on the panel.
        if (rect->screenBox().size().x <= 0.f || UiSystem::hitTest(centre) != &o) return;
        ScreenButton b{&o, centre, {}, false, false};
        if (const auto* toggle = dynamic_cast<const Toggle*>(control)) {
            b.isToggle = true;
            b.isOn = toggle->isOn();
        }
        std::vector<Label*> labels;
        o.getComponentsInChildren<Label>(labels);
        for (const Label* l : labels) b.texts.push_back(l->text());
        out.push_back(std::move(b));
    });
    return out;
}

ScreenReader::Choice ScreenReader::anyButton() {
    return [](const std::vector<ScreenButton>& all) -> const ScreenButton* {
        for (const ScreenButton& b : all)
            if (!b.isToggle) return &b;
        return nullptr;
    };
}

ScreenReader::Choice ScreenReader::uncheckedToggle() {
    return [](const std::vector<ScreenButton>& all) -> const ScreenButton* {
        for (const ScreenButton& b : all)
            if (b.isToggle && !b.isOn) return &b;
        return nullptr;
    };
}

ScreenReader::Choice ScreenReader::named(std::string objectName) {
    return [name = std::move(objectName)](const std::vector<ScreenButton>& all) -> const ScreenButton* {
        for (const ScreenButton& b : all)
            if (b.object->name() == name) return &b;
        return nullptr;
    };
}

ScreenReader::Choice ScreenReader::captioned(std::string text) {
    return [text = std::move(text)](const std::vector<ScreenButton>& all) -> const ScreenButton* {
        for (const ScreenButton& b : all)
            if (std::find(b.texts.begin(), b.texts.end(), text) != b.texts.end()) return &b;
        return nullptr;
    };
}

ScreenReader::Choice ScreenReader::affordable(std::string text, int coins) {
    return [text = std::move(text), coins](const std::vector<ScreenButton>& all) -> const ScreenButton* {
        for (const ScreenButton& b : all) {
            // The caption and the price must be on the same button. With 120 coins, texts of "Buy"
            // and "100" match, "Buy" and "150" do not.
            if (std::find(b.texts.begin(), b.texts.end(), text) == b.texts.end()) continue;
            for (const std::string& t : b.texts)
                if (isNumber(t) && std::stoll(t) <= coins) return &b;
        }
        return nullptr;
    };
}

void ScreenReader::plan(std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    readUntil_ = -1.f;
}

void ScreenReader::plan(std::initializer_list<Step> steps) {
    steps_.assign(steps.begin(), steps.end());
    next_ = 0;
    readUntil_ = -1.f;
}

void ScreenReader::frame() {
    // The release comes before any other work and takes the whole frame, so a press spans two
    // calls. It also goes out when a new plan was set in between, because plan leaves held_ alone.
    if (held_) {
        Input::feedPointer(PointerEvent{PointerPhase::Up, kTouch, heldAt_});
        held_ = false;
        return;
    }
    if (next_ >= steps_.size()) return;
    const float now = GameTime::unscaledTime();
    // A negative readUntil_ means the step has not started. A step of 0.5 s begun at 10 may tap
    // from 10.5 and is given up from 13.5.
    if (readUntil_ < 0.f) {
        readUntil_ = now + steps_[next_].readSeconds;
        giveUpAt_ = readUntil_ + kPatienceSeconds;
    }
    if (now < readUntil_) return;
    const std::vector<ScreenButton> all = buttonsOnScreen();
    const ScreenButton* target = steps_[next_].choose(all);
    if (!target) {
        if (now >= giveUpAt_) {
            ++next_;
            readUntil_ = -1.f;
        }
        return;
    }
    Input::feedPointer(PointerEvent{PointerPhase::Down, kTouch, target->centre});
    Input::feedPointer(PointerEvent{PointerPhase::Move, kTouch, target->centre});
    held_ = true;
    heldAt_ = target->centre;
    ++next_;
    readUntil_ = -1.f;
}

}  // namespace app
