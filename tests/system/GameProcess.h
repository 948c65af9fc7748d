#pragma once
// Runs the game executable with arguments and captures its standard output.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

struct GameRun {
    int exitCode = -1;
    std::string out;
};

inline GameRun runGame(const std::string& args) {
    GameRun run;
    const std::string cmd = std::string(GAME_EXECUTABLE) + " " + args + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) run.out.append(buf.data(), n);
    const int status = ::pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A fresh data folder for one test, removed afterwards.
struct TempDataDir {
    std::filesystem::path path;
    explicit TempDataDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    ~TempDataDir() { std::filesystem::remove_all(path); }
};
