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

    // viewportHeight: the 3D pass's height in pixels, which sets how much detail a mesh needs.
    // focus: what must never be hidden (the followed hero), a segment from its feet to its
    // head; hasFocus false when the camera follows nothing. fadeStep: how far covering fades
    // move this frame (0 .. 1).
    struct Focus {
        bool has = false;
        Vec3 low{0.f}, high{0.f};
    };
    void draw(const RenderSettings& settings, const Mat4& view, const Mat4& projection, const Vec3& eye,
              float viewportHeight, const Focus& focus, float fadeStep, RenderStats& stats);

    // The share of its opacity a covering mesh keeps when fully faded.
    static constexpr float kCoveringOpacity = 0.3f;
    // True when the sphere (centre, radius) lies across a line of sight from the eye to the
    // focus segment (its feet, middle or head).
    static bool covers(const Vec3& eye, const Focus& focus, const Vec3& centre, float radius);

    // The level of detail (0 .. kDetails - 1) a shape drawn `pixels` across the screen needs, or
    // -1 when it is too small to see.
    static int detailFor(float pixels);

private:
    // Where a mesh's vertices are in the vertex table, and how many it has.
    struct MeshRange {
        int32_t first = 0, count = 0;
        int size = 0;  // the size class: the smallest level whose triangle count holds the mesh
    };
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 emissive;  // w: 1 for unlit
        int32_t first = 0, count = 0;
    };
    struct Billboard {
        Vec4 positionSize;  // a negative size: an additive particle
        Vec4 color;
    };
    using Batches = std::array<std::vector<Instance>, kDetails>;

    void addMesh(int32_t& first, const MeshData& data, std::vector<float>& table, MeshRange& range);
    void drawBatch(int size, const std::vector<Instance>& list, RenderStats& stats);

    GLuint meshProgram_ = 0, particleProgram_ = 0;
    // Every mesh's vertices (position, normal) as a float texture the vertex shader reads, so one
    // instanced call draws meshes of different shapes.
    GLuint vertexTable_ = 0;
    std::array<std::array<MeshRange, kDetails>, static_cast<std::size_t>(Shape::Count)> ranges_{};
    MeshRange disc_;
    GLuint meshVao_ = 0, instanceVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, billboardVbo_ = 0;
    Batches opaque_, transparent_, onTop_;
    std::vector<Instance> shadows_;
    std::vector<Billboard> billboards_, addBillboards_;
};

// GLSL sources start with this line: "#version 330 core" on desktops, "#version 300 es" on phones.
const char* glslVersionLine();

}  // namespace platform
