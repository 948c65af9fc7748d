#pragma once
// Tells the player when the save falls behind (a write the file refused waits in memory, see
// SettingsStore) and when it has caught up, in a short line in their language; retries the
// waiting writes once a frame. At the end of a run it waits for them a while, and says so when
// some are still refused then. In the browser it also tells when the page's copy of the save is
// not kept (Files::keptState: its storage failing, full or missing; at each change, and again in
// each new scene while it is not kept) and when unreadable records were put aside.
#include <functional>

namespace game {

class SaveNotice {
public:
    // LanguageCommonCfg ids of the lines.
    static constexpr int NotSavedRetrying = 250;
    static constexpr int Saved = 251;
    static constexpr int SavingAtExit = 252;
    static constexpr int LostAtExit = 253;
    static constexpr int PageRetrying = 700;
    static constexpr int PageFull = 701;
    static constexpr int PageNotKept = 702;
    static constexpr int PageSetAside = 703;
    static constexpr int PageKept = 704;
    // While behind, the line comes again after this many seconds of wall time.
    static constexpr int kRemindSeconds = 20;
    // How long the end of a run waits for refused writes.
    static constexpr int kExitWaitMs = 10000;

    // Once a frame: a retry when one is due, and the line when the save falls behind (again
    // every kRemindSeconds while it stays behind) or catches up.
    static void frame();
    // At the end of a run: waits up to kExitWaitMs for the writes still refused, calling
    // betweenTries (or sleeping) in between; true when nothing is left unsaved. What is left is
    // logged as an error with its keys, and the player told. shown runs after each line is
    // told (a window draws it).
    static bool finishRun(const std::function<void()>& betweenTries = {},
                          const std::function<void()>& shown = {});
    // Forgets whether the save was behind (a new run, a test).
    static void reset();
};

}  // namespace game
