#pragma once
// The rules every screen keeps (docs/STYLE.md), checked on the live screen canvases after a
// layout pass. Sizes are CSS pixels of a landscape phone 390 CSS pixels tall: a screen of any
// size counts its height as those 390, so a desktop window and a browser at phone size agree.
//   text    every shown text is drawn at least 12 CSS px tall and stays inside its box;
//   target  every control that can be pressed is at least 48 x 48 CSS px;
//   spacing two controls that can both be pressed keep at least 8 CSS px between them;
//   panel   a text or control stays inside the panel it sits on (its nearest image);
//   over    no text lies over (or under) a control it does not belong to, unless something
//           drawn between the two covers the place where they meet (a veil, a window); no
//           control is half covered (a press reaches some of its corners and not others);
//   follows at a text size above 100 % a text is drawn larger than at 100 % (at least half the
//           asked growth), see TextSizeRecord.
// Each broken rule is one line naming the element, its text and the rule.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"
#include "support/TextFit.h"

namespace screenrules {

inline constexpr float kPhoneCssHeight = 390.f;
inline constexpr float kMinTextCss = 12.f;
inline constexpr float kMinTargetCss = 48.f;
inline constexpr float kMinGapCss = 8.f;

struct Element {
    platform::SceneObject* object = nullptr;
    platform::Label* label = nullptr;
    platform::Selectable* control = nullptr;
    platform::Image* image = nullptr;
    platform::UiBox box;  // screen pixels: the rectangle, or for a text the ink of its lines
    int order = 0;        // drawing order: later draws over earlier
};

inline std::string describe(const platform::SceneObject& o) {
    std::string name = o.name();
    if (auto* l = o.getComponent<platform::Label>(); l && !l->text().empty())
        name += " \"" + l->text() + "\"";
    else if (auto* lc = o.getComponentInChildren<platform::Label>(); lc && !lc->text().empty())
        name += " \"" + lc->text() + "\"";
    return name;
}

inline bool isAncestor(const platform::SceneObject& a, const platform::SceneObject& of) {
    for (platform::Transform* p = of.transform().parent(); p; p = p->parent())
        if (&p->object() == &a) return true;
    return false;
}

inline bool overlaps(const platform::UiBox& a, const platform::UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The gap between two boxes (0 when they touch or overlap).
inline float gapBetween(const platform::UiBox& a, const platform::UiBox& b) {
    const float dx = std::max({0.f, b.min.x - a.max.x, a.min.x - b.max.x});
    const float dy = std::max({0.f, b.min.y - a.max.y, a.min.y - b.max.y});
    return std::max(dx, dy);
}

inline float cssPerPixel() {
    return kPhoneCssHeight / platform::Input::screenSize().y;
}

inline std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

inline void gather(platform::SceneObject& o, std::vector<Element>& out, int& order) {
    using namespace platform;
    if (!o.activeSelf() || o.destroyed()) return;
    auto* r = o.getComponent<UiRect>();
    if (!r) return;
    Element e;
    e.object = &o;
    e.order = order++;
    e.box = r->screenBox();
    if (auto* l = o.getComponent<Label>(); l && l->enabled() && !l->text().empty() && l->color.w > 0.f)
        e.label = l;
    if (auto* s = o.getComponent<Selectable>(); s && s->enabled() && s->interactable) e.control = s;
    if (auto* i = o.getComponent<Image>(); i && i->enabled() && i->color.w > 0.f) e.image = i;
    out.push_back(e);
    for (Transform* c : o.transform().children()) gather(c->object(), out, order);
}

// Every element of the shown screen canvases, in drawing order.
inline std::vector<Element> shownElements() {
    using namespace platform;
    UiSystem::layoutNow();
    std::vector<Element> out;
    int order = 0;
    for (Canvas* c : Canvas::live())
        if (c->mode == CanvasMode::Screen && c->object().activeInHierarchy()) gather(c->object(), out, order);
    return out;
}

// The drawn size of a label's text in canvas units, and the box its lines take on screen.
inline float drawnUnits(const platform::Label& l, float& k, platform::UiBox& ink) {
    using namespace platform;
    const UiRect* r = l.object().getComponent<UiRect>();
    const UiBox& box = r->screenBox();
    k = r->canvasScale().y * r->canvasMap().pixelsPerUnit;
    const Vec2 units = box.size() / k;
    const float size = l.fittedSize(units);
    const Vec2 extent = l.extentAt(size, units.x) * k;
    Vec2 min = box.min;
    if (l.align == TextAlign::Center) min.x = box.centre().x - extent.x * 0.5f;
    if (l.align == TextAlign::Right) min.x = box.max.x - extent.x;
    if (l.valign == TextVAlign::Middle) min.y = box.centre().y - extent.y * 0.5f;
    if (l.valign == TextVAlign::Bottom) min.y = box.max.y - extent.y;
    ink = UiBox{min, min + extent};
    return size;
}

// Drawn text heights in CSS px by screen and element, to compare one text size with another.
using TextSizeRecord = std::map<std::string, float>;

// The broken rules of what is on screen now. `where` prefixes the record's keys (the screen's
// name); `base` holds the heights at 100 % (filled when textScale is 1, compared otherwise).
inline std::vector<std::string> brokenRules(const std::string& where, TextSizeRecord& base) {
    using namespace platform;
    std::vector<Element> all = shownElements();
    const float css = cssPerPixel();
    const float scale = Label::textScale();
    std::vector<std::string> out;
    constexpr float kSlack = 1.f;  // pixels of rounding
    // A control can be pressed when a press at its centre reaches it. One that a press reaches
    // at some of its corners and not at others is half covered: something lies over it that does
    // not hide it.
    std::vector<Element*> controls;
    for (Element& e : all) {
        if (!e.control) continue;
        auto reaches = [&](Vec2 p) {
            SceneObject* hit = UiSystem::hitTest(p);
            return hit && (hit == e.object || isAncestor(*e.object, *hit));
        };
        if (reaches(e.box.centre())) controls.push_back(&e);
        const Vec2 in = glm::min(Vec2{3.f}, e.box.size() * 0.25f);
        const Vec2 points[] = {e.box.centre(), e.box.min + in, e.box.max - in,
                               Vec2{e.box.min.x + in.x, e.box.max.y - in.y},
                               Vec2{e.box.max.x - in.x, e.box.min.y + in.y}};
        int reached = 0;
        SceneObject* over = nullptr;
        for (Vec2 p : points) {
            if (reaches(p))
                ++reached;
            else if (!over)
                over = UiSystem::hitTest(p);
        }
        if (reached > 0 && reached < 5)
            out.push_back(describe(*e.object) + ": partly covered by " +
                          (over ? describe(*over) : std::string("nothing")));
    }
    auto covered = [&](const Element& a, const Element& b, const UiBox& meet) {
        const Vec2 p = meet.centre();
        const int lo = std::min(a.order, b.order), hi = std::max(a.order, b.order);
        for (const Element& e : all) {
            if (e.order <= lo || e.order >= hi || !e.image) continue;
            if (isAncestor(*a.object, *e.object) || isAncestor(*b.object, *e.object)) continue;
            if (e.box.contains(p)) return true;
        }
        return false;
    };
    auto intersection = [](const UiBox& a, const UiBox& b) {
        return UiBox{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    };
    auto panelOf = [&](const SceneObject& o) -> const Element* {
        for (Transform* p = o.transform().parent(); p; p = p->parent()) {
            if (!p->object().getComponent<Image>()) continue;
            for (const Element& e : all)
                if (e.object == &p->object()) return &e;
            return nullptr;
        }
        return nullptr;
    };
    for (Element& e : all) {
        if (!e.label) continue;
        float k = 1.f;
        UiBox ink;
        const float units = drawnUnits(*e.label, k, ink);
        e.box = ink;
        const float heightCss = units * k * css;
        const std::string name = describe(*e.object);
        if (heightCss < kMinTextCss - 0.05f)
            out.push_back(name + ": text " + num(heightCss) + " CSS px tall, under " + num(kMinTextCss));
        const UiBox& rect = e.object->getComponent<UiRect>()->screenBox();
        if (ink.size().x > rect.size().x + kSlack || ink.size().y > rect.size().y + kSlack)
            out.push_back(name + ": text leaves its box");
        const std::string key = where + "|" + e.object->name() + "|" + std::to_string(e.order);
        if (scale <= 1.f) {
            base[key] = heightCss;
        } else if (auto it = base.find(key); it != base.end()) {
            const float want = it->second * (1.f + (scale - 1.f) * 0.5f);
            if (heightCss < want - 0.05f)
                out.push_back(name + ": text does not follow the text size (" + num(heightCss) +
                              " CSS px at " + num(scale * 100.f) + " %, " + num(it->second) + " at 100 %)");
        }
    }
    for (Element* c : controls) {
        const Vec2 s = c->box.size() * css;
        if (s.x < kMinTargetCss - 0.05f || s.y < kMinTargetCss - 0.05f)
            out.push_back(describe(*c->object) + ": target " + num(s.x) + " x " + num(s.y) +
                          " CSS px, under " + num(kMinTargetCss));
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Element &a = *controls[i], &b = *controls[j];
            if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
            const float gap = gapBetween(a.box, b.box) * css;
            if (gap < kMinGapCss - 0.05f && !covered(a, b, intersection(a.box, b.box)))
                out.push_back(describe(*a.object) + " and " + describe(*b.object) + ": spacing " + num(gap) +
                              " CSS px, under " + num(kMinGapCss));
        }
    for (const Element& e : all) {
        if (!e.label && !e.control) continue;
        const Element* panel = panelOf(*e.object);
        if (!panel) continue;
        const UiBox& b = e.box;
        const UiBox& pb = panel->box;
        if (b.min.x < pb.min.x - kSlack || b.min.y < pb.min.y - kSlack || b.max.x > pb.max.x + kSlack ||
            b.max.y > pb.max.y + kSlack)
            out.push_back(describe(*e.object) + ": leaves its panel " + panel->object->name());
    }
    for (const Element& t : all) {
        if (!t.label) continue;
        for (const Element* c : controls) {
            if (c->object == t.object || isAncestor(*c->object, *t.object)) continue;
            if (!overlaps(t.box, c->box)) continue;
            // A text wholly under a control drawn after it lies behind that control (a veil that
            // closes a window when tapped outside it).
            const bool under = c->order > t.order && c->box.contains(t.box.min) && c->box.contains(t.box.max);
            if (under) continue;
            if (!covered(t, *c, intersection(t.box, c->box)))
                out.push_back(describe(*t.object) + ": text over the control " + describe(*c->object));
        }
    }
    return out;
}

}  // namespace screenrules
