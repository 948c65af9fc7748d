/*
 * Lays out the canvases, draws them through ImGui's background draw list and turns pointer events
 * into clicks. install hooks the three parts into the engine's phases, the render overlay and the
 * input handlers. layout stores the box of each rectangle and the visible flag of each canvas;
 * drawing and hit-testing only read these, so a moved rectangle counts at its old place until
 * layout runs again. handlePointer follows a single press, kept in press(), from Down to Up.
 */
#include "platform/ui/Ui.h"

#include <imgui.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextLayout.h"

namespace platform {
namespace Fonts::detail {
ImFont* font();
}
namespace detail {
void settleLayout(SceneObject& root);
}

namespace {

// The press under way. pointer is -1 when there is none; target can be empty while pointer is set,
// when the press is swallowed without a control to click.
struct PressState {
    ObjectRef target;  // the selectable's object
    int pointer = -1;
};

PressState& press() {
    static PressState p;
    return p;
}

ObjectRef& topLayerRef() {
    static ObjectRef r;
    return r;
}

bool shown(const SceneObject& o) {
    return o.activeInHierarchy() && !o.destroyed();
}

// A canvas inside another canvas's tree is laid out, drawn and hit as part of that tree.
bool liveRoot(Canvas& c) {
    return shown(c.object()) && !c.rect().parentRect();
}

// --- layout ---------------------------------------------------------------------------------

void placeTree(UiRect& r) {
    for (Transform* c : r.transform().children()) {
        SceneObject& o = c->object();
        if (!o.activeSelf()) continue;
        // A child without a UiRect ends its branch: nothing beneath it is placed, and drawTree and
        // collect stop there too.
        if (auto* child = o.getComponent<UiRect>()) {
            // The second argument is where the parent's local origin lies on the canvas: with a
            // canvas minimum of 100, a local minimum of -50 and scale 2 it is 200.
            child->place(r.localBox(), r.canvasBox().min - r.localBox().min * r.canvasScale(),
                         r.canvasScale(), r.canvasMap());
            placeTree(*child);
        }
    }
}

// --- drawing --------------------------------------------------------------------------------

ImU32 rgba(Vec4 c) {
    // Clamping keeps a channel from spilling into its neighbour's bits; adding 0.5 rounds to the
    // nearest step, so 0.5 becomes 128.
    const Vec4 k = glm::clamp(c, Vec4{0.f}, Vec4{1.f});
    return IM_COL32(static_cast<int>(k.x * 255.f + 0.5f), static_cast<int>(k.y * 255.f + 0.5f),
                    static_cast<int>(k.z * 255.f + 0.5f), static_cast<int>(k.w * 255.f + 0.5f));
}

// Breaks the text into lines and places them in a box of screen pixels, y down. A wrapPixels of 0
// breaks only at the line breaks in the text.
void drawText(ImDrawList* dl, std::string_view text, const UiBox& screen, float pixelSize, float wrapPixels,
              TextAlign align, TextVAlign valign, Vec4 color, bool shadow, Vec4 shadowColor) {
    ImFont* font = Fonts::detail::font();
    if (!font || text.empty() || pixelSize < 1.f) return;
    // Text set before the font loaded is checked here: anything missing comes next frame.
    Fonts::require(text);
    static std::vector<TextLine> lines;
    breakLines(text, pixelSize, wrapPixels, lines);
    const float lh = Fonts::lineHeight(pixelSize);
    const float total = lh * static_cast<float>(lines.size());
    float y = screen.min.y;
    // Two lines of 20 in a box from 100 to 200 start at 150 - 20 = 130.
    if (valign == TextVAlign::Middle) y = screen.centre().y - total * 0.5f;
    if (valign == TextVAlign::Bottom) y = screen.max.y - total;
    const ImU32 col = rgba(color);
    // The edge takes on the text's alpha, so both fade together.
    const ImU32 sh = rgba(Vec4{shadowColor.x, shadowColor.y, shadowColor.z, shadowColor.w * color.w});
    // The edge is four copies shifted diagonally by this much: 2 pixels at size 36, and never
    // under one.
    const float off = std::max(1.f, pixelSize / 18.f);
    for (const TextLine& l : lines) {
        float x = screen.min.x;
        if (align == TextAlign::Center) x = screen.centre().x - l.width * 0.5f;
        if (align == TextAlign::Right) x = screen.max.x - l.width;
        const char* b = text.data() + l.begin;
        const char* e = text.data() + l.end;
        if (shadow) {
            for (auto [dx, dy] : {std::pair{off, off}, {-off, off}, {off, -off}, {-off, -off}})
                dl->AddText(font, pixelSize, ImVec2(std::round(x + dx), std::round(y + dy)), sh, b, e);
        }
        dl->AddText(font, pixelSize, ImVec2(std::round(x), std::round(y)), col, b, e);
        y += lh;
    }
}

// Looks at the object itself only, so a caption on a child object keeps its colour while its
// button is pressed or disabled.
Vec4 tintOf(const SceneObject& o) {
    if (auto* s = o.getComponent<Selectable>()) return s->tint();
    return Vec4{1.f};
}

void drawElement(ImDrawList* dl, SceneObject& o, const UiRect& r) {
    const UiBox& box = r.screenBox();
    // Pixels per local unit. Radii, outlines and font sizes follow the vertical scale alone.
    const float k = r.canvasScale().y * r.canvasMap().pixelsPerUnit;
    for (const auto& comp : o.components()) {
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(comp.get())) {
            const Vec4 c = img->color * tintOf(o);
            if (c.w <= 0.f) continue;
            const float round = img->cornerRadius * k;
            const ImVec2 a(box.min.x, box.min.y), b(box.max.x, box.max.y);
            // A texture of 0 means there is no picture to show, and the rectangle is filled with
            // the plain colour instead.
            const uint64_t tex = img->picture() ? Render::pictureTexture(*img->picture()) : 0;
            if (tex)
                dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), a, b,
                                    ImVec2(0, 0), ImVec2(1, 1), rgba(c), round);
            else
                dl->AddRectFilled(a, b, rgba(c), round);
            if (img->outlineWidth > 0.f)
                dl->AddRect(a, b, rgba(img->outlineColor * Vec4{1.f, 1.f, 1.f, c.w}), round, 0,
                            img->outlineWidth * k);
        } else if (auto* marks = dynamic_cast<Shapes*>(comp.get())) {
            const Vec4 tint = marks->color * tintOf(o);
            const float kx = r.canvasScale().x * r.canvasMap().pixelsPerUnit;
            std::vector<ImVec2> pts;
            for (const Shapes::Shape& s : marks->shapes) {
                const Vec4 c = s.color * tint;
                // Fewer than three points enclose no area.
                if (c.w <= 0.f || s.points.size() < 3) continue;
                pts.clear();
                // Shape points count up from the bottom edge while the screen counts down: y 10 at
                // k 2 under a bottom edge of 300 lands at 280.
                for (const Vec2& p : s.points) pts.emplace_back(box.min.x + p.x * kx, box.max.y - p.y * k);
                dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), rgba(c));
            }
        } else if (auto* label = dynamic_cast<Label*>(comp.get())) {
            const Vec4 c = label->color * tintOf(o);
            if (c.w <= 0.f) continue;
            // fittedSize works in canvas units, so the box is divided by k here and the result
            // multiplied by k below. The test avoids a division by zero for an object scaled to
            // nothing.
            const float size = k > 0.f ? label->fittedSize(box.size() / k) : label->fontSize;
            drawText(dl, label->text(), box, size * k, label->wrap ? box.size().x + 0.5f : 0.f, label->align,
                     label->valign, c, label->shadow, label->shadowColor);
        }
    }
}

