#pragma once
// Sound and music by name. The sounds are the packaged files "Sounds/<name>.wav"; the game
// plays them with one call where a thing happens. Without a device (headless runs, or when
// none opens) the same calls run on a silent null device that keeps every rule below, so a
// battle plays the same with and without sound.
//
// Mixing rules:
// - at most kVoicesPerWindow voices of one sound start within kCapWindowSeconds (real time):
//   a hundred deaths in one frame play as a few;
// - every voice plays at one of a few slightly different pitches, so repeats do not drone;
// - one music loop at a time; duckMusic() lowers it for a while (under a warning);
// - the game's sounds and the music pause while the game's time stands still and while the
//   window is hidden; the interface's sounds pause only with a hidden window.
#include <string>
#include <string_view>

namespace platform {

enum class SoundBus { Game, Ui };

class Audio {
public:
    static constexpr int kVoicesPerWindow = 3;
    static constexpr float kCapWindowSeconds = 0.1f;
    static constexpr float kDefaultDuckLevel = 0.3f;

    // Opens the sound device when wantDevice is set and one opens (loading every packaged
    // sound); otherwise the null device. Either way one log line says which. Never fails.
    // Opening again first closes.
    static bool open(bool wantDevice);
    static void close();
    static bool deviceOpen();

    // Adds the audio system to the engine frame (the clock, pausing, ducking). Call after
    // every Engine::reset().
    static void install();

    // Starts a voice of the sound; false when it does not start (unknown name, the voice cap,
    // the game paused for a Game sound). An unknown name is logged once.
    static bool play(std::string_view name, SoundBus bus = SoundBus::Game);

    // Loops a music file ("Sounds/<name>.wav"); the same name again keeps it playing.
    static void playMusic(std::string_view name);
    static void stopMusic();
    // The music playing, or empty.
    static const std::string& music();

    // 0..1 (values outside are clamped); applied at once, to voices already playing too.
    static void setSoundVolume(float volume);
    static float soundVolume();
    static void setMusicVolume(float volume);
    static float musicVolume();

    // Lowers the music to `level` of its volume for `seconds` of real time, then brings it back.
    static void duckMusic(float seconds, float level = kDefaultDuckLevel);
    // The music's present gain from ducking alone, 0..1.
    static float duckGain();

    // The game's sounds and the music are held (paused, and new Game sounds refused).
    static bool gameHeld();

    // Voices started and refused by the cap, per sound, since open() or resetCounts().
    struct Counts {
        int started = 0;
        int capped = 0;
    };
    static Counts counts(std::string_view name);
    static void resetCounts();

    // The audio clock: real seconds since open(); the system advances it every frame.
    static double clock();
    static void advance(double realSeconds);
};

}  // namespace platform
