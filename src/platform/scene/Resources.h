#pragma once
// Resources by path: templates (object builders) and pictures. Copying a template builds it
// again from its registered builder.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class Transform;

namespace Templates {

// The builder makes the object tree under parent (null: a root) and returns its root.
using Builder = std::function<SceneObject&(Transform* parent)>;

void registerTemplate(std::string_view path, Builder build);
bool has(std::string_view path);
// A new copy of the template, or nullptr (with a log line) when nothing is registered at path.
SceneObject* instantiate(std::string_view path, Transform* parent = nullptr);
void clearRegistry();

}  // namespace Templates

// A picture in RGBA8, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Bumped when the pixels change, so a renderer knows to upload again.
    uint32_t version = 0;
};

namespace Pictures {

using Builder = std::function<Picture()>;

void registerPicture(std::string_view path, Builder build);
bool has(std::string_view path);
// The picture at path, built on first use; nullptr (with a log line) when unknown.
const Picture* get(std::string_view path);
void clearRegistry();

}  // namespace Pictures
}  // namespace platform