// A parent is drawn before its children, so children lie over it and later siblings over earlier
// ones. An inactive object hides its whole branch.
void drawTree(ImDrawList* dl, SceneObject& o) {
    if (!o.activeSelf() || o.destroyed()) return;
    auto* r = o.getComponent<UiRect>();
    if (!r) return;
    drawElement(dl, o, *r);
    for (Transform* c : o.transform().children()) drawTree(dl, c->object());
}

void drawWorldTexts(ImDrawList* dl) {
    // World text sizes are meant for a screen 720 pixels high: at 1080 a size of 20 is drawn at
    // 30, before the text scale and the object's own scale.
    const float screenScale = Render::screenSize().y / 720.f;
    const Render::ScreenProjection projection = Render::screenProjection();
    for (WorldText* t : WorldText::live()) {
        if (!t->enabled() || !shown(t->object()) || t->text().empty()) continue;
        Vec2 at;
        if (!projection.toScreen(t->transform().position() + t->worldOffset, at)) continue;
        const float px =
            t->fontSize * Label::textScale() * screenScale * std::abs(t->transform().lossyScale().x);
        // The box serves only to centre the text on the point; without wrapping its width sets no
        // limit.
        const UiBox box{at - Vec2{1000.f, px}, at + Vec2{1000.f, px}};
        drawText(dl, t->text(), box, px, 0.f, TextAlign::Center, TextVAlign::Middle, t->color, t->shadow,
                 Vec4{0.f, 0.f, 0.f, 0.85f});
    }
}

