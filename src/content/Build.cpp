/*
 * Turns the repeated steps of building a model or scene into single calls: creating a child
 * object, giving it a coloured mesh, and setting up a camera that follows a target. The reference
 * handed back lets a caller go on adjusting what was made.
 */
#include "content/Build.h"

#include "platform/render/Camera.h"

namespace content {

platform::SceneObject& child(platform::SceneObject& parent, std::string_view name, platform::Vec3 localPos,
                             platform::Vec3 localEuler) {
    platform::SceneObject& o = platform::SceneObject::create(name, &parent.transform());
    o.transform().setLocalPosition(localPos);
    // A zero turn is skipped, leaving the rotation the object was created with.
    if (localEuler != platform::Vec3{0.f}) o.transform().setLocalEulerAngles(localEuler);
    return o;
}

platform::MeshRenderer& mesh(platform::SceneObject& o, platform::Shape shape, platform::Vec4 color,
                             platform::Vec3 scale, platform::Vec3 offset, platform::Vec3 emissive) {
    auto& m = o.addComponent<platform::MeshRenderer>(shape, color);
    m.scale = scale;
    m.offset = offset;
    m.material.emissive = emissive;
    return m;
}

platform::SceneObject& followCamera(platform::SceneObject& target) {
    platform::SceneObject& cam = platform::SceneObject::create("Main Camera");
    cam.addComponent<platform::Camera>();
    auto& follow = cam.addComponent<platform::FollowCamera>();
    follow.target = target.ref();
    follow.lookOffset = platform::Vec3{0.f, 0.8f, 0.f};
    // Comes last, once target and look offset hold their values.
    follow.snap();
    return cam;
}

}  // namespace content
