/*
 * Turns description text into samples, and samples into WAV bytes and back. parseDesc splits each
 * line into words and fills a SoundDesc, throwing DescError at the first fault. render then mixes
 * every layer hit or track note into one float buffer through addVoice, cutting effects at their
 * length and wrapping music round its loop. encodeWav packs the buffer into ADPCM blocks, and
 * decodeWav unpacks them with the same AdpcmState::step, which keeps both sides in agreement.
 * checkRendered joins the two, comparing the decoded bytes with the render and returning its
 * findings as text instead of throwing.
 */
#include "sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace sfxgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Being noreturn, it can end a branch: waveOf dereferences its iterator right after the test that
// calls this, and relies on control not coming back.
[[noreturn]] void fail(int line, const std::string& what) {
    throw DescError("line " + std::to_string(line) + ": " + what);
}

// Accepts a token only if strtod consumes all of it, so "5s" fails although it starts with a
// number, and so do "inf" and "nan". Both bounds are allowed values.
double number(const std::string& token, int line, const std::string& key, double lo, double hi) {
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (token.empty() || end != token.c_str() + token.size() || !std::isfinite(v))
        fail(line, key + ": \"" + token + "\" is no number");
    if (v < lo || v > hi) {
        std::ostringstream s;
        s << key << ": " << token << " is outside " << lo << " to " << hi;
        fail(line, s.str());
    }
    return v;
}

Wave waveOf(const std::string& name, int line) {
    static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                   {"square", Wave::Square},
                                                   {"saw", Wave::Saw},
                                                   {"triangle", Wave::Triangle},
                                                   {"noise", Wave::Noise}};
    // The match is exact and case-sensitive, so "Sine" is reported as unknown.
    const auto it = waves.find(name);
    if (it == waves.end()) fail(line, "unknown wave \"" + name + "\" (sine, square, saw, triangle, noise)");
    return it->second;
}

