/*
 * Holds the player's settings, keeps them in the settings store and hands them to audio,
 * rendering, labels and particle effects. load reads each value, brings it into its range or to an
 * offered choice, and then applies them together. A setter does the same for one value: correct
 * it, store it, pass it on where a platform part needs it. Screen shake and damage numbers are
 * only kept here, for code that asks. Until load runs, saved values have no effect.
 */
#include "screen/GameSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/log/Singletons.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Graphics.h"

namespace game {
namespace {

// Off is stored as -1, which keeps it apart from a key that was never saved; that one gets its
// default in load.
constexpr int32_t flag(bool on) {
    return on ? 1 : -1;
}

std::string key(std::string_view k) {
    return std::string(k);
}

// Ties go to the choice listed first, because only a strictly smaller distance replaces it:
// between 50 and 100, a value of 75 takes whichever comes earlier.
template <std::size_t N>
int nearest(const std::array<int, N>& choices, int value) {
    int best = choices[0];
    for (int c : choices)
        if (std::abs(c - value) < std::abs(best - value)) best = c;
    return best;
}

void applyRenderScale(int percent) {
    platform::Render::setRenderScale(static_cast<float>(percent) * 0.01f);
}

}  // namespace

GameSettings& GameSettings::Instance() {
    static GameSettings instance;
    return instance;
}

namespace {
// The reset assigns fresh defaults to the one instance instead of replacing it, so references to
// it stay valid. The saved values come back only with another load.
const platform::Singletons::Registration kGameSettingsReset{
    platform::Singletons::Stage::Game, "GameSettings", [] { GameSettings::Instance() = GameSettings(); }};
}  // namespace

GameSettings::GameSettings(platform::SettingsStore* store) : store_(store) {}

// A store given to the constructor comes first and must outlive this object; without one the
// shared store is used.
platform::SettingsStore& GameSettings::store() const {
    return store_ ? *store_ : platform::SettingsStore::instance();
}

int GameSettings::nearestTextSize(int percent) {
    int best = kTextSizes[0];
    for (int s : kTextSizes)
        if (std::abs(s - percent) < std::abs(best - percent)) best = s;
    return best;
}

// Corrected values are used but not written back, so the store keeps the old number, and the
// warning returns on each load, until the setter runs.
void GameSettings::load() {
    auto& s = store();
    auto readVolume = [&](std::string_view k, int fallback) {
        const auto v = s.findInt(key(k));
        if (!v) return fallback;
        const int kept = std::clamp(*v, 0, 100);
        if (kept != *v) platform::logWarn("saved {} {} is outside 0 to 100; {} is used", k, *v, kept);
        return kept;
    };
    auto readFlag = [&](std::string_view k, int32_t fallback) {
        const auto v = s.findInt(key(k));
        // Any positive number counts as on, and a saved 0 counts as off; only a missing key takes
        // the fallback.
        return v ? (*v > 0 ? 1 : -1) : fallback;
    };
    musicVolume_ = readVolume(GameSettingsKey::MusicVolume, kDefaultMusicVolume);
    soundVolume_ = readVolume(GameSettingsKey::SoundVolume, kDefaultSoundVolume);
    screenShake_ = readFlag(GameSettingsKey::ScreenShake, 1);
    damageNumbers_ = readFlag(GameSettingsKey::DamageNumbers, 1);
    reducedFlashing_ = readFlag(GameSettingsKey::ReducedFlashing, -1);
    // The default is set first and stays when the key is missing. Render scale and frame rate
    // below follow the same pattern.
    textSize_ = 100;
    if (const auto v = s.findInt(key(GameSettingsKey::TextSize))) {
        textSize_ = nearestTextSize(*v);
        if (textSize_ != *v)
            platform::logWarn("saved text size {} % is no choice; {} % is used", *v, textSize_);
    }
    renderScale_ = 0;
    if (const auto v = s.findInt(key(GameSettingsKey::RenderScale))) {
        renderScale_ = nearest(kRenderScales, *v);
        if (renderScale_ != *v)
            platform::logWarn("saved render scale {} % is no choice; {} % is used", *v, renderScale_);
    }
    frameRate_ = 60;
    if (const auto v = s.findInt(key(GameSettingsKey::FrameRate))) {
        frameRate_ = nearest(kFrameRates, *v);
        if (frameRate_ != *v)
            platform::logWarn("saved frame rate {} is no choice; {} is used", *v, frameRate_);
    }
    // Comes last, when the fields hold their final values.
    apply();
}

// Volumes and text size are kept as whole percentages and passed on as shares: 80 becomes 0.8.
void GameSettings::apply() const {
    platform::Audio::setMusicVolume(static_cast<float>(musicVolume_) * 0.01f);
    platform::Audio::setSoundVolume(static_cast<float>(soundVolume_) * 0.01f);
    platform::Label::setTextScale(static_cast<float>(textSize_) * 0.01f);
    platform::ParticleEffect::setFlashLimit(reducedFlashing() ? kReducedFlashShare : 1.f);
    applyRenderScale(renderScale_);
    platform::Render::setFrameRate(frameRate_);
}

void GameSettings::setMusicVolume(int percent) {
    musicVolume_ = std::clamp(percent, 0, 100);
    // The clamped value is stored, not the one asked for: 130 is saved as 100.
    store().setInt(key(GameSettingsKey::MusicVolume), musicVolume_);
    platform::Audio::setMusicVolume(static_cast<float>(musicVolume_) * 0.01f);
}

void GameSettings::setSoundVolume(int percent) {
    soundVolume_ = std::clamp(percent, 0, 100);
    store().setInt(key(GameSettingsKey::SoundVolume), soundVolume_);
    platform::Audio::setSoundVolume(static_cast<float>(soundVolume_) * 0.01f);
}

// Nothing is passed on here, because shakeCamera checks the flag at each shake. A shake already
// running is not stopped by this call.
void GameSettings::setScreenShake(bool on) {
    screenShake_ = flag(on);
    store().setInt(key(GameSettingsKey::ScreenShake), screenShake_);
}

void GameSettings::setDamageNumbers(bool on) {
    damageNumbers_ = flag(on);
    store().setInt(key(GameSettingsKey::DamageNumbers), damageNumbers_);
}

void GameSettings::setReducedFlashing(bool on) {
    reducedFlashing_ = flag(on);
    store().setInt(key(GameSettingsKey::ReducedFlashing), reducedFlashing_);
    // Takes effect at once; a limit of 1 is the value apply also uses when the setting is off.
    platform::ParticleEffect::setFlashLimit(on ? kReducedFlashShare : 1.f);
}

void GameSettings::setTextSize(int percent) {
    textSize_ = nearestTextSize(percent);
    store().setInt(key(GameSettingsKey::TextSize), textSize_);
    platform::Label::setTextScale(static_cast<float>(textSize_) * 0.01f);
}

void GameSettings::setRenderScale(int percent) {
    // Snapped before it is stored, so the next load finds one of the choices and gives no warning.
    renderScale_ = nearest(kRenderScales, percent);
    store().setInt(key(GameSettingsKey::RenderScale), renderScale_);
    applyRenderScale(renderScale_);
}

void GameSettings::setFrameRate(int framesPerSecond) {
    frameRate_ = nearest(kFrameRates, framesPerSecond);
    store().setInt(key(GameSettingsKey::FrameRate), frameRate_);
    platform::Render::setFrameRate(frameRate_);
}

// Shakes that should respect the player's setting have to go through here rather than straight to
// the camera.
void GameSettings::shakeCamera(float amplitude, float seconds) const {
    if (screenShake()) platform::FollowCamera::shake(amplitude, seconds);
}

}  // namespace game
