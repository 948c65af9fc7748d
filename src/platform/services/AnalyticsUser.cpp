#include "platform/services/AnalyticsUser.h"

#include "platform/log/Log.h"
#include "platform/log/Singletons.h"

namespace platform::AnalyticsUser {
namespace {

std::string& user() {
    static std::string u;
    return u;
}

}  // namespace

void set(const std::string& openid) {
    user() = openid;
    logInfo("analytics: events of this run belong to player {}", openid);
}

const std::string& current() {
    return user();
}

void clear() {
    user().clear();
}

namespace {
const platform::Singletons::Registration kAnalyticsUserReset{platform::Singletons::Stage::Game,
                                                             "AnalyticsUser", [] { clear(); }};
}  // namespace

}  // namespace platform::AnalyticsUser
