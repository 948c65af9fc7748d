/*
 * Keeps two registries keyed by path, one of object builders and one of picture builders. Asking
 * for a template runs its builder every time, whereas a picture is built on the first request and
 * then kept. Unknown paths are logged and give null.
 */
#include "platform/scene/Resources.h"

#include <map>
#include <memory>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace Templates {
namespace {
std::map<std::string, Builder, std::less<>>& templates() {
    static std::map<std::string, Builder, std::less<>> t;
    return t;
}
}  // namespace

void registerTemplate(std::string_view path, Builder build) {
    templates()[std::string(path)] = std::move(build);
}

bool has(std::string_view path) {
    return templates().count(path) > 0;
}

SceneObject* instantiate(std::string_view path, Transform* parent) {
    auto it = templates().find(path);
    if (it == templates().end()) {
        logError("no template is registered at \"{}\"", path);
        return nullptr;
    }
    return &it->second(parent);
}

void clearRegistry() {
    templates().clear();
}
}  // namespace Templates

namespace Pictures {
namespace {
struct Entry {
    Builder build;
    std::unique_ptr<Picture> picture;
};
std::map<std::string, Entry, std::less<>>& pictures() {
    static std::map<std::string, Entry, std::less<>> p;
    return p;
}
}  // namespace

void registerPicture(std::string_view path, Builder build) {
    // Registering a path again discards the picture already built for it, so pointers that get()
    // returned earlier for that path are no longer valid.
    pictures()[std::string(path)] = Entry{std::move(build), nullptr};
}

bool has(std::string_view path) {
    return pictures().count(path) > 0;
}

const Picture* get(std::string_view path) {
    auto it = pictures().find(path);
    if (it == pictures().end()) {
        logError("no picture is registered at \"{}\"", path);
        return nullptr;
    }
    // The map entry owns the picture, and registering other paths does not move it.
    if (!it->second.picture) it->second.picture = std::make_unique<Picture>(it->second.build());
    return it->second.picture.get();
}

void clearRegistry() {
    pictures().clear();
}
}  // namespace Pictures
}  // namespace platform