void drawJoysticks(ImDrawList* dl) {
    for (Joystick* j : Joystick::live()) {
        if (!j->visible || !j->held() || !j->isActiveAndEnabled()) continue;
        const float r = j->radiusPixels();
        const ImVec2 c(j->centre().x, j->centre().y), k(j->knob().x, j->knob().y);
        dl->AddCircleFilled(c, r, IM_COL32(255, 255, 255, 40), 48);
        dl->AddCircle(c, r, IM_COL32(255, 255, 255, 140), 48, std::max(2.f, r / 30.f));
        dl->AddCircleFilled(k, r * 0.42f, IM_COL32(255, 255, 255, 170), 32);
    }
}

// --- hit-testing ----------------------------------------------------------------------------

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    // Appends in the same order as drawTree draws, so hitTest can walk the list backwards and meet
    // the topmost object first.
    if (!o.activeSelf() || o.destroyed() || !o.getComponent<UiRect>()) return;
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->object(), out);
}

bool takesPresses(const SceneObject& o) {
    for (const auto& comp : o.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (g && g->enabled() && g->raycastTarget) return true;
    }
    return false;
}

// Climbs from the hit object, so a press on a picture inside a control reaches the control. A
// disabled component is passed over, but one that is merely not interactable is returned and ends
// the search; handlePointer then refuses it, and no control further up gets the press.
Selectable* selectableOf(SceneObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (auto* s = o->getComponent<Selectable>(); s && s->enabled()) return s;
    return nullptr;
}

}  // namespace

void UiSystem::layout() {
    // Comes before any measuring, so labels are sized with the new glyphs.
    Fonts::rebuildIfNeeded();
    const Vec2 screen = Input::screenSize();
    const Render::ScreenProjection projection = Render::screenProjection();
    for (Canvas* canvas : Canvas::live()) {
        SceneObject& o = canvas->object();
        if (!liveRoot(*canvas)) continue;
        UiRect& root = canvas->rect();
        const float sf = canvas->scaleFactor();
        CanvasMap map;
        map.pixelsPerUnit = sf;
        canvas->visible_ = true;
        if (canvas->mode == CanvasMode::Screen) {
            root.pivot = Vec2{0.5f};
            // The root spans the screen in canvas units around its centre: 1920 pixels at a factor
            // of 1.5 make 1280 units.
            root.anchorAt(Vec2{0.5f}, screen / sf);
            map.originPixels = screen * 0.5f;
        } else {
            Vec2 at;
            // While this is false the canvas is neither drawn nor hit, though it is still laid
            // out.
            canvas->visible_ = projection.toScreen(o.transform().position() + canvas->worldOffset, at);
            map.originPixels = at;
        }
        // Sizes must be settled first, because the boxes computed by the next two calls depend on
        // them.
        detail::settleLayout(o);
        root.placeRoot(map);
        placeTree(root);
    }
}

