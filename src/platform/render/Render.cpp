/*
 * Owns the window, its OpenGL context and the drawing of a frame, with everything in one State
 * that the free functions share. openWindow has to succeed before anything is drawn; closeWindow
 * undoes it and also cleans up after an open that failed halfway. install registers one system
 * that moves the follow cameras and one that handles F11 and F12 and then calls drawFrame. A frame
 * draws the scene, through a smaller offscreen target when the scale is below 1, then the overlays
 * at full size, and reads back any screenshot before the buffers swap.
 */
#include "platform/render/Render.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include "platform/render/Gl.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/Devices.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/KeyLimits.h"
#include "platform/render/RenderScale.h"
#include "platform/render/SceneDrawer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform::Render {
namespace {

struct Overlay {
    std::string name;
    int order = 0;
    std::function<void()> draw;
};

struct Scheduled {
    std::filesystem::path file;
    float at = 0.f;
};

// The texture uploaded for one picture, found by the picture's address. Both pointers are only
// compared, never followed, so an entry may outlive its picture; it stays until forgetPictures.
struct PictureTexture {
    const Picture* picture = nullptr;
    const uint8_t* pixels = nullptr;  // a new picture at a reused address has new pixel storage
    uint32_t version = 0;
    int width = 0, height = 0;
    GLuint texture = 0;
};

struct State {
    std::vector<PictureTexture> textures;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::unique_ptr<SceneDrawer> drawer;
    bool imgui = false;
    RenderSettings settings;
    RenderStats stats;
    std::vector<Overlay> overlays;
    std::vector<std::filesystem::path> requested;
    std::vector<Scheduled> scheduled;
    std::vector<std::filesystem::path> written;
    // RGBA, top row first, as grab leaves it; empty until a frame has been read back.
    std::vector<uint8_t> lastFrame;
    int lastWidth = 0, lastHeight = 0;
    bool fullscreen = false;
    RateLimit fullscreenLimit{kFullscreenInterval};
    RateLimit screenshotLimit{kScreenshotInterval};
    // In window units, not pixels. They stay 0 until the first switch to full screen, so a window
    // opened in full screen has no size to return to.
    int windowedWidth = 0, windowedHeight = 0;
    bool keepFrames = false;
    bool skipDrawing = false;
    // Performance counter at the previous drawn frame; 0 before the first one.
    Uint64 lastTicks = 0;
    // The scene's resolution: the setting (0: automatic), the automatic scale, the last share
    // drawn, and the offscreen target it is drawn into below full resolution.
    float scaleSetting = 1.f;
    bool automaticAllowed = true;
    AutoRenderScale automatic;
    float drawnScale = 1.f;
    int frameRate = 60;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
};

State& state() {
    // Never freed: objects destroyed at exit still call in.
    static auto* s = new State();
    return *s;
}

Vec2 drawableSize() {
    State& s = state();
    // Without a window, layout and projection still get a usable size. With one, each side is at
    // least 1, so that dividing width by height is always defined.
    if (!s.window) return Vec2{1280.f, 720.f};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    return Vec2{static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

float windowPixelsPerPoint() {
    State& s = state();
    if (!s.window) return 1.f;
    int w = 0, h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    // A window 1280 units wide with a drawable of 2560 pixels gives 2.
    return w > 0 ? drawableSize().x / static_cast<float>(w) : 1.f;
}

std::filesystem::path f12Name() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "screenshot-%Y%m%d-%H%M%S", &tm);
    std::filesystem::path base = Files::dataDir() / buf;
    std::filesystem::path file = base.string() + ".png";
    // The name is only exact to the second, so a second file within it gets "-2", the next "-3".
    // The prefix and the ".png" ending have to match what keyScreenshots looks for, or pruning
    // would pass these files by.
    for (int i = 2; std::filesystem::exists(file); ++i)
        file = base.string() + "-" + std::to_string(i) + ".png";
    return file;
}

// Reads the back buffer of the frame just drawn, rows top to bottom.
void grab(int w, int h) {
    State& s = state();
    s.lastFrame.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.lastFrame.data());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    // OpenGL delivers the bottom row first, so rows are swapped in place around the middle: with h
    // = 5, row 0 trades with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = s.lastFrame.data() + static_cast<std::size_t>(y) * row;
        uint8_t* b = s.lastFrame.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    // Blending can leave any alpha in the back buffer; 255 keeps the saved picture opaque.
    for (std::size_t i = 3; i < s.lastFrame.size(); i += 4) s.lastFrame[i] = 255;
    s.lastWidth = w;
    s.lastHeight = h;
}

