/*
 * Builds the login box from UI parts and turns one button press into the answer for every waiting
 * request. open stores the first request and registers the panel in openPanel, join adds more, and
 * both buttons end in close, which passes them all to AccountService and destroys the panel's
 * object. If the object goes away first, onDestroyed fails the requests instead; closed_ keeps the
 * two paths from both answering.
 */
#include "platform/services/TapLoginPanel.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Ui.h"

namespace platform {
namespace {

// Not an owner. close and onDestroyed clear it, so current() does not hand out a panel that is
// gone.
TapLoginPanel* openPanel = nullptr;

const Vec4 kDim{0.f, 0.f, 0.f, 0.55f};
const Vec4 kBox{0.97f, 0.97f, 0.98f, 1.f};
const Vec4 kBrand{0.f, 0.72f, 0.76f, 1.f};
const Vec4 kInk{0.13f, 0.14f, 0.16f, 1.f};
const Vec4 kSoftInk{0.42f, 0.44f, 0.48f, 1.f};
const Vec4 kCancelFill{0.88f, 0.89f, 0.91f, 1.f};

}  // namespace

TapLoginPanel& TapLoginPanel::open(Pending<AccessToken> pending, const std::string& accountName,
                                   bool english) {
    Canvas& canvas = UiSystem::makeCanvas(kObjectName, CanvasMode::Screen, 1000);
    SceneObject& root = canvas.object();
    auto& panel = root.addComponent<TapLoginPanel>();
    panel.pending_.push_back(std::move(pending));
    openPanel = &panel;

    Image& dim = UiSystem::makeImage("Dim", root.transform(), kDim);
    dim.object().getComponent<UiRect>()->stretchToParent();

    Image& box = UiSystem::makeImage("Box", root.transform(), kBox, Vec2{560.f, 360.f});
    box.cornerRadius = 22.f;
    Transform& boxT = box.object().transform();

    Image& band = UiSystem::makeImage("Brand", boxT, kBrand, Vec2{560.f, 84.f});
    band.cornerRadius = 22.f;
    // Half the box height less half the band height, 180 - 42 = 138, sets the band flush with the
    // top of the box.
    band.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, 138.f});
    // Squares off the band's lower corners where it meets the box.
    Image& seam = UiSystem::makeImage("BrandSeam", band.object().transform(), kBrand, Vec2{560.f, 24.f});
    // The seam is 24 high, so centred at -30 it covers -42 to -18: from the band's lower edge up
    // past its 22 corner radius.
    seam.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, -30.f});
    Label& title = UiSystem::makeLabel("Title", band.object().transform(), "TapTap", 40.f, Vec2{520.f, 70.f});
    title.color = Vec4{1.f};

    Label& ask =
        UiSystem::makeLabel("Ask", boxT, english ? "Log in with your TapTap account" : "使用 TapTap 账号登录",
                            28.f, Vec2{520.f, 44.f});
    ask.color = kInk;
    ask.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, 50.f});
    Label& who = UiSystem::makeLabel("Account", boxT, accountName, 26.f, Vec2{520.f, 40.f});
    who.color = kSoftInk;
    who.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{0.f, 2.f});

    // The capture refers to the component itself, not to a local of open, so the callback stays
    // valid after open returns.
    Button& ok = UiSystem::makeButton(kConfirmName, boxT, english ? "Log In" : "确认登录", Vec2{230.f, 72.f},
                                      [&panel] { panel.confirm(); });
    // The buttons are 230 wide and centred at 128 and -128, which leaves a gap of 26 between them.
    ok.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{128.f, -110.f});
    if (auto* img = ok.object().getComponent<Image>()) {
        img->color = kBrand;
        img->cornerRadius = 36.f;
    }
    if (auto* caption = ok.object().getComponentInChildren<Label>()) caption->color = Vec4{1.f};
    Button& no = UiSystem::makeButton(kCancelName, boxT, english ? "Cancel" : "取消", Vec2{230.f, 72.f},
                                      [&panel] { panel.cancel(); });
    no.object().getComponent<UiRect>()->setAnchoredPosition(Vec2{-128.f, -110.f});
    if (auto* img = no.object().getComponent<Image>()) {
        img->color = kCancelFill;
        img->cornerRadius = 36.f;
    }
    if (auto* caption = no.object().getComponentInChildren<Label>()) caption->color = kInk;
    return panel;
}

TapLoginPanel* TapLoginPanel::current() {
    return openPanel;
}

void TapLoginPanel::close(bool confirmed) {
    if (closed_) return;
    // Set before the requests are answered, so a second press or a nested call returns at once and
    // onDestroyed does not fail them. openPanel is also cleared first, so a login asked for during
    // finishLogin does not find this closing panel.
    closed_ = true;
    if (openPanel == this) openPanel = nullptr;
    AccountService::instance().finishLogin(pending_, confirmed);
    SceneObject::destroy(object());
}

void TapLoginPanel::onDestroyed() {
    // The comparison spares a newer panel that was opened before this one was torn down.
    if (openPanel == this) openPanel = nullptr;
    // Torn down with its scene while the player had not answered: the login did not happen.
    if (!closed_)
        for (auto& pending : pending_) pending.fail("the login panel was closed");
}

}  // namespace platform