// "A2", "C#4", "Bb3" as a MIDI note; "." a rest; "x" a hit at the voice's own pitch.
int noteOf(const std::string& t, int line) {
    // Both markers are negative, while the lowest note that can be spelled, Cb0, comes out as 11,
    // so a marker can't be mistaken for a note.
    if (t == ".") return Track::kRest;
    if (t == "x") return Track::kHit;
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (t.size() < 2 || t[0] < 'A' || t[0] > 'G')
        fail(line, "\"" + t + "\" is no note (C4, F#3, Bb2, . or x)");
    // Semitones count from C, the point where the octave number changes. C4 gives 12 * 5 + 0 = 60
    // and A2 gives 12 * 3 + 9 = 45.
    int semi = semis[t[0] - 'A'];
    std::size_t i = 1;
    if (t[i] == '#') {
        ++semi;
        ++i;
    } else if (t[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one character must remain, the octave digit. The length is tested first, so "C#"
    // fails here before t[2] would be looked at.
    if (i + 1 != t.size() || t[i] < '0' || t[i] > '8') fail(line, "\"" + t + "\" is no note (octave 0 to 8)");
    // An accidental may cross the octave edge without special handling: Cb4 is 60 - 1 = 59, the
    // same as B3.
    return 12 * (t[i] - '0' + 1) + semi;
}

// Equal temperament around note 69 at 440 Hz; twelve notes lower, 57 gives 220 Hz.
double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The small deterministic generator of the noise voices.
struct XorShift {
    uint32_t s;
    // A state of zero would stay zero through every shift and xor, giving a constant instead of
    // noise, so seed 0 is replaced.
    explicit XorShift(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The top 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just under 2, so the
        // result lies in -1 to just under 1.
        return static_cast<float>(s >> 8) / 8388608.f - 1.f;
    }
};

// The band-limited step correction at phase t (0..1) for a phase step of dt.
double polyBlep(double t, double dt) {
    // Just after a jump the correction climbs from -1 to 0, and just before one it climbs from 0
    // to 1. For a saw at phase 0 the raw value -1 minus -1 gives 0, the middle of the jump.
    // Callers cap dt at 0.5 so that the two zones don't overlap.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// This sum is both the voice's playing time and the span of its pitch sweep, so a longer decay
// also slows the sweep.
double voiceSeconds(const Voice& v) {
    return v.attack + v.hold + v.decay;
}

// Adds one voice at `pitch` Hz (the sweep keeps its ratio) starting at sample `start`; sample
// indices wrap at `wrap` when it is not 0.
void addVoice(std::vector<float>& out, const Voice& v, double pitch, int64_t start, std::size_t wrap,
              double gain) {
    const double total = voiceSeconds(v);
    const int64_t n = static_cast<int64_t>(std::ceil(total * kSampleRate));
    // The sweep is kept as a ratio so that it transposes with the note: 880 to 440 Hz is 0.5, and
    // a note played at 220 Hz then falls to 110 Hz.
    const double ratio = v.freqEnd > 0.0 ? v.freqEnd / v.freq : 1.0;
    // Coefficient of the one-pole filter. 1000 Hz gives about 0.25, so the output moves a quarter
    // of the way to the input at each sample; 1.0 makes it follow the input exactly, which is no
    // filter.
    const double lpA = v.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * kPi * v.lowpass / kSampleRate) : 1.0;
    XorShift rng(v.seed);
    // All state is local and starts afresh, so repeated hits of a noise voice with the same
    // settings and pitch use the same noise sequence.
    double phase = 0.0, held = rng.next(), low = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env;
        if (t < v.attack)
            env = t / v.attack;
        else if (t < v.attack + v.hold)
            env = 1.0;
        else {
            // The squared fall drops quickly and then tails off: halfway through the decay the
            // level is 0.25. An attack of 0 never reaches the division above, since t < 0 is false
            // from the first sample.
            const double x = v.decay > 0.0 ? (t - v.attack - v.hold) / v.decay : 1.0;
            env = x >= 1.0 ? 0.0 : (1.0 - x) * (1.0 - x);
        }
        // Raising the ratio to the elapsed share makes the sweep even in semitones rather than in
        // Hz. From 880 to 440 Hz the midpoint is about 622 Hz, not 660.
        double f = pitch * (ratio == 1.0 ? 1.0 : std::pow(ratio, t / total));
        if (v.vibratoDepth > 0.0)
            f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(2.0 * kPi * v.vibratoRate * t));
        double s = 0.0;
        switch (v.wave) {
            case Wave::Sine:
                s = std::sin(2.0 * kPi * phase);
                break;
            // Square and saw edges are smoothed over a sample (polyBLEP), so they neither alias
            // nor leave the ADPCM steps too coarse after each jump.
            case Wave::Square: {
                const double dt = std::min(f / kSampleRate, 0.5);
                // q is the phase measured from the falling edge: it wraps to 0 when phase reaches
                // duty. The upward jump at phase 0 and the downward one at duty thus each get a
                // correction, with opposite signs.
                double q = phase + (1.0 - v.duty);
                q -= std::floor(q);
                s = (phase < v.duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(q, dt);
                break;
            }
            case Wave::Saw:
                s = 2.0 * phase - 1.0 - polyBlep(phase, std::min(f / kSampleRate, 0.5));
                break;
            case Wave::Triangle:
                // Runs from 1 at phase 0 down to -1 at 0.5 and back. It has no jumps, so it needs
                // no step correction.
                s = 4.0 * std::abs(phase - 0.5) - 1.0;
                break;
            case Wave::Noise:
                s = held;
                break;
        }
        // Adding up the phase, instead of computing it from t, keeps the waveform continuous while
        // sweep and vibrato change f.
        phase += f / kSampleRate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Noise holds one random value for a whole period, so freq sets how often the value
            // changes: a low one sounds coarse, a high one hissy.
            if (v.wave == Wave::Noise) held = rng.next();
        }
        // The filter runs before the envelope is applied, so it smooths the waveform without
        // blurring the attack.
        low += lpA * (s - low);
        int64_t at = start + i;
        // A tail longer than the whole loop goes round more than once and adds to itself. Without
        // wrap, the test below drops whatever lies past the end of the buffer.
        if (wrap) at %= static_cast<int64_t>(wrap);
        if (at < 0 || at >= static_cast<int64_t>(out.size())) continue;
        out[static_cast<std::size_t>(at)] += static_cast<float>(low * env * v.gain * gain);
    }
}

