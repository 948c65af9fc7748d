#include "app/bot/BotPlayer.h"

#include <cmath>

#include "battle/GameController.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace app {
using namespace platform;

namespace {

Vec2 flat(const Vec3& v) { return {v.x, v.z}; }

Vec2 normalizedOrZero(Vec2 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec2{0.f};
}

}  // namespace

Vec2 chooseSteering(const BotView& view, float rotation) {
    const Vec2 hero = flat(view.hero);
    constexpr float kFearRadius = 9.f;  // enemies closer than this push the hero away
    constexpr float kPanicRadius = 3.5f;

    Vec2 away{0.f};
    Vec2 packCentre{0.f};
    int near = 0;
    float nearest = 1e9f;
    for (const Vec3& e : view.enemies) {
        const Vec2 d = hero - flat(e);
        const float dist = glm::length(d);
        nearest = std::min(nearest, dist);
        if (dist < kFearRadius) {
            const float w = (kFearRadius - dist) / kFearRadius;
            away += normalizedOrZero(d) * w * w * 3.f;
            packCentre += flat(e);
            ++near;
        }
    }

    // Something to pick up: props first, then the nearest gem or coin whose surroundings are clear.
    auto danger = [&](Vec2 at) {
        float d = 0.f;
        for (const Vec3& e : view.enemies) {
            const float dist = glm::length(at - flat(e));
            if (dist < 4.f) d += 4.f - dist;
        }
        return d;
    };
    Vec2 goal{0.f};
    bool haveGoal = false;
    float best = 1e9f;
    auto consider = [&](const Vec3& p, float bonus) {
        const Vec2 at = flat(p);
        const float score = glm::length(at - hero) + 3.f * danger(at) - bonus;
        if (score < best) {
            best = score;
            goal = at;
            haveGoal = true;
        }
    };
    for (const Vec3& p : view.props) consider(p, 6.f);
    for (const Vec3& p : view.pickups) consider(p, 0.f);

    Vec2 dir{0.f};
    if (nearest < kPanicRadius) {
        // Too close: run, sliding sideways so as not to run straight into the rest of the pack.
        const Vec2 run = normalizedOrZero(away);
        dir = run + Vec2{-run.y, run.x} * (0.5f * rotation);
    } else {
        if (haveGoal) dir += normalizedOrZero(goal - hero);
        dir += away;
        if (near > 0) {
            // Kite: circle round the pack's centre at a distance.
            const Vec2 toPack = normalizedOrZero(packCentre / static_cast<float>(near) - hero);
            dir += Vec2{-toPack.y, toPack.x} * (0.8f * rotation);
        } else if (!haveGoal && !view.enemies.empty()) {
            // Enemies on screen but far: drift round them so the volleys keep landing.
            Vec2 centre{0.f};
            for (const Vec3& e : view.enemies) centre += flat(e);
            centre /= static_cast<float>(view.enemies.size());
            const Vec2 toPack = centre - hero;
            const Vec2 t = normalizedOrZero(toPack);
            dir = Vec2{-t.y, t.x} * rotation + t * (glm::length(toPack) > 12.f ? 0.6f : -0.3f);
        }
    }
    const float len = glm::length(dir);
    return len > 1.f ? dir / len : dir;
}

void BotPlayer::look() {
    static const int enemyLayer = Layers::nameToLayer("Enemy");
    static const int expLayer = Layers::nameToLayer("exp");
    static const int coinLayer = Layers::nameToLayer("coin");
    static const int propsLayer = Layers::nameToLayer("props");
    view_.enemies.clear();
    view_.pickups.clear();
    view_.props.clear();
    SceneObject* hero = SceneObject::findWithTag("Player");
    if (!hero) return;
    view_.hero = hero->transform().position();
    const float r2 = viewRadius * viewRadius;
    World::get().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const int layer = o.layer();
        if (layer != enemyLayer && layer != expLayer && layer != coinLayer && layer != propsLayer) return;
        // Only the root of a visible thing counts (its parts share the layer).
        if (Transform* p = o.transform().parent(); p && p->object().layer() == layer) return;
        const Vec3 pos = o.transform().position();
        if (sqrMagnitude(pos - view_.hero) > r2) return;
        if (layer == enemyLayer) {
            view_.enemies.push_back(pos);
        } else if (layer == propsLayer) {
            view_.props.push_back(pos);
        } else {
            view_.pickups.push_back(pos);
        }
    });
}

void BotPlayer::tapResultButton() {
    constexpr int kTouch = 1;
    if (pressedPointer_ != 0) {
        Input::feedPointer(PointerEvent{PointerPhase::Up, kTouch, Vec2{0.f}});
        pressedPointer_ = 0;
        readUntil_ = GameTime::unscaledTime() + 1.f;  // if nothing happened, look again later
        return;
    }
    const float now = GameTime::unscaledTime();
    if (readUntil_ < 0.f) readUntil_ = now + 1.5f;
    if (now < readUntil_) return;
    // The first button on screen that a tap at its middle would reach.
    Vec2 target{-1.f};
    World::get().forEachObject([&](SceneObject& o) {
        if (target.x >= 0.f || !o.activeInHierarchy()) return;
        const auto* button = o.getComponent<Button>();
        const auto* rect = o.getComponent<UiRect>();
        if (!button || !button->interactable || !button->isActiveAndEnabled() || !rect) return;
        const Vec2 centre = rect->screenBox().centre();
        if (rect->screenBox().size().x <= 0.f || UiSystem::hitTest(centre) != &o) return;
        target = centre;
    });
    if (target.x < 0.f) return;
    Input::feedPointer(PointerEvent{PointerPhase::Down, kTouch, target});
    Input::feedPointer(PointerEvent{PointerPhase::Move, kTouch, target});
    pressedPointer_ = kTouch;
}

void BotPlayer::onFrame() {
    if (const auto* gc = game::GameController::Instance;
        gc && (gc->gameState == game::GameStates::Succ || gc->gameState == game::GameStates::Fail)) {
        axes_ = Vec2{0.f};
        Input::setScriptedAxes(axes_);
        tapResultButton();
        return;
    }
    readUntil_ = -1.f;
    const float now = GameTime::time();
    if (now < nextDecision_) return;
    nextDecision_ = now + reactionSeconds;
    if (now >= nextRotationChange_) {
        // Now and then a person changes the way they circle.
        rotation_ = Random::range(0, 2) == 0 ? -1.f : 1.f;
        nextRotationChange_ = now + Random::range(6.f, 14.f);
    }
    look();
    const Vec2 want = chooseSteering(view_, rotation_);
    // A thumb does not jump: move most of the way towards the new direction.
    axes_ = glm::mix(axes_, want, 0.6f);
    if (glm::length(axes_) < 0.05f) axes_ = Vec2{0.f};
    Input::setScriptedAxes(axes_);
}

void BotPlayer::onDeactivated() { Input::clearScriptedAxes(); }

}  // namespace app
