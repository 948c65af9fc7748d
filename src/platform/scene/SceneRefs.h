#pragma once
// The references a scene builder sets on a component (templates, targets, groups, child parts,
// pool roots) are checked once, where the component starts, instead of at every use. Each
// missing one is one error line naming the object by its path from the scene root, the
// component and the field: "GameUI/ResultPage: ResultPage.coinCountText is not set". A correct
// scene logs nothing. After the check the component uses its references as given.
//
//     void ResultPage::onStart() {
//         platform::checkSceneRefs(*this, "ResultPage", {SCENE_REF(failPanel), SCENE_REF(coinCountText)});
//     }
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/scene/ObjectRef.h"

namespace platform {

class Component;
class SceneObject;

struct SceneRef {
    std::string_view field;
    bool set = false;

    SceneRef(std::string_view f, const void* target) : field(f), set(target != nullptr) {}
    SceneRef(std::string_view f, const ObjectRef& ref) : field(f), set(ref.alive()) {}
    // A template path: set when not empty.
    SceneRef(std::string_view f, const std::string& path) : field(f), set(!path.empty()) {}
};

// Logs one error line per missing reference; true when all are set.
bool checkSceneRefs(const Component& component, std::string_view type, std::initializer_list<SceneRef> refs);

// "Root/Child/Object": the object's name after its parents' names.
std::string objectPath(const SceneObject& object);

}  // namespace platform

#define SCENE_REF(field) ::platform::SceneRef(#field, field)
