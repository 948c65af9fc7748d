#pragma once
// Anything the renderer draws: meshes, particle effects. A renderable is drawn while its
// object is active in the scene and the component is enabled.
#include <vector>

#include "platform/fx/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class Renderable : public Component {
public:
    Material material;

    ~Renderable() override;

    // The renderables that are live now, in no particular order. Transient: do not keep it.
    static const std::vector<Renderable*>& live();

protected:
    void onActivated() override;
    void onDeactivated() override;

private:
    void leave();
    int liveIndex_ = -1;
};

}  // namespace platform