// --- IMA ADPCM ------------------------------------------------------------------------------

const int kSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole nibble. The halves are equal because bit 8 is only the sign; magnitudes 0
// to 3 shrink the step by one place, and 4 to 7 grow it by 2 to 8.
const int kIndexShift[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// The running state of the codec: predictor is the last decoded sample and index a place in
// kSteps. Encoder and decoder must make identical moves, or every later sample in the block
// drifts.
struct AdpcmState {
    int predictor = 0;
    int index = 0;
    // Decodes one nibble, moving the state (the encoder runs the same step).
    int step(int nibble) {
        const int stepSize = kSteps[index];
        // The eighth of a step is added even for magnitude 0, which puts the result mid-interval.
        // From the initial state, nibble 7 gives 0 + 7 + 3 + 1 = 11 and moves index to 8, where
        // the step is 16.
        int diff = stepSize >> 3;
        if (nibble & 4) diff += stepSize;
        if (nibble & 2) diff += stepSize >> 1;
        if (nibble & 1) diff += stepSize >> 2;
        predictor += (nibble & 8) ? -diff : diff;
        // Both clamps belong to the format: the first keeps the value within 16 bits, the second
        // keeps index inside the 89 entries of kSteps.
        predictor = std::clamp(predictor, -32768, 32767);
        index = std::clamp(index + kIndexShift[nibble], 0, 88);
        return predictor;
    }
    // The nibble for `sample` that also leaves the best start for `next` (a look-ahead of one).
    int encodeAhead(int sample, int next) {
        // Tries all 16 nibbles on copies of the state, and for each the 16 that could follow, then
        // picks the smallest sum of the two squared errors. On a tie the lower nibble stays.
        int best = 0;
        long long bestErr = -1;
        for (int n = 0; n < 16; ++n) {
            AdpcmState a = *this;
            // The errors need long long: a difference near 65535 squares to more than 4 billion,
            // beyond a 32-bit int.
            const long long e1 = a.step(n) - sample;
            long long e2 = -1;
            for (int m = 0; m < 16; ++m) {
                AdpcmState b = a;
                const long long d = b.step(m) - next;
                if (e2 < 0 || d * d < e2) e2 = d * d;
            }
            const long long err = e1 * e1 + e2;
            if (bestErr < 0 || err < bestErr) {
                bestErr = err;
                best = n;
            }
        }
        // Only the chosen nibble moves the real state. The follow-up nibble found in the trial is
        // dropped, and the next call chooses again with its own look-ahead.
        step(best);
        return best;
    }
    int encode(int sample) {
        const int stepSize = kSteps[index];
        int diff = sample - predictor;
        int nibble = 0;
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        if (diff >= stepSize) {
            nibble |= 4;
            diff -= stepSize;
        }
        if (diff >= stepSize >> 1) {
            nibble |= 2;
            diff -= stepSize >> 1;
        }
        if (diff >= stepSize >> 2) nibble |= 1;
        step(nibble);
        return nibble;
    }
};

// Clamping comes first because a mix may exceed 1 and would otherwise not fit 16 bits. The scale
// is symmetric, so -1 becomes -32767.
int16_t toPcm(float s) {
    return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
}

// WAV numbers are little-endian, so the low byte goes first whatever the machine's own byte order.
void put16(std::string& b, uint32_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// The uint8_t casts keep bytes of 0x80 and up from being sign-extended where char is signed. The
// caller must make sure that at + 1 lies within the view.
uint32_t get16(std::string_view b, std::size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t get32(std::string_view b, std::size_t at) {
    return get16(b, at) | get16(b, at + 2) << 16;
}

}  // namespace

SoundDesc parseDesc(std::string_view text) {
    SoundDesc d;
    bool kindSeen = false, lengthSeen = false, stepsSeen = false;
    Voice* voice = nullptr;  // the layer's or track's voice that keys apply to
    Layer* layer = nullptr;
    Track* track = nullptr;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A comment starts at a '#' that begins a word ("F#3" is a note).
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw.resize(i);
                break;
            }
        }
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        if (w.empty()) continue;
        const std::string& key = w[0];
        const std::size_t args = w.size() - 1;
        // Must run before num in each branch, because num indexes w without checking that the word
        // exists.
        auto need = [&](std::size_t lo, std::size_t hi) {
            if (args < lo || args > hi)
                fail(lineNo,
                     key + " takes " +
                         (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                         " value(s)");
        };
        auto num = [&](std::size_t i, double lo, double hi) { return number(w[i], lineNo, key, lo, hi); };

        if (key == "kind") {
            need(1, 1);
            // Changing the kind later would leave layers in a music description or tracks in an
            // effect, so it is fixed once a voice exists.
            if (voice) fail(lineNo, "kind belongs before the first layer or track");
            if (w[1] == "effect")
                d.kind = SoundDesc::Kind::Effect;
            else if (w[1] == "music")
                d.kind = SoundDesc::Kind::Music;
            else
                fail(lineNo, "kind is effect or music, not \"" + w[1] + "\"");
            kindSeen = true;
        } else if (key == "length") {
            need(1, 1);
            d.length = num(1, 0.02, 6.0);
            lengthSeen = true;
        } else if (key == "tempo") {
            need(1, 1);
            d.tempo = num(1, 40.0, 240.0);
        } else if (key == "steps") {
            need(1, 1);
            d.loopSteps = static_cast<int>(num(1, 1.0, 1024.0));
            stepsSeen = true;
        } else if (key == "layer" || key == "track") {
            need(1, 1);
            if (!kindSeen) fail(lineNo, "the first line says the kind (kind effect or kind music)");
            const bool wantLayer = d.kind == SoundDesc::Kind::Effect;
            if ((key == "layer") != wantLayer)
                fail(lineNo, wantLayer ? "an effect has layers, not tracks" : "music has tracks, not layers");
            if (wantLayer) {
                d.layers.emplace_back();
                // Growing the vector may move its elements, so the pointers are set again right
                // after each emplace_back and only ever refer to the newest entry. Just one of
                // layer and track is non-null, which decides whether delay and repeat or notes are
                // accepted.
                layer = &d.layers.back();
                track = nullptr;
                voice = &layer->voice;
            } else {
                d.tracks.emplace_back();
                track = &d.tracks.back();
                layer = nullptr;
                voice = &track->voice;
            }
            voice->wave = waveOf(w[1], lineNo);
            // The running count gives each voice its own seed, so two noise layers (1 and 2) don't
            // play the same noise in step. A seed line further down replaces it.
            voice->seed = static_cast<uint32_t>(d.layers.size() + d.tracks.size());
        } else if (key == "gain") {
            // The same key has two meanings by position: before the first layer or track it sets
            // the gain over everything, afterwards that of the current voice.
            need(1, 1);
            (voice ? voice->gain : d.gain) = num(1, 0.0, 2.0);
        } else if (!voice) {
            // Every branch below may use voice without a test, because a missing one ends here.
            fail(lineNo, "\"" + key + "\" belongs to a layer or track (or is unknown)");
        } else if (key == "freq") {
            need(1, 2);
            voice->freq = num(1, 20.0, 10000.0);
            voice->freqEnd = args == 2 ? num(2, 20.0, 10000.0) : 0.0;
        } else if (key == "duty") {
            need(1, 1);
            voice->duty = num(1, 0.05, 0.95);
        } else if (key == "attack") {
            need(1, 1);
            voice->attack = num(1, 0.0, 4.0);
        } else if (key == "hold") {
            need(1, 1);
            voice->hold = num(1, 0.0, 4.0);
        } else if (key == "decay") {
            need(1, 1);
            voice->decay = num(1, 0.001, 4.0);
        } else if (key == "vibrato") {
            need(2, 2);
            voice->vibratoRate = num(1, 0.0, 40.0);
            voice->vibratoDepth = num(2, 0.0, 12.0);
        } else if (key == "lowpass") {
            need(1, 1);
            voice->lowpass = num(1, 20.0, 11000.0);
        } else if (key == "seed") {
            need(1, 1);
            voice->seed = static_cast<uint32_t>(num(1, 1.0, 4294967295.0));
        } else if (key == "delay" && layer) {
            need(1, 1);
            layer->delay = num(1, 0.0, 6.0);
        } else if (key == "repeat" && layer) {
            need(2, 3);
            layer->repeat = static_cast<int>(num(1, 1.0, 64.0));
            layer->interval = num(2, 0.0, 6.0);
            layer->pitchStep = args == 3 ? num(3, -24.0, 24.0) : 0.0;
        } else if (key == "notes" && track) {
            need(1, 1024);
            // Steps are appended, so a long pattern can be spread over several notes lines.
            for (std::size_t i = 1; i < w.size(); ++i) track->steps.push_back(noteOf(w[i], lineNo));
        } else {
            fail(lineNo, "unknown key \"" + key + "\"" +
                             (layer   ? " in a layer"
                              : track ? " in a track"
                                      : ""));
        }
    }
    // These checks concern the whole text, so their messages carry no line number.
    if (!kindSeen) throw DescError("the description says no kind (kind effect or kind music)");
    if (d.kind == SoundDesc::Kind::Effect) {
        if (!lengthSeen) throw DescError("an effect needs its length in seconds");
        if (d.layers.empty()) throw DescError("an effect needs at least one layer");
    } else {
        if (!stepsSeen) throw DescError("music needs the number of steps of its loop");
        if (d.tracks.empty()) throw DescError("music needs at least one track");
        for (std::size_t i = 0; i < d.tracks.size(); ++i) {
            const std::size_t n = d.tracks[i].steps.size();
            // A pattern must repeat a whole number of times: 16 steps fill a loop of 32 twice,
            // while 12 are refused. Testing for 0 first keeps the remainder from dividing by zero.
            if (n == 0 || static_cast<std::size_t>(d.loopSteps) % n != 0)
                throw DescError("track " + std::to_string(i + 1) + " has " + std::to_string(n) +
                                " steps, which do not fill the loop of " + std::to_string(d.loopSteps));
        }
    }
    return d;
}

