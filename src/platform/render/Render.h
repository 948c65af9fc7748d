#pragma once
// The window and the renderer. With a window open, each frame draws the live meshes and
// particle effects through the main camera with one directional light, ambient light and
// distance fog, then the screen overlays (the UI); without one (headless runs, tests of logic)
// the same install keeps the cameras moving and draws nothing: the null renderer.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {

struct Picture;

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Swarmfire";
    int width = 1280;  // window points [Limit: >= 64]
    int height = 720;  // [Limit: >= 64]
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // Shrinks the window (keeping its shape) to 90 % of the screen's usable area when it would
    // not fit there.
    bool fitToScreen = false;
};

struct RenderSettings {
    Vec3 clearColor{0.53f, 0.70f, 0.82f};
    // The direction the light travels (from the sun to the ground).
    Vec3 lightDirection{-0.35f, -1.f, 0.45f};
    Vec3 lightColor{1.f, 0.96f, 0.88f};
    Vec3 ambient{0.46f, 0.48f, 0.55f};
    bool fog = true;
    Vec3 fogColor{0.53f, 0.70f, 0.82f};
    float fogStart = 30.f;  // distance from the camera [Limit: >= 0]
    float fogEnd = 70.f;    // [Limit: > fogStart]
    // A dark rim around lit shapes, so that things stand out from a ground of a similar colour.
    float outline = 0.35f;  // 0..1
    // Height of the ground that ground shadows lie on, and their darkness.
    float groundHeight = 0.f;
    float shadowAlpha = 0.35f;
};

// What the last drawn frame cost.
struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;      // mesh instances drawn (after culling)
    int culled = 0;      // mesh instances left out: outside the view, or too small to see
    long triangles = 0;  // triangles submitted by the 3D scene's draw calls
    int particles = 0;
};

namespace Render {

// Opens the window with an OpenGL 3.3 core context (only what GLES 3 also has is used).
// Throws RenderError with the reason when SDL or OpenGL cannot start.
void openWindow(const WindowOptions& options = {});
void closeWindow();
bool hasWindow();

// Adds the camera and render phases to the engine frame. Call after every Engine::reset().
void install();

RenderSettings& settings();
const RenderStats& stats();

// The 3D scene's resolution as a share of the screen's: a fixed share (clamped to 0.5 .. 1), or
// 0 for automatic (AutoRenderScale: lower while frames run long, never below half). The screen
// UI is always drawn at the full resolution. The default is 1.
void setRenderScale(float scale);
float renderScaleSetting();
// The share the last frame's scene was drawn at.
float renderScale();
// Whether the automatic scale may measure frames: off for runs whose frames are not real time
// (a fixed-step replay, a screenshot run), which then draw at full resolution. On by default.
void allowAutomaticScale(bool allow);
// The frames a second aimed at: 30 or 60 (another value takes the nearer). The run loop paces
// to it and the automatic scale measures against it.
void setFrameRate(int framesPerSecond);
int frameRate();

// Drawable size in pixels (1280 x 720 without a window) and pixels per window point.
Vec2 screenSize();
float pixelsPerPoint();
void setFullscreen(bool on);
bool fullscreen();

// The main camera's view-projection for the current screen, and a world point in screen
// pixels (top-left origin); false when the point is behind the camera or there is no camera.
Mat4 viewProjection();
bool worldToScreen(const Vec3& world, Vec2& screen);
// The same projection taken once, for loops that place many points in one frame (the camera's
// matrix is built once instead of per point). Valid until the camera or the screen changes.
struct ScreenProjection {
    bool hasCamera = false;
    Mat4 viewProjection{1.f};
    Vec2 size{0.f};
    bool toScreen(const Vec3& world, Vec2& screen) const;
};
ScreenProjection screenProjection();

// Screen overlays draw after the 3D scene, in ascending order; the UI is one. An overlay
// must not add or remove overlays while it draws.
void addOverlay(const std::string& name, int order, std::function<void()> draw);
void removeOverlay(const std::string& name);

// The GPU texture of a picture, uploaded on first use and again when its version changes;
// 0 without a window. (The handle is what the UI's draw lists take.)
uint64_t pictureTexture(const Picture& picture);
// Drops every picture texture (after the picture registry was cleared).
void forgetPictures();

// Saves the next drawn frame as a PNG (F12 does this into the data location).
void requestScreenshot(const std::filesystem::path& file);
// Saves the first frame drawn at or after game time `gameSeconds`.
void scheduleScreenshot(const std::filesystem::path& file, float gameSeconds);
// Files written so far by the two above, in order.
const std::vector<std::filesystem::path>& screenshotsWritten();
// Keeps a copy of every drawn frame for readFrame (tests); off by default, it costs a read-back.
void keepFrames(bool keep);
// The pixels of the last kept frame, RGBA8 rows top to bottom (empty without a window).
std::vector<uint8_t> readFrame(int& width, int& height);
// Writes RGBA8 pixels as a PNG; throws RenderError naming the file on failure.
void writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

// While skipping, engine frames simulate without drawing (a page that fast-forwards a run
// draws only the last of the frames it runs in one display frame). Screenshots still draw.
void skipDrawing(bool skip);

// Draws one frame now, outside the engine frame (tests and loading screens).
void drawFrame();

}  // namespace Render
}  // namespace platform
