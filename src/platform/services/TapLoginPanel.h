#pragma once
// The platform's own login panel: a dimmed screen with a box that names the local account and
// offers "log in" and "cancel". It sits above every game canvas and answers one login request.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/services/Account.h"

namespace platform {

class TapLoginPanel : public Component {
public:
    static constexpr const char* kObjectName = "TapTapLoginPanel";
    static constexpr const char* kConfirmName = "TapTapLoginConfirm";
    static constexpr const char* kCancelName = "TapTapLoginCancel";

    // Builds the panel on its own canvas for the pending login.
    static TapLoginPanel& open(Pending<AccessToken> pending, const std::string& accountName, bool english);
    // The open panel, or nullptr.
    static TapLoginPanel* current();

    // Another login asked for while the panel is open gets the same answer.
    void join(Pending<AccessToken> pending) { pending_.push_back(std::move(pending)); }
    void confirm() { close(true); }
    void cancel() { close(false); }

protected:
    void onDestroyed() override;

private:
    void close(bool confirmed);
    std::vector<Pending<AccessToken>> pending_;
    bool closed_ = false;
};

}  // namespace platform
