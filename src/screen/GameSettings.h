#pragma once
// The player's sound and comfort settings, each saved under a key of its own in the settings
// store and applied the moment it changes: music and sound volume, screen shake, damage
// numbers, reduced flashing, the text size, the scene's resolution and the frame rate.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/SaveKeys.h"

namespace platform {
class SettingsStore;
}

namespace game {

// The store keys of the settings (their rows are in core/SaveKeys.h).
struct GameSettingsKey {
    static constexpr std::string_view MusicVolume = SaveKeys::MusicVolume.name;
    static constexpr std::string_view SoundVolume = SaveKeys::SoundVolume.name;
    static constexpr std::string_view ScreenShake = SaveKeys::ScreenShake.name;
    static constexpr std::string_view DamageNumbers = SaveKeys::DamageNumbers.name;
    static constexpr std::string_view ReducedFlashing = SaveKeys::ReducedFlashing.name;
    static constexpr std::string_view TextSize = SaveKeys::TextSize.name;
    static constexpr std::string_view RenderScale = SaveKeys::RenderScale.name;
    static constexpr std::string_view FrameRate = SaveKeys::FrameRate.name;
};

class GameSettings {
public:
    static constexpr int kDefaultMusicVolume = 70;
    static constexpr int kDefaultSoundVolume = 100;
    static constexpr std::array<int, 3> kTextSizes{100, 125, 150};
    // The scene's resolution in percent of the screen's; 0 is automatic (lower while frames run
    // long, never below half).
    static constexpr std::array<int, 4> kRenderScales{0, 100, 75, 50};
    static constexpr std::array<int, 2> kFrameRates{30, 60};
    // What reduced flashing leaves of an additive burst's brightness.
    static constexpr float kReducedFlashShare = 0.35f;

    // The one instance, on the process-wide settings store.
    static GameSettings& Instance();
    // An instance on the given store; null means the process-wide store.
    explicit GameSettings(platform::SettingsStore* store = nullptr);

    // Reads every setting (an absent key keeps its default; a saved value out of range is
    // brought into range and logged) and applies them all.
    void load();
    // Applies every setting to the audio, the text and the effects.
    void apply() const;

    int musicVolume() const { return musicVolume_; }
    void setMusicVolume(int percent);
    int soundVolume() const { return soundVolume_; }
    void setSoundVolume(int percent);
    bool screenShake() const { return screenShake_ > 0; }
    void setScreenShake(bool on);
    bool damageNumbers() const { return damageNumbers_ > 0; }
    void setDamageNumbers(bool on);
    bool reducedFlashing() const { return reducedFlashing_ > 0; }
    void setReducedFlashing(bool on);
    int textSize() const { return textSize_; }
    // One of kTextSizes; another value takes the nearest of them.
    void setTextSize(int percent);

    int renderScale() const { return renderScale_; }
    // One of kRenderScales; another value takes the nearest of them.
    void setRenderScale(int percent);
    int frameRate() const { return frameRate_; }
    // 30 or 60; another value takes the nearer.
    void setFrameRate(int framesPerSecond);

    // Shakes the camera when the player allows it (the hero hurt, an explosion).
    void shakeCamera(float amplitude, float seconds) const;

private:
    platform::SettingsStore& store() const;
    static int nearestTextSize(int percent);

    platform::SettingsStore* store_;
    int musicVolume_ = kDefaultMusicVolume;
    int soundVolume_ = kDefaultSoundVolume;
    int32_t screenShake_ = 1;
    int32_t damageNumbers_ = 1;
    int32_t reducedFlashing_ = -1;
    int textSize_ = 100;
    int renderScale_ = 0;
    int frameRate_ = 60;
};

}  // namespace game
