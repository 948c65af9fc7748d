#pragma once
// Internal to the renderer: the GL objects and the passes that draw the 3D scene.
#include "platform/render/Gl.h"

#include <array>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Render.h"

namespace platform {

class SceneDrawer {
public:
    // Needs a current GL context; throws RenderError when a shader does not build.
    SceneDrawer();
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    void draw(const RenderSettings& settings, const Mat4& view, const Mat4& projection, const Vec3& eye,
              RenderStats& stats);

private:
    struct MeshGl {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 emissive;  // w: 1 for unlit
    };
    struct Billboard {
        Vec4 positionSize;
        Vec4 color;
    };

    void drawMeshes(const std::vector<Instance>* batches, RenderStats& stats);
    void drawBatch(Shape shape, const std::vector<Instance>& list, RenderStats& stats);

    GLuint meshProgram_ = 0, particleProgram_ = 0;
    std::array<MeshGl, static_cast<std::size_t>(Shape::Count)> meshes_{};
    GLuint instanceVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, billboardVbo_ = 0;
    std::array<std::vector<Instance>, static_cast<std::size_t>(Shape::Count)> opaque_, transparent_;
    std::vector<Instance> shadows_;
    std::vector<Billboard> alphaBillboards_, addBillboards_;
};

// GLSL sources start with this line: "#version 330 core" on desktops, "#version 300 es" on phones.
const char* glslVersionLine();

}  // namespace platform
