/*
 * Plays a toast by moving the object that holds rt, while the label's own object is what returns
 * to the pool. initText picks the layer, resets the moved object and runs its rise, rest and
 * recycle sequence.
 */
#include "ui/FlyLabel.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace game {

void FlyLabel::onStart() {
    object().setName(NodePoolNameConst::FLY_LABEL);
    platform::checkSceneRefs(*this, "FlyLabel", {SCENE_REF(tipText), SCENE_REF(rt)});
}

void FlyLabel::initText(std::string_view text) {
    // Without a controller, or when it has no canvas, the label goes on the platform's top layer.
    platform::UiRect* layer = GlobalController::ins ? GlobalController::ins->getCanvasRT() : nullptr;
    if (!layer) layer = &platform::UiSystem::topLayer();
    platform::SceneObject& self = object();
    platform::SceneObject& moved = rt->object();
    platform::Tweens::kill(moved);
    moved.transform().setParent(&layer->transform(), false);
    moved.setActive(true);
    moved.transform().setLocalPosition(originPos);
    moved.transform().setLocalScale(platform::Vec3{1.f});
    moved.transform().setLocalRotation(platform::Quat{1.f, 0.f, 0.f, 0.f});
    tipText->setText(text);
    // With the default originPos the label travels from y -120 to 180 and is recycled 0.9 s after
    // the start.
    platform::Tweens::sequence(moved)
        .append(platform::Tweens::localMoveY(moved, originPos.y + kRise, kRiseSeconds))
        .appendInterval(kRestSeconds)
        .appendCallback([&self] { GameObjectPool::Instance().RecycleObj(self); });
}

}  // namespace game
