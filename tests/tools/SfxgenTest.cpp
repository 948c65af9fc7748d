// The sound synthesiser: descriptions read or are refused with their line, renders repeat to
// the byte, music loops wrap seamlessly, the checks catch clipping and silence, and the build
// writes nothing when one description fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sfxgen/Commands.h"
#include "sfxgen/Synth.h"

namespace {

using namespace sfxgen;
namespace fs = std::filesystem;

// The text ends with the noise layer and a line break, so a line appended to it becomes one more
// key of that layer. The first "1200" in it is the start pitch of the square layer. Tests below
// rely on both.
const char* kZap = R"(# a zap
kind effect
length 0.2
layer square
  freq 1200 400
  duty 0.3
  decay 0.15
  gain 0.4
layer noise
  freq 8000
  decay 0.05
  gain 0.2
)";

// Runs the whole chain from text to file bytes; parseDesc throws DescError on a bad description,
// which would fail the calling test.
std::string bytesOf(const std::string& text) {
    return encodeWav(render(parseDesc(text)));
}

TEST(Sfxgen, TheSameDescriptionRendersTheSameBytesAndAnyChangeShows) {
    const std::string first = bytesOf(kZap);
    EXPECT_EQ(first, bytesOf(kZap));
    EXPECT_EQ(first.substr(0, 4), "RIFF");
    std::string noiseSeed = kZap;
    // Lands in the noise layer, the last one in kZap, so only the seed of the noise differs.
    noiseSeed += "  seed 99\n";
    std::string pitch = kZap;
    // Moves the start pitch from 1200 to 1210, a change of under one percent that must still alter
    // the bytes.
    pitch.replace(pitch.find("1200"), 4, "1210");
    EXPECT_NE(first, bytesOf(noiseSeed));
    EXPECT_NE(first, bytesOf(pitch));
}

