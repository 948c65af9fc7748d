// Audio by name on the null device and on SDL's file-writing "disk" device: the one log line,
// the voice cap, pausing with the game, ducking, volumes, and real samples in the file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/EngineFixture.h"
#include "platform/engine/Engine.h"
#include "platform/input/Devices.h"
#include "platform/input/Input.h"
#include "platform/time/GameTime.h"
#include "support/LogCapture.h"

namespace {

using platform::Audio;

// Starts each test with the engine reset, the audio installed and the captured log empty, and
// closes the audio before the engine is reset again. Tests open the audio themselves: open(false)
// runs without a device, so cap, hold and duck logic can be checked without sound.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::install();
        // Lines logged while setting up must not count in the tests that expect an exact number of
        // lines.
        log_.clear();
    }
    void TearDown() override {
        Audio::close();
        // Some tests stop the game clock; it is put back so that the next test's runFor can end.
        platform::GameTime::setTimeScale(1.f);
        EngineTest::TearDown();
    }
    // The audio's own lines since the set-up.
    std::vector<std::string> audioLines() const { return log_.startingWith("audio:"); }
    LogCapture log_;
};

TEST_F(AudioTest, AWindowlessRunPlaysSilentlyWithOneLogLineAndKnowsTheSounds) {
    // False means that no device was opened, not that the audio is unusable: known sounds are
    // still accepted below.
    EXPECT_FALSE(Audio::open(false));
    const std::vector<std::string> lines = audioLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("plays silently"), std::string::npos) << lines[0];
    EXPECT_FALSE(Audio::deviceOpen());
    EXPECT_TRUE(Audio::play("shot"));
    // An unknown name does not play and is logged once.
    EXPECT_FALSE(Audio::play("no_such_sound"));
    EXPECT_FALSE(Audio::play("no_such_sound"));
    // The line from opening plus one for the unknown name, although it was asked for twice.
    EXPECT_EQ(audioLines().size(), 2u);
}

TEST_F(AudioTest, AHundredStartsInOneFramePlayAsAFewAndTheCapFreesAfterItsWindow) {
    Audio::open(false);
    int started = 0;
    for (int i = 0; i < 100; ++i) started += Audio::play("enemy_die") ? 1 : 0;
    EXPECT_EQ(started, Audio::kVoicesPerWindow);
    EXPECT_EQ(Audio::counts("enemy_die").started, Audio::kVoicesPerWindow);
    // Each of the hundred requests is counted either as started or as capped, so the two add up to
    // 100.
    EXPECT_EQ(Audio::counts("enemy_die").capped, 100 - Audio::kVoicesPerWindow);
    // Another sound has a cap of its own.
    EXPECT_TRUE(Audio::play("enemy_hit"));
    // Within the window nothing more starts; after it, a few again.
    frames(3);
    EXPECT_FALSE(Audio::play("enemy_die"));
    // A whole window on top of the three frames already run, so the burst is certainly out of it.
    runFor(Audio::kCapWindowSeconds);
    EXPECT_TRUE(Audio::play("enemy_die"));
}

TEST_F(AudioTest, AStoppedGameHoldsItsSoundsButNotTheInterfaces) {
    Audio::open(false);
    platform::GameTime::setTimeScale(0.f);
    // The hold is checked after a frame has run with the new scale, here and again below.
    frames(1);
    EXPECT_TRUE(Audio::gameHeld());
    EXPECT_FALSE(Audio::play("shot"));
    EXPECT_TRUE(Audio::play("ui_tap", platform::SoundBus::Ui));
    platform::GameTime::setTimeScale(1.f);
    frames(1);
    EXPECT_FALSE(Audio::gameHeld());
    EXPECT_TRUE(Audio::play("shot"));
}

// Unlike a stopped clock, a hidden window also holds the sounds on the Ui bus. The window's state
// comes in through SDL's event queue, so the input is opened and installed before the first event
// is sent.
TEST_F(AudioTest, AHiddenWindowHoldsEverySoundUntilItIsShownAgain) {
    platform::Input::reset();
    ASSERT_TRUE(platform::Input::openDevices());
    platform::Input::install();
    Audio::install();
    Audio::open(false);
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        // SDL copies the event into its queue, so the local one may go; the frame that follows
        // lets it be read.
        SDL_PushEvent(&e);
        frames(1);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(Audio::gameHeld());
    EXPECT_FALSE(Audio::play("shot"));
    EXPECT_FALSE(Audio::play("ui_tap", platform::SoundBus::Ui));
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(Audio::gameHeld());
    EXPECT_TRUE(Audio::play("ui_tap", platform::SoundBus::Ui));
    platform::Input::closeDevices();
    platform::Input::reset();
}

TEST_F(AudioTest, DuckingLowersTheMusicForAWhileThenBringsItBack) {
    Audio::open(false);
    Audio::playMusic("music_battle");
    EXPECT_EQ(Audio::music(), "music_battle");
    Audio::duckMusic(1.f);
    runFor(0.5f);
    // Half way through the one second duck the gain must have settled at the low level, not still
    // be on its way down.
    EXPECT_NEAR(Audio::duckGain(), Audio::kDefaultDuckLevel, 0.01f);
    runFor(2.f);
    // Checked as equal to 1 rather than near it: the way back must arrive, not just come closer.
    EXPECT_FLOAT_EQ(Audio::duckGain(), 1.f);
    Audio::stopMusic();
    EXPECT_TRUE(Audio::music().empty());
}

