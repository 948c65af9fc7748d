/*
 * Plays named WAV files through SDL_mixer and keeps the same books without a device. open() fills
 * a map of sounds inside one state object that the functions here share; play() looks up a name,
 * applies the hold and the start cap, then picks a pitch variant and a channel. Once per engine
 * frame, frame() moves the clock first, then settles what is held, then moves the ducking gain.
 * The cap and the duck times are measured on that clock, which stands still unless advance() is
 * called.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/input/Devices.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;
constexpr int kMusicChannel = 0;
// The channel ranges must not overlap: 0 is the music, 1 to 3 the interface, 4 to 31 the game.
// open() allocates kGameLast + 1 = 32 channels to match.
constexpr int kUiFirst = 1, kUiLast = 3;
constexpr int kGameFirst = 4, kGameLast = 31;
constexpr int kUiTag = 1, kGameTag = 2;
// The pitches a voice may play at: a few percent around the sound's own.
constexpr std::array<float, 5> kPitches{0.95f, 0.975f, 1.f, 1.025f, 1.05f};
// Index of 1.f in kPitches; it has to move with the table, because the chunk loaded from the file
// is stored in this slot.
constexpr int kOwnPitch = 2;
constexpr int kMusicFadeMs = 400;

// Start times so far back that the first kVoicesPerWindow starts of a sound pass the cap even at
// clock 0.
constexpr std::array<double, Audio::kVoicesPerWindow> longAgo() {
    std::array<double, Audio::kVoicesPerWindow> a{};
    for (double& t : a) t = -1e9;
    return a;
}

struct Sound {
    std::array<Mix_Chunk*, kPitches.size()> variants{};
    // Samples of the resampled variants. Their chunks point into these vectors, so a buffer must
    // stay unchanged until its chunk is freed.
    std::array<std::vector<Uint8>, kPitches.size()> buffers;
    std::array<double, Audio::kVoicesPerWindow> recent = longAgo();  // start times, oldest first
    Audio::Counts counts;
    bool warned = false;
    bool known = false;  // a file of that name is packaged
};

struct State {
    bool open = false;
    bool device = false;
    std::map<std::string, Sound, std::less<>> sounds;
    std::string music;
    float soundVolume = 1.f, musicVolume = 1.f;
    double clock = 0.0;
    // A time on the audio clock; -1 lies before any clock value, so nothing is ducked.
    double duckUntil = -1.0;
    float duckLevel = 1.f, duckGain = 1.f;
    bool gameHeld = false, uiHeld = false;
    uint32_t pick = 0x2545F491u;
};

State& st() {
    static State s;
    return s;
}

// Full volume leaves a little headroom, so that a blast over the music and a horde seldom clips.
constexpr float kHeadroom = 0.8f;

// Maps 0..1 to the mixer's range: 1 gives 0.8 * 128 = 102.4, rounded to 102, and 0.5 gives 51.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * kHeadroom * MIX_MAX_VOLUME));
}

// A copy of a chunk (16-bit frames of the device's channels) played faster by `pitch`.
Mix_Chunk* resampled(const Mix_Chunk& src, float pitch, int channels, std::vector<Uint8>& buffer) {
    const auto* in = reinterpret_cast<const int16_t*>(src.abuf);
    const std::size_t frames = src.alen / sizeof(int16_t) / static_cast<std::size_t>(channels);
    // A higher pitch needs fewer frames: 22050 frames at 1.05 become 21000. An empty source gives
    // 0, so the loop that uses frames - 1 does not run.
    const std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    buffer.assign(outFrames * static_cast<std::size_t>(channels) * sizeof(int16_t), 0);
    auto* out = reinterpret_cast<int16_t*>(buffer.data());
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * pitch;
        // Blends the two source frames around the position: output frame 10 at pitch 1.05 reads
        // position 10.5, half of frame 10 and half of frame 11. The clamps repeat the last frame
        // instead of reading past the end.
        const std::size_t a = std::min(static_cast<std::size_t>(at), frames - 1);
        const std::size_t b = std::min(a + 1, frames - 1);
        const double t = at - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            const double v = in[a * channels + c] * (1.0 - t) + in[b * channels + c] * t;
            out[i * channels + c] = static_cast<int16_t>(std::lround(v));
        }
    }
    // The mixer does not copy these samples; the chunk keeps pointing into the caller's buffer.
    return Mix_QuickLoad_RAW(buffer.data(), static_cast<Uint32>(buffer.size()));
}

// Chunks go before the map is cleared, since clearing it destroys the buffers that some of them
// point into.
void freeSounds() {
    for (auto& [name, s] : st().sounds) {
        for (std::size_t i = 0; i < s.variants.size(); ++i) {
            if (!s.variants[i]) continue;
            // The variant made from the file owns its samples; the others borrow our buffers.
            Mix_FreeChunk(s.variants[i]);
            s.variants[i] = nullptr;
        }
    }
    st().sounds.clear();
}

// Every packaged sound file by name; with a device, each is loaded with its pitch variants.
int loadSounds(bool device) {
    const fs::path dir = Files::packagedDir() / "Sounds";
    std::error_code ec;
    std::vector<fs::path> files;
    // A missing folder sets ec, which ends the loop with no files rather than throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".wav") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    int channels = 2;
    if (device) {
        int freq = 0, ch = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &ch);
        channels = ch > 0 ? ch : 2;
    }
    int loaded = 0;
    for (const fs::path& f : files) {
        Sound& s = st().sounds[f.stem().string()];
        // Set before loading, so find() does not report a file that is present but fails to load
        // as missing; with a device, play() then finds no chunk and returns false.
        s.known = true;
        if (!device) {
            ++loaded;
            continue;
        }
        // The mixer converts the file to the device's format here, which is why resampled() can
        // read it as 16-bit frames.
        Mix_Chunk* own = Mix_LoadWAV(f.string().c_str());
        if (!own) {
            logWarn("audio: {} does not load ({}); it stays silent", f.filename().string(), Mix_GetError());
            continue;
        }
        s.variants[kOwnPitch] = own;
        for (std::size_t i = 0; i < kPitches.size(); ++i)
            if (i != kOwnPitch) s.variants[i] = resampled(*own, kPitches[i], channels, s.buffers[i]);
        ++loaded;
    }
    return loaded;
}

// An unknown name gets an entry of its own, so that its warned flag is remembered and the log line
// appears once. The pointer holds until the map is cleared by close().
Sound* find(std::string_view name) {
    auto& sounds = st().sounds;
    auto it = sounds.find(name);
    if (it == sounds.end()) it = sounds.emplace(std::string(name), Sound{}).first;
    Sound& s = it->second;
    if (!s.known) {
        if (!s.warned) logWarn("audio: no sound \"{}\" (Sounds/{}.wav is not packaged)", name, name);
        s.warned = true;
        return nullptr;
    }
    return &s;
}

void applyMusicVolume() {
    // The player's volume and the ducking multiply: volume 0.5 ducked to 0.3 plays at 0.15.
    if (st().device) Mix_Volume(kMusicChannel, mixVolume(st().musicVolume * st().duckGain));
}

void applySoundVolume() {
    if (!st().device) return;
    for (int c = kUiFirst; c <= kGameLast; ++c) Mix_Volume(c, mixVolume(st().soundVolume));
}

// Touches the channels only when a hold changes, but records both flags without a device too, so
// play() refuses the same calls in a silent run.
void setHeld(bool game, bool ui) {
    State& s = st();
    if (s.device && game != s.gameHeld) {
        for (int c = kGameFirst; c <= kGameLast; ++c) game ? Mix_Pause(c) : Mix_Resume(c);
        game ? Mix_Pause(kMusicChannel) : Mix_Resume(kMusicChannel);
    }
    if (s.device && ui != s.uiHeld)
        for (int c = kUiFirst; c <= kUiLast; ++c) ui ? Mix_Pause(c) : Mix_Resume(c);
    s.gameHeld = game;
    s.uiHeld = ui;
}

void frame() {
    State& s = st();
    if (!s.open) return;
    Audio::advance(GameTime::unscaledDeltaTime());
    const bool hidden = Input::windowHidden();
    setHeld(hidden || GameTime::timeScale() == 0.f, hidden);
    // Ducking: down quickly, back up slowly.
    const float target = s.clock < s.duckUntil ? s.duckLevel : 1.f;
    // Gain per second: falling from 1 to 0.3 takes about 0.09 s, coming back about 0.47 s.
    const float rate = target < s.duckGain ? 8.f : 1.5f;
    // The step is capped at 0.1 s, so after a long stall the gain still moves by at most 0.8 down
    // or 0.15 up in one frame.
    const float dt = static_cast<float>(std::min<double>(GameTime::unscaledDeltaTime(), 0.1));
    if (s.duckGain > target)
        s.duckGain = std::max(target, s.duckGain - rate * dt);
    else
        s.duckGain = std::min(target, s.duckGain + rate * dt);
    applyMusicVolume();
}

}  // namespace

bool Audio::open(bool wantDevice) {
    close();
    State& s = st();
    s.open = true;
    s.clock = 0.0;
    if (wantDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logInfo("audio: no sound device ({}); the game plays silently", SDL_GetError());
        } else if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
            logInfo("audio: no sound device opens ({}); the game plays silently", Mix_GetError());
            // Undoes the successful SDL_InitSubSystem above, which SDL counts per call.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            s.device = true;
        }
    }
    if (s.device) {
        Mix_AllocateChannels(kGameLast + 1);
        Mix_ReserveChannels(1);
        Mix_GroupChannels(kUiFirst, kUiLast, kUiTag);
        Mix_GroupChannels(kGameFirst, kGameLast, kGameTag);
    }
    // Comes after the device is opened, because the chunks are converted to its format while
    // loading.
    const int n = loadSounds(s.device);
    if (s.device) {
        const char* driver = SDL_GetCurrentAudioDriver();
        logInfo("audio: {} sounds on the \"{}\" device", n, driver ? driver : "?");
    } else if (!wantDevice) {
        logInfo("audio: a run without a window plays silently ({} sounds known)", n);
    }
    s.gameHeld = s.uiHeld = false;
    s.duckGain = 1.f;
    s.duckUntil = -1.0;
    // The chosen volumes outlive close(), so they are put back on the newly allocated channels.
    applySoundVolume();
    applyMusicVolume();
    return s.device;
}

// Voices stop first, then chunks are freed while the mixer is still open, then the device and
// subsystem go. Volumes are kept; calling it with nothing open is harmless.
void Audio::close() {
    State& s = st();
    if (s.device) {
        Mix_HaltChannel(-1);
        freeSounds();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.sounds.clear();
    s.device = false;
    s.open = false;
    s.music.clear();
}

bool Audio::deviceOpen() {
    return st().device;
}

void Audio::install() {
    Engine::addSystem(Phase::Render, "audio", frame);
}

bool Audio::play(std::string_view name, SoundBus bus) {
    State& s = st();
    if (!s.open) return false;
    Sound* sound = find(name);
    if (!sound) return false;
    // A refusal by the hold comes before the cap, so it is not counted as capped and uses up no
    // start.
    if (bus == SoundBus::Game ? s.gameHeld : s.uiHeld) return false;
    // The cap: the oldest of the last few starts must be out of the window.
    if (s.clock - sound->recent.front() < kCapWindowSeconds) {
        ++sound->counts.capped;
        return false;
    }
    // Moves the oldest time to the back, where it is overwritten; the list stays sorted because
    // the clock does not run backwards.
    std::rotate(sound->recent.begin(), sound->recent.begin() + 1, sound->recent.end());
    sound->recent.back() = s.clock;
    ++sound->counts.started;
    if (!s.device) return true;
    s.pick = s.pick * 1103515245u + 12345u;
    // Uses the upper bits, as the low bits of such a generator repeat after few steps.
    const std::size_t variant = (s.pick >> 16) % kPitches.size();
    Mix_Chunk* chunk = sound->variants[variant] ? sound->variants[variant] : sound->variants[kOwnPitch];
    if (!chunk) return false;
    const int tag = bus == SoundBus::Game ? kGameTag : kUiTag;
    int channel = Mix_GroupAvailable(tag);
    if (channel < 0) {
        // With the group full, its longest-playing voice gives way; the tag keeps interface sounds
        // from cutting off game sounds and the reverse.
        channel = Mix_GroupOldest(tag);
        if (channel >= 0) Mix_HaltChannel(channel);
    }
    if (channel < 0) return false;
    Mix_Volume(channel, mixVolume(s.soundVolume));
    return Mix_PlayChannel(channel, chunk, 0) >= 0;
}

void Audio::playMusic(std::string_view name) {
    State& s = st();
    if (!s.open || s.music == name) return;
    Sound* sound = find(name);
    if (!sound) return;
    // Recorded before the device check, so music() answers the same in a silent run.
    s.music = std::string(name);
    if (!s.device) return;
    Mix_HaltChannel(kMusicChannel);
    if (Mix_Chunk* chunk = sound->variants[kOwnPitch]) {
        applyMusicVolume();
        Mix_FadeInChannel(kMusicChannel, chunk, -1, kMusicFadeMs);
        // Starting a channel clears its pause, so music begun during a hold must be paused again;
        // setHeld() acts only on a change and would not do it.
        if (s.gameHeld) Mix_Pause(kMusicChannel);
    }
}

void Audio::stopMusic() {
    State& s = st();
    // The name is cleared at once while the sound fades for 400 ms, so asking for the same music
    // during the fade starts it anew.
    s.music.clear();
    if (s.device) Mix_FadeOutChannel(kMusicChannel, kMusicFadeMs);
}

const std::string& Audio::music() {
    return st().music;
}

void Audio::setSoundVolume(float volume) {
    st().soundVolume = std::clamp(volume, 0.f, 1.f);
    applySoundVolume();
}

float Audio::soundVolume() {
    return st().soundVolume;
}

void Audio::setMusicVolume(float volume) {
    st().musicVolume = std::clamp(volume, 0.f, 1.f);
    applyMusicVolume();
}

float Audio::musicVolume() {
    return st().musicVolume;
}

void Audio::duckMusic(float seconds, float level) {
    State& s = st();
    // Overlapping ducks keep the later end, but the newest level wins: 3 s asked at clock 10 and 1
    // s at clock 11 still end at 13, with the second call's level.
    s.duckUntil = std::max(s.duckUntil, s.clock + seconds);
    s.duckLevel = std::clamp(level, 0.f, 1.f);
}

float Audio::duckGain() {
    return st().duckGain;
}

bool Audio::gameHeld() {
    return st().gameHeld;
}

Audio::Counts Audio::counts(std::string_view name) {
    const auto it = st().sounds.find(name);
    return it == st().sounds.end() ? Counts{} : it->second.counts;
}

void Audio::resetCounts() {
    for (auto& [name, s] : st().sounds) {
        s.counts = {};
        // Forgets the recent starts too, so the cap begins afresh with the counts.
        s.recent = longAgo();
    }
}

double Audio::clock() {
    return st().clock;
}

void Audio::advance(double realSeconds) {
    if (realSeconds > 0.0) st().clock += realSeconds;
}

}  // namespace platform