void saveShots() {
    State& s = state();
    // Every due file; a failure is logged and the game goes on.
    std::vector<std::filesystem::path> due;
    // Taking the requests out of the list first means each is tried once; a file that cannot be
    // written is not tried again on the next frame.
    due.swap(s.requested);
    for (auto it = s.scheduled.begin(); it != s.scheduled.end();) {
        if (GameTime::time() >= it->at) {
            due.push_back(it->file);
            it = s.scheduled.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& file : due) {
        try {
            writePng(file, s.lastWidth, s.lastHeight, s.lastFrame);
            s.written.push_back(file);
            logInfo("screenshot saved: {}", file.string());
        } catch (const RenderError& e) {
            logError("{}", e.what());
        }
    }
}

// Has to use the same time test as saveShots: drawFrame reads the pixels back only when this says
// yes, and saveShots writes whatever lastFrame holds.
bool shotDue() {
    State& s = state();
    if (!s.requested.empty()) return true;
    for (const auto& sc : s.scheduled)
        if (GameTime::time() >= sc.at) return true;
    return false;
}

void followCameras() {
    const float dt = GameTime::unscaledDeltaTime();
    // By index: following may (rarely) activate or deactivate objects.
    const auto& cams = FollowCamera::live();
    // cams refers to the live registry, so its size is read anew each turn. If a camera leaves
    // during its own turn, the next one slides into its index and is skipped until the following
    // frame.
    for (std::size_t i = 0; i < cams.size(); ++i)
        if (cams[i]->isActiveAndEnabled()) cams[i]->follow(dt);
}

}  // namespace

void openWindow(const WindowOptions& options) {
    State& s = state();
    if (s.window) return;
    // The first press after opening counts at once, whatever an earlier window let through.
    s.fullscreenLimit.reset();
    s.screenshotLimit.reset();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw RenderError(std::string("cannot start the video system: ") + SDL_GetError());
    int width = std::max(options.width, 64), height = std::max(options.height, 64);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
#ifdef __EMSCRIPTEN__
    // WebGL 2 on the page's canvas, which the page's style sizes to the whole screen; the
    // drawable is that size times the device pixel ratio, and follows it (resizable).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL applies the context attributes when it creates the window and the context, so they all
    // have to be set before those calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    double cssWidth = 0.0, cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1.0 && cssHeight >= 1.0) {
        width = static_cast<int>(cssWidth);
        height = static_cast<int>(cssHeight);
    }
    flags |= SDL_WINDOW_RESIZABLE;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Rect usable{};
    if (options.fitToScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        // The smaller ratio keeps the proportions and leaves a tenth of the tighter side free. For
        // 1920x1080 on a usable 1366x728 the ratios are about 0.640 and 0.607, so the window opens
        // at 1164x655. A window that already fits keeps its size.
        const double scale = std::min(0.9 * usable.w / width, 0.9 * usable.h / height);
        logInfo("the screen's usable area is {}x{}: the window opens at {}x{} instead of {}x{}", usable.w,
                usable.h, static_cast<int>(width * scale), static_cast<int>(height * scale), width, height);
        width = std::max(64, static_cast<int>(width * scale));
        height = std::max(64, static_cast<int>(height * scale));
    }
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!s.window) {
        // Copied before the cleanup, because later SDL calls may replace the error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("cannot open the window: " + why);
    }
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl) {
        const std::string why = SDL_GetError();
        // closeWindow checks each part before freeing it, so it can be called from here on with
        // only some of them made.
        closeWindow();
        throw RenderError("cannot create an OpenGL context (3.3 core, or WebGL 2 in the browser): " + why);
    }
    SDL_GL_MakeCurrent(s.window, s.gl);
