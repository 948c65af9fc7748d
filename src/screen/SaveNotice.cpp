/*
 * Turns two kinds of save trouble into lines for the player: writes the settings store still holds
 * back, and the state of the page's copy of the files. frame() polls both and compares them with a
 * remembered State, so lines follow changes rather than frames. finishRun() is the waiting
 * counterpart for the end of a run. Both go through tell(), which logs, shows a toast if the toast
 * service runs, and stamps the time that spaces out the reminders.
 */
#include "screen/SaveNotice.h"

#include <chrono>
#include <string>

#include "core/GameUtils.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"
#include "platform/scene/ObjectRef.h"
#include "platform/store/SettingsStore.h"
#include "screen/GlobalController.h"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
    bool behind = false;
    Clock::time_point told{};
    // The browser's copy of the save.
    platform::Files::KeptState kept = platform::Files::KeptState::Kept;
    platform::ObjectRef keptToldOn;  // the canvas that last heard of it
    bool setAsideTold = false;
};

// Built on first use, so no caller depends on the order in which statics are initialised.
State& state() {
    static State s;
    return s;
}

// The line in the player's language, in the log and over the screen.
void tell(int id) {
    const std::string text = GameUtils::getLanguageCommonString(id);
    if (id == SaveNotice::Saved || id == SaveNotice::SavingAtExit || id == SaveNotice::PageKept)
        platform::logInfo("{}", text);
    else if (id == SaveNotice::LostAtExit)
        platform::logError("{}", text);
    else
        platform::logWarn("{}", text);
    if (GlobalController::ins) GlobalController::ins->showToast(text);
    state().told = Clock::now();
}

const platform::Singletons::Registration kSaveNoticeReset{platform::Singletons::Stage::Game, "SaveNotice",
                                                          [] { SaveNotice::reset(); }};

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// The page's copy of the save: told once there is a canvas to show it on.
void tellPageKeeping() {
    using platform::Files::KeptState;
    State& s = state();
    if (!GlobalController::ins) return;
    const platform::ObjectRef canvas = GlobalController::ins->canvasRef();
    // Returning before State is touched keeps the news pending until a canvas exists.
    if (!canvas.alive()) return;
    if (!s.setAsideTold && platform::Files::setAsideRecords() > 0) {
        s.setAsideTold = true;
        tell(SaveNotice::PageSetAside);
    }
    const KeptState kept = platform::Files::keptState();
    // Kept is also the starting value, so a start without trouble is silent. Any other state that
    // has not changed is told again only on a new canvas: Full in one scene and still Full in the
    // next gives a second line there.
    if (kept == s.kept && (kept == KeptState::Kept || canvas == s.keptToldOn)) return;
    switch (kept) {
        case KeptState::Retrying:
            tell(SaveNotice::PageRetrying);
            break;
        case KeptState::Full:
            tell(SaveNotice::PageFull);
            break;
        case KeptState::NotKept:
            tell(SaveNotice::PageNotKept);
            break;
        case KeptState::Kept:
            tell(SaveNotice::PageKept);
            break;
    }
    s.kept = kept;
    s.keptToldOn = canvas;
}

}  // namespace

void SaveNotice::frame() {
    tellPageKeeping();
    platform::SettingsStore* store = platform::SettingsStore::openInstance();
    if (!store) return;
    State& s = state();
    const bool behind = !store->retryPendingIfDue();
    if (behind && (!s.behind || Clock::now() - s.told >= std::chrono::seconds(kRemindSeconds)))
        tell(NotSavedRetrying);
    if (!behind && s.behind) tell(Saved);
    s.behind = behind;
}

bool SaveNotice::finishRun(const std::function<void()>& betweenTries, const std::function<void()>& shown) {
    platform::SettingsStore* store = platform::SettingsStore::openInstance();
    if (!store || store->pendingWrites() == 0) return true;
    const auto say = [&](int id) {
        tell(id);
        if (shown) shown();
    };
    say(SavingAtExit);
    if (store->flushPending(std::chrono::milliseconds(kExitWaitMs), betweenTries)) {
        say(Saved);
        // Otherwise a later frame() would see the change and say Saved a second time.
        state().behind = false;
        return true;
    }
    platform::logError("not saved at the end of the run: {} ({})", joined(store->pendingKeys()),
                       store->lastWriteError());
    say(LostAtExit);
    return false;
}

void SaveNotice::reset() {
    state() = State{};
}

}  // namespace game
