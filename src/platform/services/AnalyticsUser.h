#pragma once
// The player the analytics service reports for: bound once the platform login knows them.
#include <string>

namespace platform::AnalyticsUser {

void set(const std::string& openid);
// Empty until bound.
const std::string& current();
void clear();

}  // namespace platform::AnalyticsUser