void UiSystem::layoutNow() {
    layout();
}

void UiSystem::draw() {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // Things of the world first (under every screen canvas), then screen canvases in order.
    for (Canvas* c : Canvas::live())
        if (c->mode == CanvasMode::World && c->visible() && liveRoot(*c)) drawTree(dl, c->object());
    drawWorldTexts(dl);
    for (Canvas* c : Canvas::live())
        if (c->mode == CanvasMode::Screen && liveRoot(*c)) drawTree(dl, c->object());
    drawJoysticks(dl);
}

SceneObject* UiSystem::hitTest(Vec2 screenPixels) {
    const auto& canvases = Canvas::live();
    std::vector<SceneObject*> order;
    // Screen canvases from the top down, then world canvases.
    for (int pass = 0; pass < 2; ++pass) {
        // draw walks the same list forwards, so going backwards tries the canvas drawn last first.
        for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
            Canvas* c = *it;
            if ((c->mode == CanvasMode::Screen) != (pass == 0)) continue;
            if (!c->interactable || !c->visible() || !liveRoot(*c)) continue;
            order.clear();
            collect(c->object(), order);
            for (auto o = order.rbegin(); o != order.rend(); ++o) {
                const auto* r = (*o)->getComponent<UiRect>();
                if (takesPresses(**o) && r->screenBox().contains(screenPixels)) return *o;
            }
        }
    }
    return nullptr;
}

// Returns true when the UI keeps the event. Down picks the control, Move updates its pressed look,
// and Up ends the press and may click.
bool UiSystem::handlePointer(const PointerEvent& e) {
    PressState& p = press();
    // Looked up afresh for each event, since the control may be gone by the time the pointer moves
    // or lifts.
    auto current = [&]() -> Selectable* {
        SceneObject* o = p.target.get();
        return o ? o->getComponent<Selectable>() : nullptr;
    };
    switch (e.phase) {
        case PointerPhase::Down: {
            // A second pointer is kept if it lands on the UI but starts no press of its own.
            if (p.pointer >= 0 && p.pointer != e.id)
                return hitTest(e.position) != nullptr;  // one press at a time
            SceneObject* hit = hitTest(e.position);
            if (!hit) return false;
            Selectable* s = selectableOf(hit);
            // A press on a panel that has only just shown was meant for what was there before.
            if (PressGuard::closedOver(*hit)) s = nullptr;
            if (s && s->interactable && shown(s->object())) {
                s->pressed_ = true;
                p.target = s->object().ref();
            } else {
                p.target = ObjectRef{};
            }
            // Set even without a control, so the UI holds on to this pointer until its release and
            // other pointers cannot start a press meanwhile.
            p.pointer = e.id;
            return true;
        }
        case PointerPhase::Move: {
            if (e.id != p.pointer) return true;  // a second finger swallowed on its press
            if (Selectable* s = current()) {
                const auto* r = s->object().getComponent<UiRect>();
                // Sliding off the control drops the pressed look and sliding back restores it; the
                // press itself goes on.
                s->pressed_ = r && r->screenBox().contains(e.position);
            }
            return true;
        }
        case PointerPhase::Up: {
            if (e.id != p.pointer) return true;
            Selectable* s = current();
            // Reset before any callback runs, so whatever the click sets off finds no press under
            // way.
            p = PressState{};
            if (s) {
                s->pressed_ = false;
                // The control is checked again on release, as it may have been hidden or made
                // non-interactable during the press.
                const auto* r = s->object().getComponent<UiRect>();
                // A release outside the window (-1, -1) or off the control is no click.
                if (r && shown(s->object()) && s->interactable && r->screenBox().contains(e.position)) {
                    if (Selectable::clickFeedback) Selectable::clickFeedback();
                    s->click();
                }
            }
            return true;
        }
    }
    return false;
}