std::vector<float> render(const SoundDesc& d) {
    std::vector<float> out;
    if (d.kind == SoundDesc::Kind::Effect) {
        out.assign(static_cast<std::size_t>(std::lround(d.length * kSampleRate)), 0.f);
        for (const Layer& l : d.layers) {
            for (int r = 0; r < l.repeat; ++r) {
                const double start = l.delay + r * l.interval;
                // Each retrigger is computed from the voice's own freq, not from the previous hit:
                // with a pitchStep of 12, the third hit (r = 2) sounds at four times freq.
                const double pitch = l.voice.freq * std::pow(2.0, l.pitchStep * r / 12.0);
                addVoice(out, l.voice, pitch, std::lround(start * kSampleRate), 0, d.gain);
            }
        }
        // A short fade at the end, so a cut voice never clicks.
        const std::size_t fade = std::min<std::size_t>(out.size(), kSampleRate / 200);
        // Counts backwards from the end: the last sample is multiplied by 0, the one before by
        // 1/110, and so on over 110 samples, about 5 ms.
        for (std::size_t i = 0; i < fade; ++i)
            out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        return out;
    }
    // Music: whole blocks, so the loop point falls on a sample the player repeats exactly.
    const double stepSeconds = 60.0 / d.tempo / 4.0;
    const double exact = d.loopSteps * stepSeconds * kSampleRate;
    // Rounded up to full blocks, since encodeWav would otherwise pad the end with silence and
    // leave a gap in the loop. At tempo 120, 16 steps are 44100 samples, or 87.3 blocks, so the
    // loop gets 88 blocks, 44440 samples.
    const std::size_t blocks = static_cast<std::size_t>(std::ceil(exact / kSamplesPerBlock));
    const std::size_t total = blocks * kSamplesPerBlock;
    out.assign(total, 0.f);
    for (const Track& t : d.tracks) {
        const std::size_t n = t.steps.size();
        for (int s = 0; s < d.loopSteps; ++s) {
            const int note = t.steps[static_cast<std::size_t>(s) % n];
            if (note == Track::kRest) continue;
            const double pitch = note == Track::kHit ? t.voice.freq : midiHz(note);
            // Steps are spread over the rounded length, not the exact tempo, so the last step is
            // no longer than the others. In the 44440-sample loop step 1 starts at 2778 instead of
            // 2756. Rounding each start from s keeps errors from adding up.
            const int64_t start =
                std::llround(static_cast<double>(s) * static_cast<double>(total) / d.loopSteps);
            addVoice(out, t.voice, pitch, start, total, d.gain);
        }
    }
    return out;
}

