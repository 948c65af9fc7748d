#include "ui/UIEnemyPointer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Render.h"
#include "platform/scene/SceneRefs.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"
#include "ui/HudBattle.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

// The borders count as on the screen, so a point at x = 0 is in view.
bool onScreen(Vec2 p, Vec2 screen) {
    return p.x >= 0.f && p.x <= screen.x && p.y >= 0.f && p.y <= screen.y;
}

// Where the line from the centre towards p leaves the inset frame.
Vec2 onFrame(Vec2 centre, Vec2 dir, Vec2 screen, const PointerInsets& in) {
    // t becomes the distance to the first side met along dir. From (500, 300) along (0.6, 0.8),
    // with sides at x = 970 and y = 570, the distances are 783.3 and 337.5, so the tip is (702.5,
    // 570). A zero component skips its axis and the division.
    float t = INFINITY;
    if (dir.x > 0.f) t = std::min(t, (screen.x - in.right - centre.x) / dir.x);
    if (dir.x < 0.f) t = std::min(t, (centre.x - in.left) / -dir.x);
    if (dir.y > 0.f) t = std::min(t, (screen.y - in.bottom - centre.y) / dir.y);
    if (dir.y < 0.f) t = std::min(t, (centre.y - in.top) / -dir.y);
    // Insets that overlap on a small screen make t negative; the clamp then keeps the tip at the
    // centre.
    return centre + dir * std::max(t, 0.f);
}

}  // namespace

std::vector<PointerArrow> pointerArrows(const std::vector<PointerTarget>& targets, Vec2 screenSize,
                                        const PointerInsets& insets, const PointerRule& rule) {
    std::vector<PointerArrow> arrows;
    if (screenSize.x <= 0.f || screenSize.y <= 0.f || rule.maxArrows <= 0) return arrows;
    const auto inView = std::count_if(targets.begin(), targets.end(),
                                      [&](const PointerTarget& t) { return onScreen(t.screen, screenSize); });
    // The second test also covers an empty list, where both counts are 0.
    if (inView > rule.quietOnScreen || static_cast<std::size_t>(inView) == targets.size()) return arrows;
    std::vector<std::size_t> away;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (!onScreen(targets[i].screen, screenSize)) away.push_back(i);
    // Nearest first matters below: nearer enemies claim their place on the frame before the cap is
    // reached. Equal distances keep the order of targets.
    std::stable_sort(away.begin(), away.end(),
                     [&](std::size_t a, std::size_t b) { return targets[a].distance < targets[b].distance; });
    // The centre of the inset frame, so the arrows spread over the whole frame.
    const Vec2 centre{(insets.left + screenSize.x - insets.right) * 0.5f,
                      (insets.top + screenSize.y - insets.bottom) * 0.5f};
    for (std::size_t i : away) {
        const Vec2 d = targets[i].screen - centre;
        const float len = std::hypot(d.x, d.y);
        // A target exactly at the centre has no direction, and dividing by its length would spoil
        // the tip.
        if (len <= 0.f) continue;
        const Vec2 dir = d / len;
        const Vec2 tip = onFrame(centre, dir, screenSize, insets);
        // With a gap of 90, tips 50 apart on one edge leave just the nearer enemy's arrow. The one
        // dropped doesn't count towards maxArrows.
        const bool crowded = std::any_of(arrows.begin(), arrows.end(), [&](const PointerArrow& a) {
            return std::hypot(a.tip.x - tip.x, a.tip.y - tip.y) < rule.minGap;
        });
        if (crowded) continue;
        arrows.push_back({tip, dir});
        if (static_cast<int>(arrows.size()) >= rule.maxArrows) break;
    }
    return arrows;
}

void UIEnemyPointer::onStart() {
    platform::checkSceneRefs(*this, "UIEnemyPointer", {SCENE_REF(area), SCENE_REF(marks)});
}