TEST(Sfxgen, DescriptionsOutOfFormAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"layer sine\n", "line 1: the first line says the kind"},
        {"kind effect\nlength 0.1\nlayer organ\n", "line 3: unknown wave \"organ\""},
        {"kind effect\nlength 0.1\nlayer sine\n  freq 40000\n", "line 4: freq: 40000 is outside 20 to 10000"},
        {"kind effect\nlength 0.1\nlayer sine\n  freq fast\n", "line 4: freq: \"fast\" is no number"},
        {"kind effect\nlength 0.1\nlayer sine\n  wobble 3\n", "line 4: unknown key \"wobble\" in a layer"},
        {"kind effect\nlength 0.1\n", "an effect needs at least one layer"},
        {"kind effect\nlayer sine\n", "an effect needs its length"},
        {"kind music\nsteps 8\nlayer sine\n", "line 3: music has tracks, not layers"},
        {"kind music\nsteps 8\ntrack sine\n  notes C4 . H2 .\n", "line 4: \"H2\" is no note"},
        {"kind music\nsteps 8\ntrack sine\n  notes C4 . E4\n",
         "track 1 has 3 steps, which do not fill the loop of 8"},
        {"kind effect\nlength 0.1\nlayer sine\n  vibrato 5\n", "line 4: vibrato takes 2 value(s)"},
        {"kind loud\n", "line 1: kind is effect or music"},
    };
    for (const Case& c : cases) {
        try {
            parseDesc(c.text);
            // Reached only when parseDesc accepted the text. The failure is recorded without
            // stopping, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DescError& e) {
            // The expected text may stand anywhere in the message, so wording added around it does
            // not break the case.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A "#" inside a note name is a sharp, while one after a blank starts a comment, and this
// description has both on the same line.
TEST(Sfxgen, NotesReadAsPitchesAndSharpsAreNoComments) {
    const SoundDesc d =
        parseDesc("kind music\nsteps 4\ntrack sine  # the tune\n  notes A4 C#5 Bb3 x  # end\n");
    ASSERT_EQ(d.tracks.size(), 1u);
    // Pitches are MIDI note numbers: A4 is 69, C5 is 72 so C#5 is 73, and B3 is 59 so Bb3 is 58.
    // The "x" is a hit without a pitch.
    EXPECT_EQ(d.tracks[0].steps, (std::vector<int>{69, 73, 58, Track::kHit}));
}

TEST(Sfxgen, MusicLoopsInWholeBlocksAndATailComesBackAtTheStart) {
    // One long note on the last of 16 steps: its tail must sound at the loop's start.
    const SoundDesc d = parseDesc(
        "kind music\ntempo 120\nsteps 16\ntrack sine\n  decay 0.5\n  notes . . . . . . . . . . . . . . . "
        "A4\n");
    const std::vector<float> s = render(d);
    EXPECT_EQ(s.size() % kSamplesPerBlock, 0u);
    // At tempo 120 a beat lasts 0.5 s and a sixteenth 0.125 s, which gives 2 s for 16 steps. The
    // tolerance leaves room for rounding the length to whole blocks.
    EXPECT_NEAR(static_cast<double>(s.size()) / kSampleRate, 2.0, 0.03);  // 16 sixteenths at 120
    // The note starts at about 1.875 s and decays over 0.5 s, so it outlasts the loop. The first
    // steps are rests, so sound in the first 2000 samples can only be the tail wrapped round.
    double head = 0.0;
    for (std::size_t i = 0; i < 2000; ++i) head = std::max(head, static_cast<double>(std::abs(s[i])));
    EXPECT_GT(head, 0.1);
}

TEST(Sfxgen, TheChecksCatchClippingAndSilenceAndPassAFitSound) {
    const SoundDesc loud = parseDesc("kind effect\nlength 0.1\nlayer square\n  gain 2\n");
    const SoundDesc quiet = parseDesc("kind effect\nlength 0.1\nlayer sine\n  gain 0.01\n");
    const SoundDesc fit = parseDesc(kZap);
    const auto loudProblems = checkRendered(loud, render(loud));
    // Asserted because the next line reads the first element. The loud sound may have further
    // problems, while the quiet one must have exactly one.
    ASSERT_FALSE(loudProblems.empty());
    EXPECT_NE(loudProblems[0].find("clips"), std::string::npos);
    const auto quietProblems = checkRendered(quiet, render(quiet));
    ASSERT_EQ(quietProblems.size(), 1u);
    EXPECT_NE(quietProblems[0].find("nearly silent"), std::string::npos);
    EXPECT_TRUE(checkRendered(fit, render(fit)).empty());
}

TEST(Sfxgen, TheFileReadsBackCloseToTheRender) {
    const std::vector<float> s = render(parseDesc(kZap));
    const std::string wav = encodeWav(s);
    // Four bits a sample plus the block headers and a 60-byte header.
    EXPECT_LE(wav.size(), s.size() / 2 + 60 + (s.size() / kSamplesPerBlock + 1) * 4 + kBlockAlign);
    const std::vector<float> back = decodeWav(wav);
    // Decoding may give more samples than were encoded, so the loop below compares only the length
    // of the render.
    ASSERT_GE(back.size(), s.size());
    double err = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) err += (back[i] - s[i]) * (back[i] - s[i]);
    // The coding is lossy, so the limit is relative: the root mean square error must stay below a
    // quarter of the sound's own level.
    EXPECT_LT(std::sqrt(err / static_cast<double>(s.size())), 0.25 * measure(s).rms);
}

class SfxgenFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; a folder left behind
        // under the same name is removed before use.
        dir_ = fs::temp_directory_path() / ("sfxgen-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "in");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // build reads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "in" / name) << text;
    }
    fs::path dir_;
};

TEST_F(SfxgenFolder, BuildWritesEverySoundOrNothing) {
    write("zap.sfx", kZap);
    std::ostringstream out, err;
    ASSERT_EQ(runBuild(dir_ / "in", dir_ / "out", out, err), 0) << err.str();
    EXPECT_TRUE(fs::exists(dir_ / "out" / "zap.wav"));
    // Without this the sound from the first build would still be there and the last check could
    // not show that the second build wrote nothing.
    fs::remove_all(dir_ / "out");

    // Frequency 5 is below the lower limit of 20. The valid zap.sfx stays beside this file, so its
    // missing output shows that one failure holds back the good sounds too.
    write("broken.sfx", "kind effect\nlength 0.1\nlayer sine\n  freq 5 \n");
    std::ostringstream out2, err2;
    EXPECT_EQ(runBuild(dir_ / "in", dir_ / "out", out2, err2), 1);
    EXPECT_NE(err2.str().find("broken.sfx: line 4: freq"), std::string::npos) << err2.str();
    EXPECT_FALSE(fs::exists(dir_ / "out" / "zap.wav"));
}

TEST(SfxgenDesign, EveryDescriptionOfTheGamePassesItsChecks) {
    std::ostringstream out, err;
    EXPECT_EQ(runCheck(GAME_SOUND_DESCS, out, err), 0) << err.str();
    // Shows that the game's descriptions were really visited, since a run over an empty folder
    // could also return 0.
    EXPECT_NE(out.str().find("music_battle"), std::string::npos);
}

}  // namespace