Measure measure(const std::vector<float>& samples) {
    Measure m;
    m.seconds = static_cast<double>(samples.size()) / kSampleRate;
    double sum = 0.0;
    for (float s : samples) {
        m.peak = std::max(m.peak, static_cast<double>(std::abs(s)));
        sum += static_cast<double>(s) * s;
    }
    // An empty buffer gives 0 for all three measures instead of dividing by zero.
    m.rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return m;
}

std::vector<std::string> checkRendered(const SoundDesc& desc, const std::vector<float>& samples) {
    std::vector<std::string> problems;
    const Measure m = measure(samples);
    // Shared by all the messages; snprintf cuts off anything that would not fit.
    char line[160];
    if (m.peak > 1.0) {
        std::snprintf(line, sizeof line, "clips: the peak is %.3f of full scale; lower the gains", m.peak);
        problems.emplace_back(line);
    }
    if (m.peak < 0.05) {
        std::snprintf(line, sizeof line, "nearly silent: the peak is %.4f of full scale", m.peak);
        problems.emplace_back(line);
    }
    if (desc.kind == SoundDesc::Kind::Music && m.seconds > 20.0) {
        std::snprintf(line, sizeof line, "the loop lasts %.1f s; music loops stay within 20 s", m.seconds);
        problems.emplace_back(line);
    }
    // The file must sound like the render: the ADPCM error stays far below the signal.
    const std::vector<float> back = decodeWav(encodeWav(samples));
    double err = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double e = static_cast<double>(back[i]) - samples[i];
        err += e * e;
    }
    err = samples.empty() ? 0.0 : std::sqrt(err / static_cast<double>(samples.size()));
    // The limit grows with the level, and the small constant leaves room for quiet sounds: at an
    // rms of 0.1 the error may reach 0.027.
    if (err > 0.25 * m.rms + 0.002) {
        std::snprintf(line, sizeof line,
                      "the encoded file strays from the render (error %.4f against a level of %.4f)", err,
                      m.rms);
        problems.emplace_back(line);
    }
    return problems;
}

