/*
 * Covers the window and holds game time while it is taller than wide. create() makes an object
 * that outlives scene loads, and build() lays out the page once, hidden. From then on onFrame()
 * compares the window's shape with showing_ and acts only when they differ, so the text, the pause
 * and the page's visibility change together.
 */
#include "app/PortraitGuard.h"

#include "core/GamePause.h"
#include "core/GlobalData.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"

namespace app {
namespace {

using namespace platform;

constexpr const char* kTurnCN = "请将设备横过来\n横屏游玩";
constexpr const char* kTurnEN = "Turn your device\nto landscape to play";

}  // namespace

PortraitGuard& PortraitGuard::create() {
    SceneObject& o = SceneObject::create(kObjectName);
    SceneObject::dontDestroyOnLoad(o);
    auto& guard = o.addComponent<PortraitGuard>();
    guard.build();
    return guard;
}

void PortraitGuard::build() {
    // Above every screen and panel, and laid out for an upright screen.
    Canvas& canvas = UiSystem::makeCanvas("TurnDevice", CanvasMode::Screen, 10000);
    canvas.referenceResolution = Vec2{720.f, 1280.f};
    canvas.matchWidthOrHeight = 0.f;
    canvas.object().transform().setParent(&object().transform());
    screen_ = &canvas.object();
    Transform& root = screen_->transform();
    Image& dim = UiSystem::makeImage("Backdrop", root, Vec4{0.05f, 0.07f, 0.12f, 1.f});
    dim.object().getComponent<UiRect>()->stretchToParent();
    // A device lying on its side: the shape to turn to.
    Image& device = UiSystem::makeImage("Device", root, Vec4{0.85f, 0.9f, 1.f, 1.f}, Vec2{300.f, 170.f});
    device.cornerRadius = 26.f;
    device.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, 170.f});
    Image& glass = UiSystem::makeImage("Screen", device.object().transform(), Vec4{0.1f, 0.32f, 0.42f, 1.f},
                                       Vec2{248.f, 136.f});
    glass.cornerRadius = 10.f;
    // Left empty here: onFrame() fills in the text each time before it shows the page.
    label_ = &UiSystem::makeLabel("Text", root, "", 48.f, Vec2{660.f, 240.f});
    label_->color = Vec4{0.95f, 0.97f, 1.f, 1.f};
    label_->object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, -110.f});
    // Must agree with showing_, which starts false: a page left visible would stay up in a
    // landscape window, as onFrame() returns early there.
    screen_->setActive(false);
}

void PortraitGuard::onFrame() {
    if (!screen_ || !Render::hasWindow()) return;
    const Vec2 size = Render::screenSize();
    // A square window counts as landscape: 800x800 gives false, 720x1280 gives true.
    const bool portrait = size.y > size.x;
    if (portrait == showing_) return;
    showing_ = portrait;
    if (portrait) {
        // The language is read at each turn to upright, so a change made in between shows the next
        // time.
        label_->setText(game::GlobalData::Instance().language == game::LanguageEnum::EN ? kTurnEN : kTurnCN);
        game::GamePause::hold(game::PauseReason::Upright);
        logInfo("the window is upright ({}x{}): asking to turn the device, game time stands still",
                static_cast<int>(size.x), static_cast<int>(size.y));
    } else {
        // Only what the guard stopped: a pause the player chose stays.
        game::GamePause::lift(game::PauseReason::Upright);
        logInfo("the window is landscape again ({}x{})", static_cast<int>(size.x), static_cast<int>(size.y));
    }
    // Switches the canvas object alone, not the object that carries this component.
    screen_->setActive(portrait);
}

}  // namespace app
