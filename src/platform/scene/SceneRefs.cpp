/*
 * Reports the references a component was left without, one error line for each, naming the object
 * by a path gathered by walking its parents up to the root.
 */
#include "platform/scene/SceneRefs.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

std::string objectPath(const SceneObject& object) {
    std::string path = object.name();
    // For C under B under A, path grows from "C" to "B/C" to "A/B/C".
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->object().name() + "/" + path;
    return path;
}

bool checkSceneRefs(const Component& component, std::string_view type, std::initializer_list<SceneRef> refs) {
    bool all = true;
    for (const SceneRef& ref : refs) {
        if (ref.set) continue;
        if (all) all = false;
        logError("{}: {}.{} is not set", objectPath(component.object()), type, ref.field);
    }
    return all;
}

}  // namespace platform