std::string encodeWav(const std::vector<float>& samples) {
    // Rounds up, so 506 samples take two blocks and an empty buffer takes none.
    const std::size_t blocks = (samples.size() + kSamplesPerBlock - 1) / kSamplesPerBlock;
    std::string data;
    data.reserve(blocks * kBlockAlign);
    // Lives outside the loop so that the step index carries over into the next block; only the
    // predictor is set anew there. Starting each block at index 0 would make the codec adapt to
    // the level again.
    AdpcmState st;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t base = b * kSamplesPerBlock;
        // Reading past the end gives 0. That pads the last block and also serves the look-ahead,
        // which at the end of a block reaches the first sample of the next.
        auto sample = [&](std::size_t i) { return base + i < samples.size() ? toPcm(samples[base + i]) : 0; };
        // The block header carries its first sample and the step index.
        st.predictor = sample(0);
        put16(data, static_cast<uint16_t>(static_cast<int16_t>(st.predictor)));
        data.push_back(static_cast<char>(st.index));
        data.push_back(0);
        // The header holds sample 0, and the other 504 go two to a byte into the remaining 252
        // bytes, the earlier one in the low nibble. The two encodeAhead calls must stay in this
        // order, as each moves st.
        for (std::size_t i = 1; i < static_cast<std::size_t>(kSamplesPerBlock); i += 2) {
            const int lo = st.encodeAhead(sample(i), sample(i + 1));
            const int hi = st.encodeAhead(sample(i + 1), sample(i + 2));
            data.push_back(static_cast<char>(lo | hi << 4));
        }
    }
    std::string wav = "RIFF";
    // Counts everything after this field: "WAVE", then the fmt, fact and data chunks with their
    // 8-byte headers. With one block that is 52 + 256 = 308. The data size is a multiple of 256,
    // so it needs no pad byte.
    put32(wav, static_cast<uint32_t>(4 + 8 + 20 + 8 + 4 + 8 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 20);
    put16(wav, 0x11);  // IMA ADPCM
    put16(wav, 1);
    put32(wav, kSampleRate);
    put32(wav, static_cast<uint32_t>(kSampleRate * kBlockAlign / kSamplesPerBlock));
    put16(wav, kBlockAlign);
    put16(wav, 4);
    // Size of the extra format data that follows: the two bytes holding the samples per block.
    // They bring the fmt chunk to the 20 bytes declared above.
    put16(wav, 2);
    put16(wav, kSamplesPerBlock);
    wav += "fact";
    put32(wav, 4);
    // Counts the padding too, so a reader sees the length in whole blocks, not the length passed
    // in.
    put32(wav, static_cast<uint32_t>(blocks * kSamplesPerBlock));
    wav += "data";
    put32(wav, static_cast<uint32_t>(data.size()));
    wav += data;
    return wav;
}

