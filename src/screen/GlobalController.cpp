/*
 * Keeps one component alive across scene changes to offer two things: the main canvas of whichever
 * scene is current, and short messages over the screen. The canvas is looked up by tag on demand
 * and remembered until its object dies. A message borrows a pooled label, which runs by itself
 * once it has its text.
 */
#include "screen/GlobalController.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "platform/log/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace game {

void GlobalController::onStart() {
    platform::SceneObject::dontDestroyOnLoad(object());
    ins = this;
}

void GlobalController::onDestroyed() {
    if (ins == this) ins = nullptr;
}

platform::ObjectRef GlobalController::canvasRef() {
    // getCanvasRT() must run first: it is what refreshes or clears canvasObject.
    return getCanvasRT() ? canvasObject : platform::ObjectRef{};
}

platform::UiRect* GlobalController::getCanvasRT() {
    // caRT is a raw pointer, so it is used only while canvasObject shows that its owner still
    // lives.
    if (caRT && canvasObject.alive()) return caRT;
    caRT = nullptr;
    canvasObject = {};
    platform::SceneObject* tagged = platform::SceneObject::findWithTag(platform::Canvas::kMainTag);
    if (!tagged) return nullptr;
    auto* canvas = tagged->getComponent<platform::Canvas>();
    if (!canvas) {
        platform::logError("{} is tagged {} but has no canvas", tagged->name(), platform::Canvas::kMainTag);
        return nullptr;
    }
    canvasObject = tagged->ref();
    caRT = &canvas->rect();
    return caRT;
}

void GlobalController::showToast(std::string_view str) {
    platform::SceneObject* obj =
        GameObjectPool::Instance().GetOrCreate(NodePoolNameConst::FLY_LABEL, PathConst::FLY_LABEL);
    if (!obj) {
        platform::logError("toast \"{}\" not shown: no template at {}", str, PathConst::FLY_LABEL);
        return;
    }
    auto* label = obj->getComponentInChildren<ToastLabel>(true);
    if (!label) {
        platform::logError("toast \"{}\" not shown: the template at {} has no toast label", str,
                           PathConst::FLY_LABEL);
        // Without a label nothing would return this copy to the pool.
        platform::SceneObject::destroy(*obj);
        return;
    }
    label->initText(str);
}

}  // namespace game
