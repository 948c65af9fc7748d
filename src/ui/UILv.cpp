#include "ui/UILv.h"

#include <string>

#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiRect.h"

namespace game {

void UILv::onActivated() {
    initUI();
}

void UILv::onStart() {
    // Checked, not relied on: the spawner's tests drive a bare bar.
    platform::checkSceneRefs(*this, "UILv", {SCENE_REF(lvProgressImg), SCENE_REF(lvLabel)});
}

void UILv::initUI() {
    seq.kill();
    const float height = lvProgressImg ? lvProgressImg->size().y : 0.f;
    lvDelta = platform::Vec2{0.f, height};
    if (lvProgressImg) lvProgressImg->setSize(lvDelta);
    FreshLv(PlayerData::Instance().GameLv());
}

void UILv::FreshLv(int lv) {
    if (lvLabel) lvLabel->setText(GameUtils::getLanguageCommonString(1) + std::to_string(lv));
}

void UILv::FreshLvProgress(float p) {
    // The running tween is part of the sequence, so a new share always starts from where the
    // fill is instead of two tweens pulling at it.
    seq.kill();
    lvDelta.x = p * kFullBarWidth;
    if (!lvProgressImg) return;
    platform::UiRect* fill = lvProgressImg;
    const platform::Vec2 from = fill->size();
    seq = platform::Tweens::sequence(fill->object());
    seq.append(platform::Tweens::value(
        fill->object(), platform::Vec3{from, 0.f}, platform::Vec3{lvDelta.x, lvDelta.y, 0.f},
        kProgressSeconds, [fill](const platform::Vec3& v) { fill->setSize(platform::Vec2{v}); }));
}

}  // namespace game
