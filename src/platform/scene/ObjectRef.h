#pragma once
// A handle to a scene object with a generation: it tells a holder when the object it points
// at has been destroyed (and its slot reused), where a plain pointer would dangle.
#include <cstdint>

namespace platform {

class SceneObject;

struct ObjectRef {
    uint32_t index = 0;       // slot in the object table; 0 is never used
    uint32_t generation = 0;  // bumped each time the slot's object is destroyed

    // The object, or nullptr once it has been destroyed.
    SceneObject* get() const;
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    bool operator==(const ObjectRef&) const = default;
    uint64_t key() const { return (static_cast<uint64_t>(generation) << 32) | index; }
};

}  // namespace platform