TEST_F(AudioTest, VolumesStayWithinZeroAndOne) {
    Audio::open(false);
    const struct {
        float set;
        float want;
    } cases[] = {{0.4f, 0.4f}, {-1.f, 0.f}, {3.f, 1.f}};
    for (auto [set, want] : cases) {
        Audio::setSoundVolume(set);
        Audio::setMusicVolume(set);
        EXPECT_FLOAT_EQ(Audio::soundVolume(), want);
        EXPECT_FLOAT_EQ(Audio::musicVolume(), want);
    }
}

// SDL's "disk" driver writes what the device would play into a file, in real time.
class DiskAudioTest : public AudioTest {
protected:
    // The driver and file name are put in the environment before any test opens a device, because
    // SDL reads them when it does. The process id in the name keeps test runs side by side out of
    // each other's file.
    void SetUp() override {
        AudioTest::SetUp();
        file_ =
            std::filesystem::temp_directory_path() / ("audio-disk-" + std::to_string(::getpid()) + ".raw");
        std::filesystem::remove(file_);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    void TearDown() override {
        // This closes the audio first, so nothing is still writing when the file is removed.
        AudioTest::TearDown();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file_);
    }
    // The left channel's samples as written.
    std::vector<int> leftWritten() {
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int> out;
        // The output is 16-bit little-endian stereo, so a frame is four bytes with the left sample
        // first: 34 12 becomes 0x1234, or 4660. Going through uint8_t keeps a byte above 127 from
        // being sign-extended into the high half. A cut-off last frame is left out.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            out.push_back(
                static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint16_t>(static_cast<uint8_t>(bytes[i + 1])) << 8));
        return out;
    }
    // The loudest sample written, 0..32767.
    int peakWritten() {
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Without this an empty file would have a peak of 0 and pass as silence.
        EXPECT_GT(bytes.size(), 4000u) << "the device wrote (almost) nothing";
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto v =
                static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint16_t>(static_cast<uint8_t>(bytes[i + 1])) << 8);
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        return peak;
    }
    std::filesystem::path file_;
};

TEST_F(DiskAudioTest, ASoundWritesSamplesAndVolumeZeroWritesSilence) {
    struct Case {
        float volume;
        bool heard;
    } cases[] = {{1.f, true}, {0.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // The loud case runs first; its file must not be left for the silent one to measure.
        std::filesystem::remove(file_);
        ASSERT_TRUE(Audio::open(true)) << (audioLines().empty() ? "" : audioLines().back());
        Audio::setSoundVolume(c.volume);
        EXPECT_TRUE(Audio::play("bomb_blast"));
        // The driver writes in real time, so the test has to wait for the samples. Closing before
        // the file is read ends the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Audio::close();
        if (c.heard)
            EXPECT_GT(peakWritten(), 3000);
        else
            EXPECT_EQ(peakWritten(), 0);
    }
}

// One beep played eight times: each voice takes one of a few pitches close to its own, so
// repeats differ a little and never by much.
TEST_F(DiskAudioTest, RepeatsOfASoundPlayAtSlightlyDifferentPitches) {
    ASSERT_TRUE(Audio::open(true));
    Audio::setSoundVolume(1.f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(Audio::play("bomb_tick"));
        Audio::advance(1.0);  // past the cap's window
        // Real time for the device to write the beep and enough quiet after it to tell it from the
        // next; the advance above moves just the audio's own clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(220));
    }
    Audio::close();
    const std::vector<int> left = leftWritten();
    // Cut the output at silences of 20 ms or more and measure each beep by its zero crossings.
    constexpr int kRate = 22050, kQuiet = 200, kGap = kRate / 50;
    std::vector<double> pitches;
    std::size_t i = 0;
    while (i < left.size()) {
        while (i < left.size() && std::abs(left[i]) < kQuiet) ++i;
        const std::size_t begin = i;
        std::size_t lastLoud = i;
        // A wave also drops below the quiet level at each zero crossing, so the beep ends only
        // after 441 quiet samples in a row. At 1000 Hz the crossings are about 11 samples apart.
        for (; i < left.size() && i - lastLoud < kGap; ++i)
            if (std::abs(left[i]) >= kQuiet) lastLoud = i;
        // Whole periods between the first and the last upward crossing of the beep.
        std::size_t first = 0, last = 0, periods = 0;
        // Counts steps from below zero to zero or above. The first one only marks the start, so
        // 101 crossings are 100 periods; over 2205 samples that is 100 * 22050 / 2205 = 1000 Hz.
        // Zero can stand for "none yet" because k starts at 1 or more.
        for (std::size_t k = begin + 1; k <= lastLoud; ++k) {
            if (left[k - 1] >= 0 || left[k] < 0) continue;
            if (first == 0)
                first = k;
            else
                ++periods;
            last = k;
        }
        // Short scraps give a poor measure and are dropped, as is the empty piece found when the
        // output ends in silence, which also avoids dividing by zero.
        if (periods > 40)
            pitches.push_back(static_cast<double>(periods) * kRate / static_cast<double>(last - first));
    }
    // Two of the eight may be lost to the cutting, for instance when beeps run together.
    ASSERT_GE(pitches.size(), 6u);
    double lo = 1e9, hi = 0.0;
    for (double p : pitches) {
        lo = std::min(lo, p);
        hi = std::max(hi, p);
        EXPECT_NEAR(p, 1000.0, 60.0) << "5 % either way at most";
    }
    EXPECT_GT(hi / lo, 1.02) << "eight repeats all at one pitch, " << lo << " Hz";
}

}  // namespace
