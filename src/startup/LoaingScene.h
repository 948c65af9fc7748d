#pragma once
// The controller of the loading scene ("LoaingScene", so spelt in the game's design, is the
// controller of "LoadingScene"): its screen, the start-up pipeline run once when the scene starts
// (startup/StartupPipeline.h), and the login gate to the home scene that it is
// (startup/LoginGate.h). A start-up step that fails stops the sequence there, says what failed on
// screen and in the log, and leaves the login button unconnected.
#include <array>
#include <string>

#include "startup/LoginGate.h"
#include "startup/StartupPipeline.h"

namespace platform {
class Image;
class Label;
class SceneObject;
}  // namespace platform

namespace game {

class LoaingScene : public LoginGate {
public:
    static constexpr const char* kPackagedConfig = ConfigCopy::kPackagedConfig;
    static constexpr const char* kConfigDirName = ConfigCopy::kConfigDirName;
    static constexpr const char* kConfigFileName = ConfigCopy::kConfigFileName;
    using CopyFiles = ConfigCopy;

    // The loading scene's controller while that scene runs (the bot finds its buttons here).
    static inline LoaingScene* current = nullptr;

    platform::Image* loginBtnImg = nullptr;
    // Picture paths: element 0 the English login button, element 1 the Chinese one.
    std::array<std::string, 2> loginBtnTextures;
    // The controls shown only in Chinese mode (the consent line).
    platform::SceneObject* CNGroup = nullptr;
    platform::Label* str = nullptr;
    // The panel that shows the privacy agreement ("ysxy": the privacy agreement).
    platform::SceneObject* ysxyPanel = nullptr;
    // Where a failed start-up step and the save's recovery notes are shown.
    platform::Label* startupNotice = nullptr;
    // Captions the scene shows before the tables load; the common texts replace them once
    // the tables are in (33 the login button, 34 the consent line, 32 the loading line).
    platform::Label* loginCaption = nullptr;
    platform::Label* ysxyCaption = nullptr;
    platform::Label* loadingCaption = nullptr;

    // Adapts the screen to the language ("Languange", so spelt in the game's design).
    void setLanguange();
    void onClickShowYSXYBtn();
    void onClickCloseYSXYBtn();

    // Runs the start-up sequence; true when every step succeeded.
    bool runStartup();
    bool startupSucceeded() const { return startupOk_; }
    // The line shown for a failed step, empty when none failed.
    const std::string& startupFailure() const { return failure_; }
    // The failed step, when one failed.
    const std::optional<StartupFailure>& failedStep() const { return failedStep_; }

protected:
    void onStart() override;
    void onFrame() override;
    void onDestroyed() override;
    void kitAnswered() override { reportKeptAside(true); }

private:
    void fail(const StartupFailure& failure);
    void showNotice(const std::string& text, bool error);
    void reportKeptAside(bool leaving);
    void applyTableCaptions();

    bool startupOk_ = false;
    std::string failure_;
    std::optional<StartupFailure> failedStep_;
};

}  // namespace game
