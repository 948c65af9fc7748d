/*
 * Draws the loading screen's pictures in code and builds the login scene, its privacy panel and a
 * plain toast. registerStartupContent is the way in: it hands the platform picture functions and
 * builders under fixed names, and the scene later refers to its pictures by those same names.
 * buildLoadingScene puts a LoaingScene component on the canvas first, then makes the widgets and
 * stores pointers to them in it, while button presses go back to it through lambdas. The helpers
 * for the consent row and the privacy panel fill in the same component, so they need it to exist
 * already.
 */
#include "content/startup/StartupContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/Palette.h"
#include "core/Consts.h"
#include "core/GlobalData.h"
#include "core/SceneController.h"
#include "platform/host/Host.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/Ui.h"
#include "screen/GlobalController.h"
#include "startup/LoaingScene.h"
#include "startup/ToastText.h"

namespace content {
namespace {

using platform::Image;
using platform::Label;
using platform::Picture;
using platform::SceneObject;
using platform::Transform;
using platform::UiRect;
using platform::UiSystem;
using platform::Vec2;
using platform::Vec4;

// Each path is used twice, once to register a picture and once to refer to it, so both uses must
// share the constant.
constexpr const char* kBackground = "Pictures/Loading/Background";
constexpr const char* kLoginBtnEN = "Pictures/Loading/LoginBtnEN";
constexpr const char* kLoginBtnCN = "Pictures/Loading/LoginBtnCN";

using content::Palette::kDimInk;
using content::Palette::kInk;
using content::Palette::kShade;

struct Rgb {
    float r, g, b;
};

// Adding 0.5 before the cast, which truncates, rounds to the nearest step: 0.5 gives 127.5 + 0.5 =
// 128. The clamp comes first because converting a float outside the range of uint8_t is undefined.
uint8_t byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Pixels lie row by row, four bytes each: in a picture 320 wide, x = 3 and y = 2 give (2 * 320 +
// 3) * 4 = 2572. Nothing is checked here, so the caller sizes rgba first and keeps x and y inside
// the picture.
void put(Picture& p, int x, int y, Rgb c, float a = 1.f) {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    p.rgba[i] = byte(c.r);
    p.rgba[i + 1] = byte(c.g);
    p.rgba[i + 2] = byte(c.b);
    p.rgba[i + 3] = byte(a);
}

// Night sky over the battlefield: deep blue at the top, teal at the horizon, a faint swarm of
// glints scattered by a fixed hash so every start looks the same.
Picture background() {
    Picture p;
    p.width = 320;
    p.height = 180;
    p.rgba.resize(static_cast<std::size_t>(p.width * p.height) * 4);
    for (int y = 0; y < p.height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(p.height - 1);
        for (int x = 0; x < p.width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(p.width - 1);
            // A soft blob centred at u = 0.5, t = 0.78. The weight 18 against 6 makes it fade
            // faster vertically than horizontally. At the centre glow is 1, so red there is 0.05 +
            // 0.039 + 0.10 = 0.189.
            const float glow = std::exp(-((u - 0.5f) * (u - 0.5f) * 6.f + (t - 0.78f) * (t - 0.78f) * 18.f));
            Rgb c{0.05f + 0.05f * t + 0.10f * glow, 0.07f + 0.22f * t + 0.22f * glow,
                  0.16f + 0.18f * t + 0.16f * glow};
            // The casts come before the products because unsigned arithmetic wraps, while a signed
            // int would overflow at the larger coordinates.
            const uint32_t h =
                (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
            // With 180 rows, t < 0.7 keeps glints to rows 0 to 125, above the horizon. Pixel (0,
            // 0) hashes to 0 and so is always one.
            if (h % 613u == 0u && t < 0.7f) c = Rgb{0.7f, 0.85f, 1.f};
            put(p, x, y, c);
        }
    }
    return p;
}

// A pill with a soft top light and a darker rim; the caption is a label over it.
Picture pill(Rgb base) {
    Picture p;
    p.width = 360;
    p.height = 96;
    p.rgba.resize(static_cast<std::size_t>(p.width * p.height) * 4);
    const float r = static_cast<float>(p.height) * 0.5f;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The nearest point on the pill's centre line, which runs from 48 to 312. Between
            // those ends dx is 0 and the edge is straight; beyond them the distance to the end
            // point gives a half circle.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, r, static_cast<float>(p.width) - r);
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fades over the last pixel to smooth the outline: d = 47.5 gives 0.5, and 48 or more
            // gives 0.
            const float alpha = std::clamp(r - d, 0.f, 1.f);
            // Brightness falls from 1 in the top row to about 0.65 in the bottom row.
            const float light = 1.f - static_cast<float>(y) / static_cast<float>(p.height) * 0.35f;
            const float rim = d > r - 4.f ? 0.8f : 1.f;
            put(p, x, y, Rgb{base.r * light * rim, base.g * light * rim, base.b * light * rim}, alpha);
        }
    }
    return p;
}

// The component's object must already have a UiRect, since the result is dereferenced unchecked.
UiRect& rectOf(platform::Component& c) {
    return *c.object().getComponent<UiRect>();
}

Label& label(std::string_view name, Transform& parent, std::string_view text, float size, Vec2 box, Vec2 at,
             Vec4 color = kInk) {
    Label& l = UiSystem::makeLabel(name, parent, text, size, box);
    l.color = color;
    rectOf(l).setAnchoredPosition(at);
    return l;
}

}  // namespace

// Defined between the two unnamed namespaces because the header declares it; inside one it would
// be a different function, local to this source.
std::string privacyText(bool browser) {
    std::string text =
        "本游戏在你的设备上保存游戏进度与设置（金币、章节、角色与魔法等级、震动开关）。\n"
        "登录时，TapTap 平台向游戏提供你的用户标识，用于账号登录、防沉迷检查与游戏数据统计；"
        "游戏不会读取你的通讯录、位置或其他个人信息。\n";
    if (browser)
        text +=
            "游戏统计仅记录关卡开始、胜负与设置变化，不含个人资料，保存在浏览器为本网站保留的存储中。\n"
            "你可以随时在浏览器设置中清除本网站的数据，以删除全部本地数据。";
    else
        text +=
            "游戏统计仅记录关卡开始、胜负与设置变化，不含个人资料，保存在本机的数据目录中。\n"
            "你可以随时删除游戏数据目录以清除全部本地数据。";
    return text;
}

namespace {

void buildPrivacyPanel(game::LoaingScene& scene, Transform& canvas) {
    SceneObject& panel = SceneObject::create("ysxyPanel", &canvas);
    UiRect& panelRect = panel.addComponent<UiRect>();
    panelRect.stretchToParent();
    Image& dim = UiSystem::makeImage("Dim", panel.transform(), kShade);
    rectOf(dim).stretchToParent();
    Image& box =
        UiSystem::makeImage("Box", panel.transform(), Vec4{0.1f, 0.14f, 0.22f, 1.f}, Vec2{900.f, 560.f});
    box.cornerRadius = 24.f;
    box.outlineWidth = 2.f;
    box.outlineColor = Vec4{0.35f, 0.75f, 0.85f, 1.f};
    label("Title", box.object().transform(), "隐私协议", 38.f, Vec2{840.f, 60.f}, Vec2{0.f, 230.f});
    Label& body = label("Body", box.object().transform(), privacyText(platform::Host::isBrowser()), 24.f,
                        Vec2{820.f, 340.f}, Vec2{0.f, 20.f}, kDimInk);
    body.wrap = true;
    body.align = platform::TextAlign::Left;
    body.valign = platform::TextVAlign::Top;
    // The lambda keeps a reference to the scene component, which sits on the canvas above this
    // button and must outlive it.
    platform::Button& close =
        UiSystem::makeButton("CloseYSXYBtn", box.object().transform(), "关闭", Vec2{220.f, 92.f},
                             [&scene] { scene.onClickCloseYSXYBtn(); });
    rectOf(close).setAnchoredPosition(Vec2{0.f, -222.f});
    scene.ysxyPanel = &panel;
    // Hidden only after the scene has its pointer, through which the panel can be reached and
    // shown.
    panel.setActive(false);
}

void buildConsentGroup(game::LoaingScene& scene, Transform& canvas) {
    SceneObject& group = SceneObject::create("CNGroup", &canvas);
    UiRect& groupRect = group.addComponent<UiRect>();
    groupRect.setSize(Vec2{820.f, 92.f});
    groupRect.setAnchoredPosition(Vec2{0.f, -250.f});
    // Starts unticked with an empty callback, so a change runs nothing here; the scene can read
    // the state through ysxyToggle.
    platform::Toggle& tick =
        UiSystem::makeToggle("ysxyToggle", group.transform(), Vec2{90.f, 90.f}, false, {});
    rectOf(tick).setAnchoredPosition(Vec2{-360.f, 0.f});
    Label& caption = label("ysxyText", group.transform(), "我已阅读并同意隐私协议", 26.f, Vec2{400.f, 90.f},
                           Vec2{-85.f, 0.f});
    caption.align = platform::TextAlign::Left;
    platform::Button& show =
        UiSystem::makeButton("ShowYSXYBtn", group.transform(), "查看协议", Vec2{200.f, 90.f},
                             [&scene] { scene.onClickShowYSXYBtn(); });
    rectOf(show).setAnchoredPosition(Vec2{310.f, 0.f});
    // A caption with room to grow with the text size.
    if (Label* text = show.object().getComponentInChildren<Label>();
        text && &text->object() != &show.object()) {
        // Reached only if the caption has an object of its own. Were it on the button's object,
        // rectOf would return the button's rect and the button itself would shrink to 188 by 80.
        text->fontSize = 30.f;
        rectOf(*text).anchorAt(Vec2{0.5f}, Vec2{188.f, 80.f});
    }
    scene.CNGroup = &group;
    scene.ysxyToggle = &tick;
    scene.ysxyCaption = &caption;
}

void buildLoadingScene() {
    SceneObject& cam = SceneObject::create("Main Camera");
    cam.addComponent<platform::Camera>();

    // The toast service and the scene switcher live from the first scene to the end.
    if (!game::GlobalController::ins && !game::SceneController::ins) {
        // Runs only while neither instance is set, so building this scene again does not add a
        // second pair.
        SceneObject& services = SceneObject::create("GlobalController");
        services.addComponent<game::GlobalController>();
        services.addComponent<game::SceneController>();
    }

    platform::Canvas& canvas = UiSystem::makeCanvas("Canvas");
    canvas.object().setTag(platform::Canvas::kMainTag);
    Transform& root = canvas.object().transform();
    // Added before its widgets because the lambdas and assignments below need it. Its pointers are
    // filled in step by step, so code that runs during addComponent cannot count on them.
    auto& scene = canvas.object().addComponent<game::LoaingScene>();
    scene.loginBtnTextures = {kLoginBtnEN, kLoginBtnCN};

    Image& bg = UiSystem::makeImage("Background", root, Vec4{1.f});
    bg.setPicture(kBackground);
    bg.raycastTarget = false;
    rectOf(bg).stretchToParent();

    Label& title = label("Title", root, "SWARMFIRE", 92.f, Vec2{1000.f, 150.f}, Vec2{0.f, 190.f});
    title.shadow = true;
    // Read once, while building. A later language change has to go through the caption pointers
    // kept in the scene.
    const bool english = game::GlobalData::Instance().language == game::LanguageEnum::EN;
    scene.loadingCaption = &label("LoadingText", root, english ? "Loading…" : "加载中…", 28.f,
                                  Vec2{600.f, 44.f}, Vec2{0.f, 100.f}, kDimInk);

    Label& notice = label("StartupNotice", root, "", 26.f, Vec2{1100.f, 150.f}, Vec2{0.f, 20.f});
    notice.wrap = true;
    notice.shadow = true;
    notice.object().setActive(false);
    scene.startupNotice = &notice;

    // The size matches the 360 by 96 pixels that pill draws. No picture is set here; the scene
    // holds both this image and the two candidate paths.
    Image& btnImg = UiSystem::makeImage("tapLoginBtn", root, Vec4{1.f}, Vec2{360.f, 96.f});
    rectOf(btnImg).setAnchoredPosition(Vec2{0.f, -90.f});
    scene.loginBtnImg = &btnImg;
    scene.tapLoginBtn = &btnImg.object().addComponent<platform::Button>();
    Label& caption = label("Text", btnImg.object().transform(), english ? "Log in" : "登录", 36.f,
                           Vec2{340.f, 90.f}, Vec2{0.f});
    caption.shadow = true;
    scene.loginCaption = &caption;

    Label& result = label("loginResult", root, "", 22.f, Vec2{1100.f, 60.f}, Vec2{0.f, -170.f},
                          Vec4{1.f, 0.78f, 0.45f, 1.f});
    result.wrap = true;
    scene.loginResult = &result;

    buildConsentGroup(scene, root);

    Label& unused = label("str", root, "", 18.f, Vec2{300.f, 30.f}, Vec2{0.f, -335.f}, kDimInk);
    scene.str = &unused;

    // Built last so that the panel, once shown, is drawn over the login button and the consent
    // row.
    buildPrivacyPanel(scene, root);
}

// Without a parent the toast goes to the UI's top layer. The signature is the one template
// registration takes, and the returned object is the strip that carries ToastText.
SceneObject& buildToast(Transform* parent) {
    Image& strip = UiSystem::makeImage("Toast", parent ? *parent : UiSystem::topLayer().transform(),
                                       Vec4{0.09f, 0.1f, 0.15f, 1.f}, Vec2{480.f, 64.f});
    // Opaque, with a thin gold edge: nothing of the screen behind shows through its text.
    strip.cornerRadius = 18.f;
    strip.outlineWidth = 2.f;
    strip.outlineColor = Palette::kGold;
    strip.raycastTarget = false;
    // The label's box is far wider than the strip's starting 480, so a long line is not held to
    // that width. ToastText gets both the label and the strip's rect.
    Label& text = UiSystem::makeLabel("Text", strip.object().transform(), "", 28.f, Vec2{1180.f, 60.f});
    text.color = kInk;
    auto& toast = strip.object().addComponent<game::ToastText>();
    toast.text = &text;
    toast.strip = &rectOf(strip);
    return strip.object();
}

}  // namespace

void registerStartupContent() {
    platform::Pictures::registerPicture(kBackground, background);
    // The lambda binds the colour, since a picture is registered as a function without arguments.
    platform::Pictures::registerPicture(kLoginBtnEN, [] { return pill(Rgb{0.2f, 0.55f, 0.95f}); });
    platform::Pictures::registerPicture(kLoginBtnCN, [] { return pill(Rgb{0.f, 0.74f, 0.76f}); });
    // The battle HUD brings its own floating label; until then toasts use the plain one.
    if (!platform::Templates::has(game::PathConst::FLY_LABEL))
        platform::Templates::registerTemplate(game::PathConst::FLY_LABEL, buildToast);
    platform::Scenes::registerScene(game::StringConst::LoadingSceneName, buildLoadingScene);
}

}  // namespace content