std::vector<float> decodeWav(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        throw DescError("not a WAV file");
    std::size_t at = 12;
    std::string_view data;
    bool ima = false;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::size_t size = get32(b, at + 4);
        if (at + 8 + size > b.size()) throw DescError("a WAV chunk runs past the end of the file");
        // The size test comes first, so the two reads stay inside the chunk.
        if (id == "fmt ") ima = size >= 20 && get16(b, at + 8) == 0x11 && get16(b, at + 20) == kBlockAlign;
        if (id == "data") data = b.substr(at + 8, size);
        // Chunks start at even offsets, so an odd size is followed by one pad byte. Chunks with
        // other ids are stepped over.
        at += 8 + size + (size & 1);
    }
    // An empty or absent data chunk passes this test and gives an empty result.
    if (!ima || data.size() % kBlockAlign != 0)
        throw DescError("not a mono IMA ADPCM file of 256-byte blocks");
    std::vector<float> out;
    out.reserve(data.size() / kBlockAlign * kSamplesPerBlock);
    for (std::size_t blk = 0; blk < data.size(); blk += kBlockAlign) {
        AdpcmState st;
        st.predictor = static_cast<int16_t>(get16(data, blk));
        // The byte from the file can be as high as 255, while kSteps ends at 88.
        st.index = std::clamp(static_cast<int>(static_cast<uint8_t>(data[blk + 2])), 0, 88);
        out.push_back(static_cast<float>(st.predictor) / 32767.f);
        for (std::size_t i = 4; i < static_cast<std::size_t>(kBlockAlign); ++i) {
            const int byte = static_cast<uint8_t>(data[blk + i]);
            // Low nibble first, matching the order in which encodeWav packs them; swapping the two
            // would decode neighbouring samples in the wrong order and upset the state.
            out.push_back(static_cast<float>(st.step(byte & 0xf)) / 32767.f);
            out.push_back(static_cast<float>(st.step(byte >> 4)) / 32767.f);
        }
    }
    return out;
}

}  // namespace sfxgen
