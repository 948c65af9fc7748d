/*
 * Builds the shaders, vertex layouts and buffers for the 3D scene once, then turns the live
 * renderables into a few instanced draws per frame. draw() first sorts meshes by shape and
 * opacity, and particles by blend mode, into lists kept between frames. It then draws solid
 * meshes, ground shadows, see-through meshes and particles in that order, since the later passes
 * blend over what is already there and do not write depth. The mesh shapes share one instance
 * buffer, so a batch must be uploaded and drawn before the next one. Construction, drawing and
 * destruction need the GL context current.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <string>

#include "platform/fx/ParticleEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

// Shaders keep to the GLSL that GLES 3 also accepts: explicit precision, in/out, no
// geometry stages.
const char* kMeshVs = R"(
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmissive;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without inverting it.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vColor = iColor;
    vEmissive = iEmissive;
    gl_Position = uViewProj * w;
}
)";

// Unlit surfaces take the first branch and skip light, rim and fog alike. For lit ones the fog
// share grows linearly: with start 30 and end 70, a point 50 away is mixed half with the fog
// colour. The rim factor is 1 where the surface faces the eye and falls to 1 - uOutline at the
// silhouette, so 0.65 for an outline of 0.35.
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

// The corners run from -0.5 to 0.5 along the camera's right and up, so the size in w is the full
// width of the quad and the quad faces the camera from any angle.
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
void main() {
    vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    vUv = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Turns the square quad into a soft round dot. d is 0 at the centre, 1 at the middle of an edge
// and about 1.41 in a corner; alpha is full up to 0.6 and fades to nothing at 1, and the empty
// corners are discarded.
const char* kParticleFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv) * 2.0;
    float a = 1.0 - smoothstep(0.6, 1.0, d);
    if (a <= 0.01) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The version line is put in front here because GLSL wants #version before any other code, so the
// sources above must not carry their own. A failed shader is deleted before the throw, and the
// driver's log, cut to fit the buffer, goes into the message.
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
    // A deleted shader lives on while attached to a program, so both go away with the program and
    // need no further tracking.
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

// Gives -1 for a name the program does not use, such as a uniform the compiler dropped, and
// glUniform calls ignore location -1. A misspelt name therefore shows up as a missing value, not
// as an error.
GLint loc(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into it.
void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// Any one of the three conditions leaves a renderable out of the frame, its ground shadow
// included.
bool hidden(const Renderable& r) {
    const SceneObject& o = r.object();
    return !r.enabled() || !o.activeInHierarchy() || o.destroyed();
}

}  // namespace

const char* glslVersionLine() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__) || defined(GAME_GLES)
    return "#version 300 es";
#else
    return "#version 330 core";
#endif
}

// The attribute numbers below must match the layout(location) lines in the shaders. For meshes, 0
// and 1 advance per vertex and 2 to 7 per instance.
SceneDrawer::SceneDrawer() {
    meshProgram_ = link(kMeshVs, kMeshFs);
    particleProgram_ = link(kParticleVs, kParticleFs);

    glGenBuffers(1, &instanceVbo_);
    for (int s = 0; s < static_cast<int>(Shape::Count); ++s) {
        const MeshData data = makeMesh(static_cast<Shape>(s));
        MeshGl& m = meshes_[static_cast<std::size_t>(s)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        // The VAO must be bound first: it records the index buffer binding and, at each
        // glVertexAttribPointer call, the array buffer bound at that moment. That is how one VAO
        // reads vertices from its own vbo and instances from instanceVbo_.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetOf(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offsetOf(sizeof(Vec3)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // Per-instance attributes come from the shared instance buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // A mat4 attribute takes four locations, one per column: column i sits at location 2 + i
        // and byte 16 * i, so the last is location 5 at byte 48. Divisor 1 moves to the next
        // Instance once per copy drawn instead of once per vertex.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offsetOf(sizeof(Vec4) * i));
            glVertexAttribDivisor(2 + i, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              offsetOf(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              offsetOf(offsetof(Instance, emissive)));
        glVertexAttribDivisor(7, 1);
    }

    // Two triangles as six x, y pairs, matching the vertex count of 6 in draw().
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &billboardVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), offsetOf(0));
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glEnableVertexAttribArray(1);
    // Position and size fill the first Vec4 of a Billboard and colour the second. Reordering the
    // struct's fields means changing these offsets too.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offsetOf(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), offsetOf(sizeof(Vec4)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // Starting capacity, not a limit: a fuller frame grows the lists, and clear() in draw() keeps
    // what they grew to.
    for (auto& v : opaque_) v.reserve(1024);
    for (auto& v : transparent_) v.reserve(256);
    alphaBillboards_.reserve(4096);
    shadows_.reserve(1024);
    addBillboards_.reserve(4096);
}

SceneDrawer::~SceneDrawer() {
    for (MeshGl& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &billboardVbo_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(particleProgram_);
}

// Works with the program, blend and depth state the caller has set. glBufferData gives the buffer
// new storage, so draws already queued keep the data they were issued with; the VAOs refer to the
// buffer by name and need no new setup. An empty list costs neither an upload nor a draw call.
void SceneDrawer::drawBatch(Shape shape, const std::vector<Instance>& list, RenderStats& stats) {
    if (list.empty()) return;
    const MeshGl& m = meshes_[static_cast<std::size_t>(shape)];
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
}

// batches must point at Shape::Count lists, indexed by shape value.
void SceneDrawer::drawMeshes(const std::vector<Instance>* batches, RenderStats& stats) {
    for (int s = 0; s < static_cast<int>(Shape::Count); ++s)
        drawBatch(static_cast<Shape>(s), batches[s], stats);
}

void SceneDrawer::draw(const RenderSettings& settings, const Mat4& view, const Mat4& projection,
                       const Vec3& eye, RenderStats& stats) {
    // Gather: meshes into one batch per shape (opaque and see-through apart), particles into
    // billboards; the lists keep their storage from frame to frame.
    for (auto& v : opaque_) v.clear();
    for (auto& v : transparent_) v.clear();
    shadows_.clear();
    alphaBillboards_.clear();
    addBillboards_.clear();
    for (Renderable* r : Renderable::live()) {
        if (hidden(*r)) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            // As an index, Shape::Count would run past the end of the batches.
            if (mr->shape == Shape::Count) continue;
            // The matrices apply to a vertex from right to left: scale first, then offset, then
            // the object's own transform. The offset is thus in the object's local units and is
            // not stretched by mr->scale: with scale 2 and offset 1, a vertex at x 0.5 lands at 2
            // in local space.
            Mat4 model = mr->transform().localToWorldMatrix();
            model = glm::translate(model, mr->offset);
            model = glm::scale(model, mr->scale);
            const Material& mat = mr->material;
            Instance in{model, mat.color, Vec4{mat.emissive, mat.unlit ? 1.f : 0.f}};
            // The margin below 1 keeps an alpha that is opaque but for rounding in the solid pass:
            // 0.9995 counts as opaque, 0.99 as see-through.
            auto& batch = mat.color.w < 0.999f ? transparent_ : opaque_;
            batch[static_cast<std::size_t>(mr->shape)].push_back(in);
            ++stats.meshes;
            if (mr->groundShadow) {
                // A flat disc as wide as the mesh's footprint, just above the ground.
                const Vec3 centre = Vec3{model[3]};
                // The lengths of columns 0 and 2 are the mesh's scale along its own x and z. The
                // larger one sizes a round disc: scales 2 and 1 give wide 2 and a disc scaled by
                // 2.2.
                const float wide = std::max(glm::length(Vec3{model[0]}), glm::length(Vec3{model[2]}));
                Mat4 disc =
                    glm::translate(Mat4{1.f}, Vec3{centre.x, settings.groundHeight + 0.02f, centre.z});
                disc = glm::scale(disc, Vec3{wide * 1.1f, 0.001f, wide * 1.1f});
                // The last w of 1 takes the unlit branch, so the disc stays plain black at
                // shadowAlpha, without light or fog. Shadows do not count in stats.meshes, though
                // their batch counts as a draw call.
                shadows_.push_back(
                    Instance{disc, Vec4{0.f, 0.f, 0.f, settings.shadowAlpha}, Vec4{0.f, 0.f, 0.f, 1.f}});
            }
        } else if (auto* pe = dynamic_cast<ParticleEffect*>(r)) {
            auto& out = pe->additive ? addBillboards_ : alphaBillboards_;
            for (const auto& p : pe->particles()) {
                out.push_back(Billboard{Vec4{pe->worldPositionOf(p), pe->sizeOf(p)}, pe->colorOf(p)});
                ++stats.particles;
            }
        }
    }

    const Mat4 viewProj = projection * view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (see Camera::view), which turns outward faces clockwise on screen.
    glFrontFace(GL_CW);
    // Solid meshes replace what is behind them and write the depth that the see-through passes
    // below are tested against.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    glUseProgram(meshProgram_);
    glUniformMatrix4fv(loc(meshProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    // The shader expects a unit vector, so the setting may have any length except zero. The
    // default (-0.35, -1, 0.45) becomes about (-0.30, -0.87, 0.39), so ground facing straight up
    // gets a diffuse share of 0.87.
    const Vec3 light = glm::normalize(settings.lightDirection);
    glUniform3fv(loc(meshProgram_, "uLightDir"), 1, &light[0]);
    glUniform3fv(loc(meshProgram_, "uLightColor"), 1, &settings.lightColor[0]);
    glUniform3fv(loc(meshProgram_, "uAmbient"), 1, &settings.ambient[0]);
    glUniform3fv(loc(meshProgram_, "uEye"), 1, &eye[0]);
    glUniform3fv(loc(meshProgram_, "uFogColor"), 1, &settings.fogColor[0]);
    glUniform3f(loc(meshProgram_, "uFog"), settings.fogStart, settings.fogEnd, settings.fog ? 1.f : 0.f);
    glUniform1f(loc(meshProgram_, "uOutline"), settings.outline);
    drawMeshes(opaque_.data(), stats);

    // See-through meshes after the solid ones, without writing depth; ground shadows first.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so solid meshes hide what lies behind them, but not written: a
    // see-through surface must not hide another, or the particles, drawn after it.
    glDepthMask(GL_FALSE);
    // The flattened discs borrow the cylinder mesh and the mesh program still in use. Coming
    // first, they let the other see-through meshes blend over them.
    drawBatch(Shape::Cylinder, shadows_, stats);
    drawMeshes(transparent_.data(), stats);

    if (!alphaBillboards_.empty() || !addBillboards_.empty()) {
        // The quad's corners wind counter-clockwise in the right/up plane while front faces are
        // clockwise here, so culling would drop the particles.
        glDisable(GL_CULL_FACE);
        glUseProgram(particleProgram_);
        glUniformMatrix4fv(loc(particleProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        // The camera's right and up in world space are the first two rows of the view matrix.
        const Vec3 right{view[0][0], view[1][0], view[2][0]};
        const Vec3 up{view[0][1], view[1][1], view[2][1]};
        glUniform3fv(loc(particleProgram_, "uRight"), 1, &right[0]);
        glUniform3fv(loc(particleProgram_, "uUp"), 1, &up[0]);
        glBindVertexArray(quadVao_);
        // Alpha particles come first, then additive ones, which only brighten: a colour of 0.4 at
        // alpha 0.5 adds 0.2 to the pixel. Both lists go through the same buffer, so each is drawn
        // before the next upload.
        for (int pass = 0; pass < 2; ++pass) {
            const auto& list = pass == 0 ? alphaBillboards_ : addBillboards_;
            if (list.empty()) continue;
            if (pass == 0)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Billboard)),
                         list.data(), GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.size()));
            ++stats.drawCalls;
        }
    }

    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would keep a later depth clear from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace platform
