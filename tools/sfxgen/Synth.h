#pragma once
// The game's sound synthesiser: reads a sound description (a short text of layers or tracks),
// renders it to samples and writes them as a small IMA ADPCM WAV file. Rendering is
// deterministic: the same description gives the same bytes on every run.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sfxgen {

constexpr int kSampleRate = 22050;
// IMA ADPCM blocks of 256 bytes hold 505 mono samples.
constexpr int kBlockAlign = 256;
constexpr int kSamplesPerBlock = (kBlockAlign - 4) * 2 + 1;

// A description that does not read: "line N: what is wrong".
class DescError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice's sound: a waveform with a pitch sweep, an envelope and a filter.
struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440.0, freqEnd = 0.0;              // Hz; freqEnd 0 keeps the pitch (a sweep otherwise)
    double duty = 0.5;                               // square waves: share of the period high
    double attack = 0.005, hold = 0.0, decay = 0.2;  // seconds
    double gain = 0.5;
    double vibratoRate = 0.0, vibratoDepth = 0.0;  // Hz, semitones
    double lowpass = 0.0;                          // Hz of a one-pole low-pass; 0 for none
    uint32_t seed = 1;                             // noise
};

// An effect layer: a voice started at `delay`, retriggered `repeat` times every `interval`.
struct Layer {
    Voice voice;
    double delay = 0.0;
    int repeat = 1;
    double interval = 0.0;
    double pitchStep = 0.0;  // semitones added at each retrigger
};

// A music track: one voice played at the notes of a step sequence.
struct Track {
    Voice voice;
    // Per step: a MIDI note, kRest for nothing, kHit for the voice at its own pitch.
    std::vector<int> steps;
    static constexpr int kRest = -1;
    static constexpr int kHit = -2;
};

struct SoundDesc {
    enum class Kind { Effect, Music } kind = Kind::Effect;
    double length = 0.0;   // effects: seconds
    double gain = 1.0;     // over everything
    double tempo = 120.0;  // music: beats a minute; a step is a sixteenth note
    int loopSteps = 0;     // music: steps in the loop
    std::vector<Layer> layers;
    std::vector<Track> tracks;
};

// Reads a description; throws DescError naming the line.
SoundDesc parseDesc(std::string_view text);

// The samples, -1..1, at kSampleRate. Music loops seamlessly: note tails past the end come
// back in at the start, and the length is whole ADPCM blocks.
std::vector<float> render(const SoundDesc& desc);

// What check found: empty when the description is fit for the game.
struct Measure {
    double seconds = 0.0;
    double peak = 0.0;
    double rms = 0.0;
};
Measure measure(const std::vector<float>& samples);
std::vector<std::string> checkRendered(const SoundDesc& desc, const std::vector<float>& samples);

// A mono IMA ADPCM WAV file of the samples (padded with silence to whole blocks).
std::string encodeWav(const std::vector<float>& samples);
// Reads back a file encodeWav wrote (the checks compare it with the render).
std::vector<float> decodeWav(std::string_view bytes);

}  // namespace sfxgen
