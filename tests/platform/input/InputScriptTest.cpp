// Reading an input script: what it accepts, and the line and the fault it names otherwise.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/InputScript.h"

namespace {

using platform::InputScript::parse;

// Events sharing a time, such as the two at 0.5, are accepted: time may stand still between lines
// but not go back.
TEST(InputScriptTest, ReadsEveryKindOfEventWithCommentsAndBlankLines) {
    const std::string text =
        "# a whole script\n"
        "\n"
        "0 key W down   # from the first frame\n"
        "0.5 mouse down 0.25 1\n"
        "0.5 touch 3 move 0 0.5\n"
        "1 pad attach\n"
        "1 pad stick -1 0.5\n"
        "1.25 pad Start up\n"
        "2 focus lost\n"
        "2 window 360 640\n"
        "3 note here\n"
        "3 shot a.png\n"
        "4 quit\n";
    std::string error;
    const auto events = parse(text, error);
    EXPECT_EQ(error, "");
    // Thirteen lines less the comment and the blank one. This stops the test on a mismatch, since
    // the checks below index up to events[10].
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[0].kind, "key");
    // Lines count from 1 and include comments and blank lines, so a message can point into the
    // script as written.
    EXPECT_EQ(events[0].line, 3);
    EXPECT_EQ(events[1].at, 0.5);
    // The arguments leave out the time and the kind, and stay text just as written, without the
    // trailing comment.
    EXPECT_EQ(events[1].args, (std::vector<std::string>{"down", "0.25", "1"}));
    EXPECT_EQ(events[4].args, (std::vector<std::string>{"stick", "-1", "0.5"}));
    EXPECT_EQ(events[10].kind, "quit");
    EXPECT_EQ(events[10].at, 4.0);
}

// Each script holds a single fault. Where a valid line comes before it, as in "time going back",
// that event must be dropped too, so a caller gets either the whole script or nothing.
TEST(InputScriptTest, AFaultNamesItsLineAndNothingIsPlayed) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // what the message starts with
    };
    // Messages are matched only up to the part that names the line and the fault, so the rest of
    // the wording can change freely. Several rows sit near a limit: a mouse position of 1 passes
    // in the test above while 1.5 fails here.
    const Case cases[] = {
        {"not a time", "soon key W down\n", "line 1: \"soon\" is not a time"},
        {"a negative time", "-1 key W down\n", "line 1: \"-1\" is not a time"},
        {"time going back", "1 key W down\n0.5 key W up\n", "line 2: the time goes back"},
        {"a time alone", "0 key W down\n1\n", "line 2: a time without an event"},
        {"an unknown event", "0 jump\n", "line 1: \"jump\" is no event"},
        {"an unknown key", "0 key Q down\n", "line 1: key takes a key name"},
        {"a key neither down nor up", "0 key W held\n", "line 1: key takes a key name"},
        {"a mouse off the window", "0 mouse down 1.5 0.5\n", "line 1: mouse takes"},
        {"a mouse short of a number", "0 mouse down 0.5\n", "line 1: mouse takes"},
        {"a finger out of range", "0 touch 12 down 0.5 0.5\n", "line 1: touch takes"},
        {"a stick past its rim", "0 pad stick 2 0\n", "line 1: pad takes"},
        {"an unknown pad button", "0 pad Select down\n", "line 1: pad takes"},
        {"a window too small", "0 window 10 10\n", "line 1: window takes"},
        {"a window of half points", "0 window 640.5 360\n", "line 1: window takes"},
        {"focus neither lost nor gained", "0 focus maybe\n", "line 1: focus takes"},
        {"a note of two words", "0 note a b\n", "line 1: note takes one word"},
        {"quit with words", "0 quit now\n", "line 1: quit takes nothing"},
        {"not a number", "0 mouse down nan 0.5\n", "line 1: mouse takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a message from the previous one cannot satisfy the check.
        std::string error;
        EXPECT_TRUE(parse(c.text, error).empty());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; a mismatch gives npos and prints the actual message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

}  // namespace
