#pragma once
// The controller of the loading scene: the start-up sequence (stage Config.data, load the
// tables, restore the save, show the saved consent, set up the platform), then the gate to
// the home scene: platform login, anti-addiction check (Chinese mode) and privacy consent.
// A start-up step that fails stops the sequence there, says what failed on screen and in the
// log, and leaves the login button unconnected.
#include <array>
#include <cstddef>
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class Image;
class Label;
class SceneObject;
class Toggle;
}  // namespace platform

namespace game {

class LoaingScene : public platform::Component {
public:
    // The packaged data file (under the app package's files) and the copy's place in the data
    // location.
    static constexpr const char* kPackagedConfig = "Config/Config.data";
    static constexpr const char* kConfigDirName = "Config";
    static constexpr const char* kConfigFileName = "Config.data";

    struct CopyFiles {
        // What DownloadFile did, for the log and tests.
        struct Result {
            bool createdDirectory = false;
            bool replacedOld = false;
            std::size_t bytes = 0;
        };
        // Copies the packaged file url to downloadFilePathAndName, creating parentPath when it
        // is missing and deleting an older copy first. Throws platform::FileError.
        static Result DownloadFile(const std::string& url, const std::string& parentPath,
                                   const std::string& downloadFilePathAndName);
    };

    // The loading scene's controller while that scene runs (the bot finds its buttons here).
    static inline LoaingScene* current = nullptr;

    platform::Image* loginBtnImg = nullptr;
    // Picture paths: element 0 the English login button, element 1 the Chinese one.
    std::array<std::string, 2> loginBtnTextures;
    platform::SceneObject* CNGroup = nullptr;
    platform::Label* str = nullptr;
    platform::Label* loginResult = nullptr;
    platform::Button* tapLoginBtn = nullptr;
    platform::SceneObject* ysxyPanel = nullptr;
    platform::Toggle* ysxyToggle = nullptr;
    // Where a failed start-up step and the save's recovery notes are shown.
    platform::Label* startupNotice = nullptr;
    // Captions the scene shows before the tables load; the common texts replace them once
    // the tables are in (33 the login button, 34 the consent line, 32 the loading line).
    platform::Label* loginCaption = nullptr;
    platform::Label* ysxyCaption = nullptr;
    platform::Label* loadingCaption = nullptr;

    bool FangChenMiSucc = false;
    bool hasLogin = false;

    void setLanguange();
    void onClickShowYSXYBtn();
    void onClickCloseYSXYBtn();
    void enterGameScene();
    void LoadHome();
    void guestLogin();
    void initTapTap();
    void OnLoginClicked();
    void initFangChenMi();
    void initTapTapDB();

    // Runs the start-up sequence; true when every step succeeded.
    bool runStartup();
    bool startupSucceeded() const { return startupOk_; }
    // The line shown for a failed step, empty when none failed.
    const std::string& startupFailure() const { return failure_; }

protected:
    void onStart() override;
    void onFrame() override;
    void onDestroyed() override;

private:
    platform::Routine loginFlow();
    platform::Routine fangChenMiFlow();
    void appendLoginResult(const std::string& text);
    void toast(const std::string& text);
    void fail(const std::string& line, const std::string& detail);
    void showNotice(const std::string& text, bool error);
    void reportKeptAside(bool leaving);
    void applyTableCaptions();

    bool startupOk_ = false;
    std::string failure_;
};

}  // namespace game