void UIEnemyPointer::onFrame() {
    HudBattle& battle = HudBattle::current();
    // Paused (the panel, a level-up choice, the wait for the joystick) or over: no arrows.
    const bool running = battle.isPlaying() && platform::GameTime::timeScale() > 0.f;
    targets_.clear();
    if (running) {
        // Each live enemy where it shows on the screen and how far it stands from the hero; a
        // busy screen shows no arrows, so a crowd need not be looked at to the last enemy.
        struct Sight final : game::EnemySight {
            std::vector<PointerTarget>& targets;
            const platform::Render::ScreenProjection projection;
            const Vec2 screen;
            const HudHero hero;
            const int quiet;
            int inView = 0;
            Sight(std::vector<PointerTarget>& t, const platform::Render::ScreenProjection& p, Vec2 s,
                  const HudHero& h, int q)
                : targets(t), projection(p), screen(s), hero(h), quiet(q) {}
            bool see(const Vec3& p) override {
                Vec2 at;
                if (!projection.toScreen(p, at)) return true;
                if (onScreen(at, screen) && ++inView > quiet) {
                    targets.clear();
                    return false;
                }
                const float away =
                    hero.present ? std::hypot(p.x - hero.position.x, p.z - hero.position.z) : 0.f;
                targets.push_back({at, away});
                return true;
            }
        } sight(targets_, platform::Render::screenProjection(), platform::Render::screenSize(), battle.hero(),
                rule.quietOnScreen);
        battle.liveEnemies(sight);
    }
    const float ppu = area->canvasMap().pixelsPerUnit;
    const PointerInsets insets{edgeInset * ppu, edgeInset * ppu, topInset * ppu, edgeInset * ppu};
    PointerRule scaled = rule;
    scaled.minGap = rule.minGap * ppu;
    arrows_ = running ? pointerArrows(targets_, platform::Render::screenSize(), insets, scaled)
                      : std::vector<PointerArrow>{};
    quietFor_ = arrows_.empty() ? 0.f : quietFor_ + platform::GameTime::deltaTime();
    if (quietFor_ < quietSeconds) arrows_.clear();
    draw();
}

// Each arrow a pointed head whose tip stands on the frame and a shaft behind it, inside the
// frame, on a dark rim of even width (the head grown about its incentre, the shaft by the rim on
// every side). Rims first, so that the head and the shaft join without a seam.
void UIEnemyPointer::draw() {
    marks->shapes.clear();
    const platform::CanvasMap& map = area->canvasMap();
    const Vec2 origin = area->canvasBox().min;
    const float headLength = arrowLength * headShare;
    const float shaftHalf = arrowWidth * shaftShare * 0.5f;
    for (const PointerArrow& a : arrows_) {
        const Vec2 tip = map.toCanvas(a.tip) - origin;
        const Vec2 dir{a.dir.x, -a.dir.y};  // canvas y is up
        const Vec2 side{-dir.y, dir.x};
        const Vec2 base = tip - dir * headLength;
        const Vec2 head[3] = {tip, base + side * (arrowWidth * 0.5f), base - side * (arrowWidth * 0.5f)};
        const float edge[3] = {glm::length(head[1] - head[2]), glm::length(head[2] - head[0]),
                               glm::length(head[0] - head[1])};
        const float perimeter = edge[0] + edge[1] + edge[2];
        const Vec2 centre = (head[0] * edge[0] + head[1] * edge[1] + head[2] * edge[2]) / perimeter;
        const float inradius = headLength * arrowWidth / perimeter;  // area / half the perimeter
        const float grow = (inradius + rimWidth) / inradius;
        std::vector<Vec2> headRim;
        for (const Vec2& c : head) headRim.push_back(centre + (c - centre) * grow);
        // The shaft runs from a little inside the head to the tail.
        const Vec2 tail = tip - dir * arrowLength;
        const Vec2 join = base + dir * 2.f;
        auto shaft = [&](float out) {
            const Vec2 s = side * (shaftHalf + out);
            return std::vector<Vec2>{join + s, tail - dir * out + s, tail - dir * out - s, join - s};
        };
        marks->shapes.push_back({shaft(rimWidth), rim});
        marks->shapes.push_back({std::move(headRim), rim});
        marks->shapes.push_back({shaft(0.f), fill});
        marks->shapes.push_back({{head[0], head[1], head[2]}, fill});
    }
}

}  // namespace game
