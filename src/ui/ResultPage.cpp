#include "ui/ResultPage.h"

#include <cstdint>
#include <limits>
#include <string>

#include "battle/GameController.h"
#include "core/GlobalData.h"
#include "core/PlayerData.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphics.h"
#include "startup/TapTapEventManager.h"

namespace game {

namespace {

void setActive(platform::SceneObject* obj, bool active) {
    if (obj) obj->setActive(active);
}

// Savings never wrap round to a debt, however many coins a run collects.
int32_t addCoins(int32_t saved, int32_t earned) {
    const int64_t sum = static_cast<int64_t>(saved) + static_cast<int64_t>(earned);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < 0) return saved;
    return static_cast<int32_t>(sum);
}

}  // namespace

void ResultPage::showResult(ResultType type, float progress) {
    if (shown_) return;
    shown_ = true;
    object().setActive(true);
    const GameController* gc = GameController::Instance;
    const int32_t coins = gc ? gc->getCoinCount : 0;
    if (coinCountText) coinCountText->setText(std::to_string(coins));
    // A battle pays and reports once, whatever is asked of the page later.
    const bool pay = !paid_;
    paid_ = true;
    PlayerData& data = PlayerData::Instance();
    if (pay) data.setCoinCount(addCoins(data.CoinCount(), coins));
    const int32_t lv = data.GameLv();
    if (type == ResultType::Fail) {
        if (pay) TapTapEventManager::TapTapEventLvFail(lv, progress);
        setActive(succPanel, false);
        setActive(failPanel, true);
        return;
    }
    setActive(succPanel, true);
    setActive(failPanel, false);
    if (!pay) return;
    TapTapEventManager::TapTapEventLvSucc(lv);
    if (lv < GlobalData::Instance().maxLv) data.setGameLv(lv + 1);
}

void ResultPage::hideResult() {
    shown_ = false;
    object().setActive(false);
    setActive(failPanel, false);
    setActive(succPanel, false);
}

void ResultPage::returnHome() {
    hideResult();
    loadHomeScene();
}

}  // namespace game