void UiSystem::install() {
    press() = PressState{};
    Input::addPointerHandler("ui", 100, [](const PointerEvent& e) { return handlePointer(e); });
    Engine::addSystem(Phase::Camera, "ui.layout", [] { layout(); });
    // Without a window, layout and pointer handling still work, with text measured by the
    // estimate; only the font and the drawing are left out.
    if (Render::hasWindow()) {
        Fonts::load();
        Render::addOverlay("ui", 0, [] { draw(); });
    }
}

// Made on first use, and again if the earlier object is gone. It outlives scene changes, and its
// high sort order is meant to keep it above ordinary canvases.
UiRect& UiSystem::topLayer() {
    if (SceneObject* o = topLayerRef().get()) return *o->getComponent<UiRect>();
    Canvas& c = makeCanvas("TopLayer", CanvasMode::Screen, 1000);
    SceneObject::dontDestroyOnLoad(c.object());
    topLayerRef() = c.object().ref();
    return c.rect();
}

// Gives the canvas object the UiRect that layout, drawing and hit-testing all look for.
Canvas& UiSystem::makeCanvas(std::string_view name, CanvasMode mode, int sortOrder) {
    SceneObject& o = SceneObject::create(name);
    o.addComponent<UiRect>();
    auto& c = o.addComponent<Canvas>();
    c.mode = mode;
    c.sortOrder = sortOrder;
    return c;
}

UiRect& UiSystem::makeRect(std::string_view name, Transform& parent, Vec2 size) {
    SceneObject& o = SceneObject::create(name, &parent);
    auto& r = o.addComponent<UiRect>();
    r.sizeDelta = size;
    o.setLayer(parent.object().layer());
    return r;
}

Image& UiSystem::makeImage(std::string_view name, Transform& parent, Vec4 color, Vec2 size) {
    UiRect& r = makeRect(name, parent, size);
    return r.object().addComponent<Image>(color);
}

Label& UiSystem::makeLabel(std::string_view name, Transform& parent, std::string_view text, float fontSize,
                           Vec2 size) {
    UiRect& r = makeRect(name, parent, size);
    return r.object().addComponent<Label>(text, fontSize);
}

// Proportions follow the size: 200 x 80 gives a corner radius of 16 and a caption size of 36. A
// Label takes no presses by default, so they land on the background image, which shares its object
// with the Button.
Button& UiSystem::makeButton(std::string_view name, Transform& parent, std::string_view caption, Vec2 size,
                             std::function<void()> onClick) {
    Image& bg = makeImage(name, parent, Vec4{0.96f, 0.72f, 0.18f, 1.f}, size);
    bg.cornerRadius = std::min(size.x, size.y) * 0.2f;
    auto& b = bg.object().addComponent<Button>(std::move(onClick));
    if (!caption.empty()) {
        Label& l = makeLabel("Text", bg.transform(), caption, size.y * 0.45f, size);
        // Stretching ties the caption to the button's rectangle, so it follows a later resize.
        l.object().getComponent<UiRect>()->stretchToParent();
        l.color = Vec4{0.15f, 0.1f, 0.05f, 1.f};
    }
    return b;
}

Toggle& UiSystem::makeToggle(std::string_view name, Transform& parent, Vec2 size, bool on,
                             std::function<void(bool)> onChange) {
    Image& box = makeImage(name, parent, Vec4{1.f, 1.f, 1.f, 1.f}, size);
    box.cornerRadius = size.y * 0.15f;
    box.outlineWidth = 3.f;
    auto& t = box.object().addComponent<Toggle>();
    Image& mark = makeImage("Checkmark", box.transform(), Vec4{0.2f, 0.7f, 0.25f, 1.f}, size * 0.6f);
    // Leaves presses on the mark to the box beneath it.
    mark.raycastTarget = false;
    mark.cornerRadius = size.y * 0.1f;
    t.checkmark = &mark.object();
    // The mark is attached before the value is set and the callback after it, so the starting
    // state is in place without being reported as a change.
    t.setIsOnWithoutNotify(on);
    t.onValueChanged = std::move(onChange);
    return t;
}

}  // namespace platform
