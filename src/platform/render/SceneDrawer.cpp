/*
 * Draws the live meshes and particles with instanced calls. The constructor builds two shader
 * programs, a texture that holds the vertices of the shapes at their detail levels, and the vertex
 * arrays that feed per-instance data to the shaders. Each draw() then walks the live renderables,
 * leaves out what cannot be seen, and sorts the rest into lists by size class; drawBatch sends one
 * list at a time through a single shared instance buffer. Solid meshes go first, then ground
 * shadows and see-through meshes, then the on-top meshes, then particles. Construction, drawing
 * and destruction all need the same GL context to be current.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/fx/ParticleEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

// Shaders keep to the GLSL that GLES 3 also accepts: explicit precision, in/out, no
// geometry stages.
// The vertex table is kTableWidth texels wide, two texels (position, normal) per vertex. An
// instance's mesh is `iMesh.y` vertices from `iMesh.x`; a call draws as many vertices as its
// size class holds, and the ones past the mesh fold into one point outside the view.
constexpr int kTableWidth = 1024;
// The 1024 in this text must equal kTableWidth, as the shader is not built from the constant.
// Vertex 600 of the table starts at texel 1200, which is column 176 of row 1, with its normal in
// column 177. Positions fall on even texels and the width is even, so a normal never slips to the
// next row. The normal's matrix works by dividing by the squared column lengths: with a scale of 2
// along x, a normal's x of 1 becomes 1/4 and then, times the column, 1/2.
const char* kMeshVs = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
layout(location = 8) in ivec2 iMesh;
uniform mat4 uViewProj;
uniform sampler2D uVertices;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmissive;
void main() {
    vColor = iColor;
    vEmissive = iEmissive;
    if (gl_VertexID >= iMesh.y) {
        vNormal = vec3(0.0, 1.0, 0.0);
        vWorld = vec3(0.0);
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        return;
    }
    int t = 2 * (iMesh.x + gl_VertexID);
    ivec2 at = ivec2(t % 1024, t / 1024);
    vec3 aPos = texelFetch(uVertices, at, 0).xyz;
    vec3 aNormal = texelFetch(uVertices, at + ivec2(1, 0), 0).xyz;
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without inverting it.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

// An emissive w above 0.5 marks an unlit mesh, which skips light, rim and fog. The rim factor is 1
// where the surface faces the eye and falls to 1 - uOutline at the silhouette, 0.65 with the
// default settings. Fog grows linearly: with a start of 30 and an end of 70, a point 50 away is
// half fog. The 0.001 floor keeps equal start and end from dividing by zero.
const char* kMeshFs = R"(
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmissive;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform float uOutline;
out vec4 fragColor;
void main() {
    vec3 c;
    if (vEmissive.w > 0.5) {
        c = vColor.rgb + vEmissive.rgb;
    } else {
        vec3 n = normalize(vNormal);
        vec3 toEye = normalize(uEye - vWorld);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        // Darken the silhouette a little: shapes read against a ground of a similar colour.
        float rim = 1.0 - uOutline * pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
        c = vColor.rgb * (uAmbient + uLightColor * diffuse) * rim + vEmissive.rgb;
        float f = uFog.z * clamp((distance(uEye, vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, vColor.a);
}
)";

// The size carries two facts: its magnitude is the full width of the square, since the corners lie
// at plus and minus 0.5, and a negative sign marks an additive particle. draw() packs it that way,
// so the sign must be dropped before the corners are placed.
const char* kParticleVs = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
out float vAdd;
void main() {
    vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * abs(iPosSize.w);
    vUv = aCorner;
    vColor = iColor;
    vAdd = iPosSize.w < 0.0 ? 1.0 : 0.0;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The distance d is 0 in the middle and 1 where the disc touches the sides of the square. A
// particle is solid up to 0.6, fades out towards 1, and its corners are discarded.
const char* kParticleFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vAdd;
out vec4 fragColor;
void main() {
    float d = length(vUv) * 2.0;
    float a = 1.0 - smoothstep(0.6, 1.0, d) ;
    if (a <= 0.01) discard;
    // Premultiplied: a see-through particle covers what is behind it, an additive one (alpha 0)
    // only adds its light, so both kinds draw in one call.
    a *= vColor.a;
    fragColor = vec4(vColor.rgb * a, a * (1.0 - vAdd));
}
)";

// The version line is put in front because GLSL accepts only blanks and comments before it, so a
// body must not bring its own. The caller owns the returned shader; one that fails is deleted
// before the throw, after its log has been read.
GLuint compile(GLenum type, const char* body) {
    const std::string src = std::string(glslVersionLine()) + "\n" + body;
    const char* text = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw RenderError(std::string("renderer: a shader did not compile: ") + log);
    }
    return s;
}

GLuint link(const char* vs, const char* fs) {
    GLuint v = compile(GL_VERTEX_SHADER, vs);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Both are still attached, so this only marks them for deletion; GL frees them together with
    // the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw RenderError(std::string("renderer: a shader program did not link: ") + log);
    }
    return p;
}

// Gives -1 for a name the linked program does not use, and GL silently ignores a uniform set at
// -1. A misspelt name therefore shows up as a wrong picture, not as an error.
GLint loc(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// With a buffer bound, GL reads the pointer argument of the attribute calls as a byte offset into
// that buffer.
void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

bool hidden(const Renderable& r) {
    const SceneObject& o = r.object();
    return !r.enabled() || !o.activeInHierarchy() || o.destroyed();
}

// The radius of a sphere round each unit shape (the capsule is 2 tall).
constexpr float kShapeRadius[static_cast<std::size_t>(Shape::Count)] = {0.8661f, 0.5f, 0.7072f,
                                                                        0.7072f, 1.f,  0.7072f};

// The six planes of the view (x, y, z inwards, w), from the view-projection.
std::array<Vec4, 6> viewPlanes(const Mat4& vp) {
    // glm indexes by column first, so taking the same second index from each column gives a row.
    const Vec4 r0{vp[0][0], vp[1][0], vp[2][0], vp[3][0]};
    const Vec4 r1{vp[0][1], vp[1][1], vp[2][1], vp[3][1]};
    const Vec4 r2{vp[0][2], vp[1][2], vp[2][2], vp[3][2]};
    const Vec4 r3{vp[0][3], vp[1][3], vp[2][3], vp[3][3]};
    // A visible point has -w <= x <= w in clip space, and the same for y and z. Rewritten as w + x
    // >= 0 and w - x >= 0, each pair becomes the last row plus or minus another row.
    std::array<Vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals, the plane equation yields a distance in world units that outside() can
    // compare with a radius. The floor avoids a division by zero.
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3{p}), 1e-12f);
    return planes;
}

// Tests one plane at a time, so a sphere just beyond a corner of the view may pass although
// nothing of it shows. That costs a needless instance but never drops a visible mesh.
bool outside(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3{p}, centre) + p.w < -radius) return true;
    return false;
}

}  // namespace

const char* glslVersionLine() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(GAME_GLES)
    return "#version 300 es";
#else
    return "#version 330 core";
#endif
}

// Each bound belongs to the level above it: 24 pixels gives level 1, 23.9 gives level 0. A result
// of -1 makes draw() count the mesh as culled; other results index ranges_.
int SceneDrawer::detailFor(float pixels) {
    // Across the screen: below 2 pixels nothing shows; eyes and horns are a few pixels, a body
    // a few dozen, the hero close up a few hundred.
    if (pixels < 2.f) return -1;
    if (pixels < 24.f) return 0;
    if (pixels < 64.f) return 1;
    if (pixels < 200.f) return 2;
    return kDetails - 1;
}

// Unrolls the indices into plain vertices, because the shader finds a vertex from its number alone
// and no index buffer is bound. `first` counts vertices, not texels, and is moved on for the next
// mesh: 36 indices make 12 triangles, advance it by 36 and fill 72 texels.
void SceneDrawer::addMesh(int32_t& first, const MeshData& data, std::vector<float>& table, MeshRange& range) {
    range.first = first;
    range.count = static_cast<int32_t>(data.indices.size());
    const int triangles = range.count / 3;
    // The smallest class that holds the mesh wins, and the last one is the fallback. A mesh must
    // not have more triangles than that last class, because a call draws only as many as its class
    // holds.
    range.size = kDetails - 1;
    for (int l = 0; l < kDetails; ++l)
        if (triangles <= detailTriangles(l)) {
            range.size = l;
            break;
        }
    for (uint32_t i : data.indices) {
        const MeshVertex& v = data.vertices[i];
        table.insert(table.end(), {v.position.x, v.position.y, v.position.z, 1.f, v.normal.x, v.normal.y,
                                   v.normal.z, 0.f});
    }
    first += range.count;
}

SceneDrawer::SceneDrawer() {
    meshProgram_ = link(kMeshVs, kMeshFs);
    particleProgram_ = link(kParticleVs, kParticleFs);

    // Every shape at every level, then the shadow disc, unrolled into triangles.
    std::vector<float> table;
    int32_t first = 0;
    for (int s = 0; s < static_cast<int>(Shape::Count); ++s)
        for (int l = 0; l < kDetails; ++l)
            addMesh(first, makeMesh(static_cast<Shape>(s), l), table,
                    ranges_[static_cast<std::size_t>(s)][static_cast<std::size_t>(l)]);
    addMesh(first, makeDisc(), table, disc_);
    const int texels = first * 2;
    // Rounds up to whole rows: 3000 texels need 3 rows. The table is then padded to match, since
    // glTexImage2D reads full rows from it.
    const int rows = (texels + kTableWidth - 1) / kTableWidth;
    table.resize(static_cast<std::size_t>(rows) * kTableWidth * 4, 0.f);
    glGenTextures(1, &vertexTable_);
    glBindTexture(GL_TEXTURE_2D, vertexTable_);
    // The default minifying filter expects mipmaps. With only level 0 uploaded the texture would
    // count as incomplete, and texelFetch could not be relied on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kTableWidth, rows, 0, GL_RGBA, GL_FLOAT, table.data());
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &meshVao_);
    glBindVertexArray(meshVao_);
    // The vertex array remembers which buffer was bound at each attribute call. drawBatch can
    // therefore refill this buffer without describing the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A mat4 attribute takes four locations, one per column. The offsets start at 0, so the model
    // matrix has to stay the first member of Instance. A divisor of 1 moves on once per instance
    // instead of once per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offsetOf(sizeof(Vec4) * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offsetOf(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offsetOf(offsetof(Instance, emissive)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribIPointer(8, 2, GL_INT, sizeof(Instance), offsetOf(offsetof(Instance, first)));
    glVertexAttribDivisor(8, 1);

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &billboardVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), offsetOf(0));
    // Attribute 0 keeps quadVbo_; only the attributes described from here on read the billboards.
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offsetOf(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offsetOf(sizeof(Vec4)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // Starting capacities, not limits: a busier scene makes the lists grow.
    for (auto& v : opaque_) v.reserve(4096);
    for (auto& v : transparent_) v.reserve(256);
    for (auto& v : onTop_) v.reserve(64);
    billboards_.reserve(4096);
    shadows_.reserve(2048);
    addBillboards_.reserve(4096);
}

SceneDrawer::~SceneDrawer() {
    glDeleteTextures(1, &vertexTable_);
    glDeleteVertexArrays(1, &meshVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &billboardVbo_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(particleProgram_);
}

// Needs meshProgram_ and meshVao_ bound by the caller. All instances of a call get the vertex
// count of the size class, so the triangle statistic includes the ones a smaller mesh folds away.
// Replacing the whole buffer lets the driver hand out new storage while an earlier call still
// reads the old.
void SceneDrawer::drawBatch(int size, const std::vector<Instance>& list, RenderStats& stats) {
    if (list.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                 GL_STREAM_DRAW);
    const int triangles = detailTriangles(size);
    glDrawArraysInstanced(GL_TRIANGLES, 0, triangles * 3, static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<long>(triangles) * static_cast<long>(list.size());
}

// Tests the lines from the eye to three points of the focus: its low end, middle and high end. For
// each it finds the point of the line nearest to the sphere's centre. With the eye at the origin,
// a target at (0, 0, 10) and a sphere of radius 2 at (1, 0, 4), t is 0.4, the nearest point is (0,
// 0, 4) and the distance 1, so the sphere covers.
bool SceneDrawer::covers(const Vec3& eye, const Focus& focus, const Vec3& centre, float radius) {
    if (!focus.has) return false;
    for (float k : {0.f, 0.5f, 1.f}) {
        const Vec3 target = focus.low + (focus.high - focus.low) * k;
        const Vec3 d = target - eye;
        const float len2 = glm::dot(d, d);
        // An eye right at the target leaves no line to test, and the division below would be by
        // zero.
        if (len2 < 1e-8f) continue;
        const float t = glm::dot(centre - eye, d) / len2;
        // Only what stands between: not behind the target, nor around the target itself.
        if (t <= 0.f || t >= 1.f) continue;
        if (glm::distance(target, centre) <= radius * 0.5f) continue;
        const Vec3 nearest = eye + d * t;
        if (glm::distance(nearest, centre) < radius) return true;
    }
    return false;
}

// The framebuffer, the viewport and the clearing before the first pass are left to the caller.
// Counts are added to `stats` without resetting it.
void SceneDrawer::draw(const RenderSettings& settings, const Mat4& view, const Mat4& projection,
                       const Vec3& eye, float viewportHeight, const Focus& focus, float fadeStep,
                       RenderStats& stats) {
    const Mat4 viewProj = projection * view;
    const std::array<Vec4, 6> planes = viewPlanes(viewProj);
    // The last row of the view-projection gives a point's clip-space w, which under a perspective
    // projection is its distance along the view.
    const Vec4 depthRow{viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]};
    // Pixels across the screen per unit of size at distance 1 along the view.
    const float pixelsPerUnit = projection[1][1] * viewportHeight * 0.5f;

    // Gather: meshes seen by the camera into one batch per size class (opaque and see-through
    // apart), each at the detail its size on screen needs; particles into billboards. The lists
    // keep their storage from frame to frame.
    for (auto& v : opaque_) v.clear();
    for (auto& v : transparent_) v.clear();
    for (auto& v : onTop_) v.clear();
    shadows_.clear();
    billboards_.clear();
    addBillboards_.clear();
    for (Renderable* r : Renderable::live()) {
        if (hidden(*r)) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            // Count is no drawable shape and would index past the radius and range tables.
            if (mr->shape == Shape::Count) continue;
            Mat4 model = mr->transform().localToWorldMatrix();
            // Moving before scaling keeps the offset in the object's own units: mr->scale resizes
            // the mesh but does not stretch its offset.
            model = glm::translate(model, mr->offset);
            model = glm::scale(model, mr->scale);
            const Vec3 centre{model[3]};
            // The column lengths are the scales along the three axes. Taking the largest keeps a
            // stretched mesh inside its sphere.
            const float largest = std::max(
                {glm::length(Vec3{model[0]}), glm::length(Vec3{model[1]}), glm::length(Vec3{model[2]})});
            const float radius = largest * kShapeRadius[static_cast<std::size_t>(mr->shape)];
            if (outside(planes, centre, radius)) {
                ++stats.culled;
                continue;
            }
            const float depth = glm::dot(depthRow, Vec4{centre, 1.f});
            // With the camera inside or close to the sphere the quotient would be huge or
            // negative, so full detail is taken directly. Otherwise, with 720 pixels per unit, a
            // radius of 0.5 at depth 20 covers 36 pixels and gets level 1.
            const int level =
                depth <= radius ? kDetails - 1 : detailFor(2.f * radius * pixelsPerUnit / depth);
            if (level < 0) {
                ++stats.culled;
                continue;
            }
            const MeshRange& range =
                ranges_[static_cast<std::size_t>(mr->shape)][static_cast<std::size_t>(level)];
            const Material& mat = mr->material;
            Vec4 color = mat.color;
            // coverFade lives in the renderer and moves by at most fadeStep per draw, so opacity
            // glides between the material's own and kCoveringOpacity times it. Meshes culled above
            // do not get here, and their fade stays where it was.
            if (mr->fadeWhenCovering) {
                const bool covering = covers(eye, focus, centre, radius);
                mr->coverFade = std::clamp(mr->coverFade + (covering ? fadeStep : -fadeStep), 0.f, 1.f);
                color.w *= 1.f - (1.f - kCoveringOpacity) * mr->coverFade;
            }
            const Instance in{model, color, Vec4{mat.emissive, mat.unlit ? 1.f : 0.f}, range.first,
                              range.count};
            // On-top meshes stay together whatever their opacity. A solid mesh moves to the
            // see-through lists as soon as its fade takes the opacity below 0.999, and returns
            // once it has faded back.
            auto& batch = mr->drawOnTop ? onTop_ : color.w < 0.999f ? transparent_ : opaque_;
            // Filed by size class, not by detail level, so different shapes with similar triangle
            // counts share one draw call.
            batch[static_cast<std::size_t>(range.size)].push_back(in);
            ++stats.meshes;
            // Only meshes that passed the culling leave a shadow. It lies straight below the
            // centre whatever the light's direction, and the 0.02 lift keeps it from flickering
            // against the ground. The emissive w of 1 makes it unlit, so that light and fog do not
            // tint the black.
            if (mr->groundShadow) {
                // A flat disc as wide as the mesh's footprint, just above the ground.
                const float wide = std::max(glm::length(Vec3{model[0]}), glm::length(Vec3{model[2]}));
                Mat4 disc =
                    glm::translate(Mat4{1.f}, Vec3{centre.x, settings.groundHeight + 0.02f, centre.z});
                disc = glm::scale(disc, Vec3{wide * 1.1f, 1.f, wide * 1.1f});
                shadows_.push_back(Instance{disc, Vec4{0.f, 0.f, 0.f, settings.shadowAlpha},
                                            Vec4{0.f, 0.f, 0.f, 1.f}, disc_.first, disc_.count});
            }
        } else if (auto* pe = dynamic_cast<ParticleEffect*>(r)) {
            // The sign tells the particle shader which kind it has, and the separate list lets
            // additive particles go after the others.
            const float sign = pe->additive ? -1.f : 1.f;
            auto& out = pe->additive ? addBillboards_ : billboards_;
            for (const auto& p : pe->particles()) {
                out.push_back(Billboard{Vec4{pe->worldPositionOf(p), sign * pe->sizeOf(p)}, pe->colorOf(p)});
                ++stats.particles;
            }
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (see Camera::view), which turns outward faces clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(meshProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, vertexTable_);
    glUniform1i(loc(meshProgram_, "uVertices"), 0);
    glBindVertexArray(meshVao_);
    glUniformMatrix4fv(loc(meshProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    // The shader's diffuse term takes this as a unit vector, so settings.lightDirection must not
    // be zero.
    const Vec3 light = glm::normalize(settings.lightDirection);
    glUniform3fv(loc(meshProgram_, "uLightDir"), 1, &light[0]);
    glUniform3fv(loc(meshProgram_, "uLightColor"), 1, &settings.lightColor[0]);
    glUniform3fv(loc(meshProgram_, "uAmbient"), 1, &settings.ambient[0]);
    glUniform3fv(loc(meshProgram_, "uEye"), 1, &eye[0]);
    glUniform3fv(loc(meshProgram_, "uFogColor"), 1, &settings.fogColor[0]);
    glUniform3f(loc(meshProgram_, "uFog"), settings.fogStart, settings.fogEnd, settings.fog ? 1.f : 0.f);
    glUniform1f(loc(meshProgram_, "uOutline"), settings.outline);
    for (int l = 0; l < kDetails; ++l) drawBatch(l, opaque_[static_cast<std::size_t>(l)], stats);

    // See-through meshes after the solid ones, without writing depth; ground shadows first, in
    // the same call as the see-through meshes of their size.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are still tested against the solid ones, but do not hide each other; they
    // blend in the order they were gathered.
    glDepthMask(GL_FALSE);
    // Instances of a call draw in list order, so appending puts the meshes over the shadows. The
    // source list is then emptied, or the loop below would draw them a second time.
    shadows_.insert(shadows_.end(), transparent_[static_cast<std::size_t>(disc_.size)].begin(),
                    transparent_[static_cast<std::size_t>(disc_.size)].end());
    transparent_[static_cast<std::size_t>(disc_.size)].clear();
    drawBatch(disc_.size, shadows_, stats);
    for (int l = 0; l < kDetails; ++l) drawBatch(l, transparent_[static_cast<std::size_t>(l)], stats);

    // What is drawn over the scene: depth starts over, so it is sorted only among itself.
    bool anyOnTop = false;
    for (const auto& v : onTop_) anyOnTop = anyOnTop || !v.empty();
    if (anyOnTop) {
        // glClear obeys the depth mask, so writing has to be on before the clear. Blending stays
        // enabled, which lets see-through on-top meshes work.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (int l = 0; l < kDetails; ++l) drawBatch(l, onTop_[static_cast<std::size_t>(l)], stats);
        glDepthMask(GL_FALSE);
    }

    // Particles: the see-through ones, then the additive ones over them, in one call.
    billboards_.insert(billboards_.end(), addBillboards_.begin(), addBillboards_.end());
    if (!billboards_.empty()) {
        // Billboards are flat squares; without culling their winding does not matter.
        glDisable(GL_CULL_FACE);
        glUseProgram(particleProgram_);
        // Uniforms belong to a program, so the matrix set for the meshes does not carry over.
        glUniformMatrix4fv(loc(particleProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        // The camera's right and up in world space are the first two rows of the view matrix.
        const Vec3 right{view[0][0], view[1][0], view[2][0]};
        const Vec3 up{view[0][1], view[1][1], view[2][1]};
        glUniform3fv(loc(particleProgram_, "uRight"), 1, &right[0]);
        glUniform3fv(loc(particleProgram_, "uUp"), 1, &up[0]);
        glBindVertexArray(quadVao_);
        // The shader's colour is already multiplied by its alpha, hence GL_ONE. White at alpha 0.5
        // over 0.4 gives 0.5 + 0.2 = 0.7; an additive particle writes alpha 0 and gives 0.5 + 0.4
        // = 0.9.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboards_.size() * sizeof(Billboard)),
                     billboards_.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(billboards_.size()));
        ++stats.drawCalls;
        stats.triangles += 2L * static_cast<long>(billboards_.size());
    }

    // Leaves depth test, culling and blending off for whatever draws next. The program, blend
    // function, winding order and bound texture stay as last set, so later drawing must set its
    // own.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace platform
