#pragma once
// A real window for the tests that read their frames back (support/FrameCapture.h): while it
// lives the renderer draws every frame into it and keeps the frame; it closes however the test
// ends. Open it after REQUIRE_VIRTUAL_DISPLAY() (support/VirtualDisplay.h) in a SetUp, into a
// std::optional member, and reset that before the base fixture's TearDown.
#include "platform/render/Render.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Ui.h"

class TestWindow {
public:
    // The window's size is the options' (the game's default unless set); it never waits for vsync.
    explicit TestWindow(platform::WindowOptions options = {}) {
        options.vsync = false;
        platform::Render::openWindow(options);
        platform::Render::install();
        platform::Render::keepFrames(true);
    }
    ~TestWindow() { close(); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

protected:
    void close() {
        if (!open_) return;
        open_ = false;
        platform::Render::keepFrames(false);
        platform::Render::closeWindow();
    }

private:
    bool open_ = true;
};

// The same window with the UI drawn over the scene (canvases, labels, the fonts); the fonts are
// unloaded after the window closes, so the next test loads them again for its own window.
class UiTestWindow : public TestWindow {
public:
    explicit UiTestWindow(platform::WindowOptions options = {}) : TestWindow(options) {
        platform::UiSystem::install();
    }
    ~UiTestWindow() {
        close();
        platform::Fonts::unload();
    }
    UiTestWindow(const UiTestWindow&) = delete;
    UiTestWindow& operator=(const UiTestWindow&) = delete;
};