#ifndef __EMSCRIPTEN__
    // (The browser paces frames to the display itself.)
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Has to be set before glewInit, so that GLEW loads entry points a core context does not
    // advertise in the old way.
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // GLEW may report a missing GLX extension on some servers although GL works; check a call.
    if (glew != GLEW_OK && !glCreateShader) {
        closeWindow();
        throw RenderError(std::string("cannot load OpenGL: ") +
                          reinterpret_cast<const char*>(glewGetErrorString(glew)));
    }
#endif
    // Clears errors left over from start-up, so that a later glGetError does not report them as
    // its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    try {
        // Needs the context to be current and the entry points loaded. If it throws, the window is
        // closed again and the caller gets the original exception.
        s.drawer = std::make_unique<SceneDrawer>();
    } catch (...) {
        closeWindow();
        throw;
    }
    // closeWindow shuts down only the OpenGL backend, so the ImGui context survives and a reopened
    // window uses it again.
    if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    ImGui_ImplOpenGL3_Init(glslVersionLine());
    s.imgui = true;
    s.fullscreen = options.fullscreen;
    Input::setScreen(drawableSize(), windowPixelsPerPoint());
    logInfo("window open: {}x{} pixels, {} on {}", static_cast<int>(drawableSize().x),
            static_cast<int>(drawableSize().y), reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

uint64_t pictureTexture(const Picture& picture) {
    State& s = state();
    // 0 means no texture. The byte count matters because glTexImage2D reads width * height * 4
    // bytes without knowing where the storage ends: a 2x2 picture needs 16.
    if (!s.window || picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() <
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return 0;
    auto it = std::find_if(s.textures.begin(), s.textures.end(),
                           [&](const PictureTexture& t) { return t.picture == &picture; });
    if (it == s.textures.end()) {
        // An older version, no pixels and size 0 make the new entry differ from its picture, so
        // the check below uploads it.
        s.textures.push_back(PictureTexture{&picture, nullptr, picture.version - 1, 0, 0, 0});
        it = s.textures.end() - 1;
        glGenTextures(1, &it->texture);
    }
    // Pixels changed in place keep their address and size, so whoever changes them has to change
    // the version too, or the old image stays on screen.
    if (it->version != picture.version || it->pixels != picture.rgba.data() || it->width != picture.width ||
        it->height != picture.height) {
        glBindTexture(GL_TEXTURE_2D, it->texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.rgba.data());
        it->version = picture.version;
        it->pixels = picture.rgba.data();
        it->width = picture.width;
        it->height = picture.height;
    }
    return it->texture;
}

// Ids handed out by pictureTexture are dead after this; asking again uploads the picture afresh.
// closeWindow calls it while the context still exists, since the textures can only be deleted
// there.
void forgetPictures() {
    State& s = state();
    for (auto& t : s.textures)
        if (s.window) glDeleteTextures(1, &t.texture);
    s.textures.clear();
}

namespace {

// Zeroing the names and the size lets this run with no target or a half-built one, and makes
// sceneTarget build a new one next time.
void dropSceneTarget() {
    State& s = state();
    if (s.sceneFbo) glDeleteFramebuffers(1, &s.sceneFbo);
    if (s.sceneColor) glDeleteRenderbuffers(1, &s.sceneColor);
    if (s.sceneDepth) glDeleteRenderbuffers(1, &s.sceneDepth);
    s.sceneFbo = s.sceneColor = s.sceneDepth = 0;
    s.sceneWidth = s.sceneHeight = 0;
}

// The offscreen target of the scene at w x h; false when the driver refuses it.
bool sceneTarget(int w, int h) {
    State& s = state();
    // The target is kept from frame to frame and rebuilt only when its size changes, which happens
    // when the window or the scale does.
    if (s.sceneFbo && s.sceneWidth == w && s.sceneHeight == h) return true;
    dropSceneTarget();
    glGenFramebuffers(1, &s.sceneFbo);
    glGenRenderbuffers(1, &s.sceneColor);
    glGenRenderbuffers(1, &s.sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, s.sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.sceneDepth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Back to the window's framebuffer, so that after a refusal the caller draws straight to the
    // screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        logWarn("the scene cannot be drawn at {}x{}: it is drawn at full resolution", w, h);
        dropSceneTarget();
        return false;
    }
    // Recorded only on success; together with sceneFbo it marks a target that can be used again.
    s.sceneWidth = w;
    s.sceneHeight = h;
    return true;
}

}  // namespace

void setRenderScale(float scale) {
    State& s = state();
    // Zero or less is stored as 0 and means automatic; other values are held between the smallest
    // automatic scale and 1.
    s.scaleSetting = scale <= 0.f ? 0.f : std::clamp(scale, AutoRenderScale::kMinScale, 1.f);
    s.automatic.reset(1.f);
}

float renderScaleSetting() {
    return state().scaleSetting;
}

float renderScale() {
    return state().drawnScale;
}

void allowAutomaticScale(bool allow) {
    // While this is off, an automatic setting draws at full resolution; a fixed scale is
    // unaffected.
    state().automaticAllowed = allow;
    state().automatic.reset(1.f);
}

void setFrameRate(int framesPerSecond) {
    // Only two rates exist: 44 becomes 30 and 45 becomes 60. The automatic scale takes its frame
    // time budget from it.
    state().frameRate = framesPerSecond < 45 ? 30 : 60;
}

int frameRate() {
    return state().frameRate;
}

// The order matters: textures, scene target, ImGui backend and drawer own OpenGL objects and go
// while the context lives, then the context, then the window. Every step checks or tolerates a
// missing part, so a second call does nothing.
void closeWindow() {
    State& s = state();
    forgetPictures();
    if (s.gl) dropSceneTarget();
    if (s.imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        s.imgui = false;
    }
    s.drawer.reset();
    if (s.gl) SDL_GL_DeleteContext(s.gl);
    s.gl = nullptr;
    if (s.window) {
        SDL_DestroyWindow(s.window);
        // Balances the SDL_InitSubSystem of openWindow, which has already done this itself if the
        // window could not be created.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    s.window = nullptr;
}

bool hasWindow() {
    return state().window != nullptr;
}

RenderSettings& settings() {
    return state().settings;
}
const RenderStats& stats() {
    return state().stats;
}
Vec2 screenSize() {
    return drawableSize();
}
float pixelsPerPoint() {
    return windowPixelsPerPoint();
}

void setFullscreen(bool on) {
    State& s = state();
    if (!s.window || on == s.fullscreen) return;
    // Read before the switch, since afterwards the window has the size of the screen.
    if (on) SDL_GetWindowSize(s.window, &s.windowedWidth, &s.windowedHeight);
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarn("cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    // Not every window manager (nor none at all) gives the old size back by itself.
    if (!on && s.windowedWidth > 0) SDL_SetWindowSize(s.window, s.windowedWidth, s.windowedHeight);
    // Reached only when the switch worked, so after a failure the same request can be made again.
    s.fullscreen = on;
}

bool fullscreen() {
    return state().fullscreen;
}

Mat4 viewProjection() {
    const Camera* cam = Camera::main();
    if (!cam) return Mat4{1.f};
    const Vec2 size = drawableSize();
    return cam->viewProjection(size.x / size.y);
}

ScreenProjection screenProjection() {
    // A snapshot of camera and screen size: projecting many points through one of these builds the
    // matrix once, while worldToScreen builds it anew for each point.
    ScreenProjection p;
    p.hasCamera = Camera::main() != nullptr;
    if (p.hasCamera) {
        p.viewProjection = viewProjection();
        p.size = drawableSize();
    }
    return p;
}

bool ScreenProjection::toScreen(const Vec3& world, Vec2& screen) const {
    if (!hasCamera) return false;
    const Vec4 clip = viewProjection * Vec4{world, 1.f};
    // A point at or behind the camera plane has w of 0 or less, and dividing by it would fail or
    // mirror the point onto the screen. screen is left untouched then.
    if (clip.w <= 1e-5f) return false;
    const Vec3 ndc = Vec3{clip} / clip.w;
    // Maps -1..1 to pixels with y pointing down: on 1280x720, (0, 0) lands on (640, 360) and (-1,
    // 1) on (0, 0). Points outside the view still return true, with coordinates beyond the screen.
    screen = Vec2{(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
    return true;
}

bool worldToScreen(const Vec3& world, Vec2& screen) {
    return screenProjection().toScreen(world, screen);
}

void addOverlay(const std::string& name, int order, std::function<void()> draw) {
    // A name stands for one overlay, so adding it again replaces the old one.
    removeOverlay(name);
    auto& list = state().overlays;
    // Inserting before the first larger order keeps equal ones in the order they were added: a new
    // 10 among 0, 10, 20 goes just before the 20.
    auto at = std::find_if(list.begin(), list.end(), [&](const Overlay& o) { return o.order > order; });
    list.insert(at, Overlay{name, order, std::move(draw)});
}

void removeOverlay(const std::string& name) {
    std::erase_if(state().overlays, [&](const Overlay& o) { return o.name == name; });
}

void requestScreenshot(const std::filesystem::path& file) {
    state().requested.push_back(file);
}
void scheduleScreenshot(const std::filesystem::path& file, float gameSeconds) {
    // Saved with the first frame drawn at or after this game time, not at exactly that moment.
    state().scheduled.push_back(Scheduled{file, gameSeconds});
}
const std::vector<std::filesystem::path>& screenshotsWritten() {
    return state().written;
}

void skipDrawing(bool skip) {
    // A due screenshot still gets its frame drawn while this is on.
    state().skipDrawing = skip;
}

void keepFrames(bool keep) {
    state().keepFrames = keep;
}

std::vector<uint8_t> readFrame(int& width, int& height) {
    State& s = state();
    width = s.lastWidth;
    height = s.lastHeight;
    // A copy of the last frame read back: the latest one drawn under keepFrames, otherwise the one
    // of the last screenshot. Before any, it is empty and 0 x 0.
    return s.lastFrame;
}

void drawFrame() {
    State& s = state();
    s.stats = RenderStats{};
    if (!s.window) return;
    const Vec2 size = drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Input::setScreen(size, windowPixelsPerPoint());

    const Uint64 now = SDL_GetPerformanceCounter();
    // Real time since the previous drawn frame. The first has none before it and counts as 1/60 s.
    const float frameSeconds = s.lastTicks ? static_cast<float>(now - s.lastTicks) /
                                                 static_cast<float>(SDL_GetPerformanceFrequency())
                                           : 1.f / 60.f;
    s.lastTicks = now;
    float scale = s.scaleSetting;
    if (scale <= 0.f)
        scale = s.automaticAllowed ? s.automatic.update(frameSeconds, 1.f / static_cast<float>(s.frameRate))
                                   : 1.f;
    // Rounded to the nearest pixel and at least 1: 721 at a scale of 0.5 gives 361.
    const int sw = std::max(1, static_cast<int>(static_cast<float>(w) * scale + 0.5f));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(h) * scale + 0.5f));
    // At full size the target is not even asked for. If the driver refuses it, the frame goes
    // straight to the window and drawnScale reports 1.
    const bool offscreen = (sw < w || sh < h) && sceneTarget(sw, sh);
    s.drawnScale = offscreen ? scale : 1.f;

    const Vec3& clear = s.settings.clearColor;
    glClearColor(clear.x, clear.y, clear.z, 1.f);
    if (offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
        glViewport(0, 0, sw, sh);
    } else {
        glViewport(0, 0, w, h);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (const Camera* cam = Camera::main()) {
        const Mat4 view = cam->view();
        // What the camera follows is never hidden by scenery: from its feet to its head.
        SceneDrawer::Focus focus;
        // Looks only on the main camera's own object; a FollowCamera elsewhere gives no focus.
        if (const auto* follow = cam->object().getComponent<FollowCamera>())
            if (const SceneObject* target = follow->target.get()) {
                focus.has = true;
                focus.low = target->transform().position() + Vec3{0.f, 0.2f, 0.f};
                focus.high = target->transform().position() + Vec3{0.f, 2.2f, 0.f};
            }
        // The share of a quarter second this frame took: about 0.067 at 60 frames a second, so a
        // full fade needs some 15 frames. A frame longer than that completes it in one step.
        const float fadeStep = std::clamp(GameTime::unscaledDeltaTime() / 0.25f, 0.f, 1.f);
        // The aspect comes from the window even when drawing offscreen, because sw and sh are
        // rounded separately and because worldToScreen uses the same ratio. The height passed on
        // is that of the target really drawn into.
        s.drawer->draw(s.settings, view, cam->projection(size.x / size.y), cam->transform().position(),
                       offscreen ? static_cast<float>(sh) : size.y, focus, fadeStep, s.stats);
    }
    if (offscreen) {
        // The scene stretched over the whole screen; the UI then draws at full resolution.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Binds the window for reading as well as drawing, so that the overlays land there and
        // grab reads the finished frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        ++s.stats.drawCalls;
    }

    // Screen overlays through Dear ImGui's draw lists, in drawable pixels.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(size.x, size.y);
    io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    // ImGui requires a time step above zero.
    io.DeltaTime = std::max(1e-4f, frameSeconds);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    for (std::size_t i = 0; i < s.overlays.size(); ++i) s.overlays[i].draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Counts draw lists, each of which may hold several draw commands.
    s.stats.drawCalls += ImGui::GetDrawData()->CmdListsCount;

    const bool due = shotDue();
    // Comes after the overlays so that they are in the picture, and before the swap, after which
    // the back buffer's content is undefined.
    if (due || s.keepFrames) grab(w, h);
    if (due) saveShots();
    SDL_GL_SwapWindow(s.window);
}

void install() {
    Engine::addSystem(Phase::Camera, "render.cameras", followCameras);
    Engine::addSystem(Phase::Render, "render.frame", [] {
        if (!hasWindow()) {
            // The null renderer: nothing to draw, screenshots cannot be taken.
            State& s = state();
            // Scheduled shots go too, even those whose time has not come, so each is reported once
            // instead of every frame.
            if (!s.requested.empty() || !s.scheduled.empty()) {
                for (const auto& f : s.requested) logError("screenshot {} not taken: no window", f.string());
                for (const auto& f : s.scheduled)
                    logError("screenshot {} not taken: no window", f.file.string());
                s.requested.clear();
                s.scheduled.clear();
            }
            return;
        }
        // A storm of presses switches the screen or takes a picture at most once a second, and
        // the data folder keeps the newest screenshots only.
        State& st = state();
        // The key is tested first, because allow records a pass and would use up the second
        // without a press.
        if (Input::keyPressed(Key::F11) && st.fullscreenLimit.allow(limitClockNow()))
            setFullscreen(!fullscreen());
        if (Input::keyPressed(Key::F12) && st.screenshotLimit.allow(limitClockNow())) {
            try {
                const std::filesystem::path file = f12Name();
                // Leaves room for the file about to be written: 19 old ones plus this one make the
                // 20 allowed.
                pruneKeyScreenshots(file.parent_path(), kMaxKeptScreenshots - 1);
                requestScreenshot(file);
            } catch (const FileError& e) {
                logError("screenshot not taken: {}", e.what());
            }
        }
        // Checked after the keys, so that an F12 press in this very frame still gets its picture.
        if (state().skipDrawing && !shotDue()) return;
        drawFrame();
    });
}

}  // namespace platform::Render
