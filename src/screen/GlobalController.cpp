#include "screen/GlobalController.h"

#include "core/Consts.h"
#include "core/GameObjectPool.h"
#include "core/GameUtils.h"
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

void GlobalController::onFrame() { tellKeptState(); }

void GlobalController::tellKeptState() {
    using platform::Files::KeptState;
    // Texts of LanguageCommonCfg.
    constexpr int kRetrying = 700, kFull = 701, kNotKept = 702, kSetAside = 703, kKeptAgain = 704;
    if (!toldSetAside && platform::Files::setAsideRecords() > 0 && getCanvasRT()) {
        toldSetAside = true;
        const std::string line = GameUtils::getLanguageCommonString(kSetAside);
        platform::logWarn("save records put aside: {}", line);
        showToast(line);
    }
    const KeptState kept = platform::Files::keptState();
    const bool sameCanvas = getCanvasRT() != nullptr && toldOnCanvas.alive() &&
                            toldOnCanvas.get() == canvasObject.get();
    if (kept == toldKept && (kept == KeptState::Kept || sameCanvas)) return;
    if (!getCanvasRT()) return;  // told once the scene has a canvas to show it on
    int text = kKeptAgain;
    switch (kept) {
        case KeptState::Retrying: text = kRetrying; break;
        case KeptState::Full: text = kFull; break;
        case KeptState::NotKept: text = kNotKept; break;
        case KeptState::Kept: text = kKeptAgain; break;
    }
    const std::string line = GameUtils::getLanguageCommonString(text);
    if (kept == KeptState::Kept) {
        platform::logInfo("save kept again: {}", line);
    } else {
        platform::logWarn("save not kept: {}", line);
    }
    showToast(line);
    toldKept = kept;
    toldOnCanvas = canvasObject;
}

platform::UiRect* GlobalController::getCanvasRT() {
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
        platform::SceneObject::destroy(*obj);
        return;
    }
    label->initText(str);
}

}  // namespace game
