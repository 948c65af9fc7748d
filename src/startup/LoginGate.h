#pragma once
// The gate between the loading screen and the home scene: the platform login, then in Chinese
// mode the anti-addiction check and the privacy consent. Two flags carry the progress of one run
// (neither is saved): hasLogin, set by the login, and FangChenMiSucc ("FangChenMi", 防沉迷:
// anti-addiction; "Succ": passed), set by the kit's clearance or at once in English mode.
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class Label;
class Toggle;
}  // namespace platform

namespace game {

class LoginGate : public platform::Component {
public:
    // The status line of the login; login and anti-addiction errors are written here.
    platform::Label* loginResult = nullptr;
    // The login button; initTapTap connects its press to OnLoginClicked.
    platform::Button* tapLoginBtn = nullptr;
    // The player's tick for the privacy agreement ("ysxy": the privacy agreement).
    platform::Toggle* ysxyToggle = nullptr;

    bool FangChenMiSucc = false;
    bool hasLogin = false;

    // Platform and login service set-up for the language, and the login button's connection.
    void initTapTap();
    // The login flow; every press starts one of its own, nothing holds the button back.
    void OnLoginClicked();
    // The anti-addiction check (Chinese mode); goes straight on once the player is cleared.
    void initFangChenMi();
    // The final gate: clearance and consent (Chinese mode), the analytics user, the home scene.
    void enterGameScene();
    // Binds the analytics user; outlives the loading scene.
    void initTapTapDB();
    void LoadHome();
    // Home at once, without login, anti-addiction or consent.
    void guestLogin();

protected:
    // The kit has answered (on a later frame, the scene still alive).
    virtual void kitAnswered() {}
    void appendLoginResult(const std::string& text);
    // A line for the player on its own line, once (a second failure of the same kind adds nothing).
    void showLoginResult(const std::string& line);
    void toast(const std::string& text);

private:
    platform::Routine loginFlow();
    platform::Routine fangChenMiFlow();
};

}  // namespace game
