/*
 * Keeps the named scene builders and the one load that may be waiting. load only records a
 * request, a later one replacing an earlier; processPending hands it to loadNow, which clears the
 * old non-persistent objects and runs the builder. All of it shares one registry, created on first
 * use.
 */
#include "platform/scene/Scenes.h"

#include <map>

#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace platform::Scenes {
namespace {

struct Registry {
    std::map<std::string, Builder, std::less<>> builders;
    std::string current;
    std::string pending;
    SceneArgs pendingArgs;
    SceneArgs args;
    std::vector<std::string> history;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void registerScene(std::string_view name, Builder build) {
    registry().builders[std::string(name)] = std::move(build);
}

bool has(std::string_view name) {
    return registry().builders.count(name) > 0;
}

void load(std::string_view name, SceneArgs args) {
    if (!has(name)) {
        logError("no scene is registered under the name \"{}\"", name);
        return;
    }
    registry().pending.assign(name);
    registry().pendingArgs = std::move(args);
}

void loadNow(std::string_view name, SceneArgs args) {
    auto& r = registry();
    auto it = r.builders.find(name);
    if (it == r.builders.end()) {
        logError("no scene is registered under the name \"{}\"", name);
        return;
    }
    // Cleared before anything runs, so a load requested by a destroyed hook or by the builder
    // stays pending for the next processPending.
    r.pending.clear();
    r.pendingArgs = {};
    // current and args still describe the old scene while its hooks run.
    World::instance().destroyAll(false);
    r.current.assign(name);
    r.args = std::move(args);
    r.history.push_back(r.current);
    logInfo("scene {} loaded", r.current);
    const Builder build = it->second;  // a builder may register scenes; keep our own copy
    build();
}

bool processPending() {
    auto& r = registry();
    if (r.pending.empty()) return false;
    // A copy, since loadNow clears pending while still needing the name.
    const std::string name = r.pending;
    loadNow(name, std::move(r.pendingArgs));
    return true;
}

const std::string& current() {
    return registry().current;
}
const SceneArgs& args() {
    return registry().args;
}
const std::vector<std::string>& history() {
    return registry().history;
}

void clearRegistry() {
    auto& r = registry();
    r.builders.clear();
    r.current.clear();
    r.pending.clear();
    r.pendingArgs = {};
    r.args = {};
    r.history.clear();
}

}  // namespace platform::Scenes
