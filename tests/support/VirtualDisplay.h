#pragma once
// Tests that open a window run against their own Xvfb server with Mesa's software renderer.
// The server starts once per test process on a display number it picks itself, and stops
// when the process ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testdisplay {

struct Server {
    pid_t pid = -1;
    std::string display;
    std::string error;
};

inline void stopServer();

inline Server& server() {
    static Server s;
    return s;
}

inline void stopServer() {
    Server& s = server();
    if (s.pid > 0) {
        kill(s.pid, SIGTERM);
        waitpid(s.pid, nullptr, 0);
        s.pid = -1;
    }
}

inline bool findXvfb(std::string& path) {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (access(p, X_OK) == 0) {
            path = p;
            return true;
        }
    return false;
}

// True when DISPLAY points at a running private server; otherwise error says why.
inline bool ensure() {
    Server& s = server();
    if (s.pid > 0) return true;
    if (!s.error.empty()) return false;
    std::string xvfb;
    if (!findXvfb(xvfb)) {
        s.error = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        s.error = "pipe failed";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the test process, even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        const std::string fd = std::to_string(fds[1]);
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        s.error = "fork failed";
        return false;
    }
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        s.error = "Xvfb did not start";
        return false;
    }
    s.pid = pid;
    s.display = ":" + number;
    setenv("DISPLAY", s.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::atexit(stopServer);
    return true;
}

inline bool missing() {
    return server().error.rfind("Xvfb is not installed", 0) == 0;
}

}  // namespace testdisplay

// Skips the test when Xvfb is not installed at all; fails it when Xvfb is there but broken.
#define REQUIRE_VIRTUAL_DISPLAY()                                                    \
    do {                                                                             \
        if (!testdisplay::ensure()) {                                                \
            if (testdisplay::missing()) GTEST_SKIP() << testdisplay::server().error; \
            FAIL() << testdisplay::server().error;                                   \
        }                                                                            \
    } while (0)
