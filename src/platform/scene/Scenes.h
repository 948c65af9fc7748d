#pragma once
// Scenes are builders registered by name; loading one replaces the current scene (objects
// marked to survive scene changes stay).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::Scenes {

using Builder = std::function<void()>;

// What a load hands to the scene it builds: named whole numbers (a chapter to play, ...). The
// builder reads them through args(); the next load replaces them.
struct SceneArgs {
    std::map<std::string, int, std::less<>> values;
    int get(std::string_view key, int fallback = 0) const {
        const auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
};

void registerScene(std::string_view name, Builder build);
bool has(std::string_view name);
// Requests a load at the end of the current frame (a scene never vanishes under running code).
void load(std::string_view name, SceneArgs args = {});
// Loads at once; for the start of the program and tests.
void loadNow(std::string_view name, SceneArgs args = {});
// The arguments the current scene was loaded with (none when the load gave none).
const SceneArgs& args();
// Runs a requested load; the engine calls this at the end of each frame. True if one ran.
bool processPending();
const std::string& current();
// Names of the scenes in the order they were loaded.
const std::vector<std::string>& history();
void clearRegistry();

}  // namespace platform::Scenes
