/*
 * Checks that a component reports the scene references it was left without, as one error line per
 * reference, when it starts. A test builds objects, fills in some references of a component,
 * captures the log and runs frames, then compares the captured lines with the gaps it left. The
 * capture has to exist before the first frame, since that is when the check runs.
 */
#include "platform/scene/SceneRefs.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/scene/SceneObject.h"
#include "support/LogCapture.h"

namespace {

using platform::Component;
using platform::ObjectRef;
using platform::SceneObject;

// A component with one reference of each form a scene sets: a pointer, an object handle and a
// template path. It checks them where it starts, as the game's components do.
class Wired : public Component {
public:
    SceneObject* target = nullptr;
    ObjectRef follow;
    std::string effPrefab;
    int starts = 0;
    bool complete = false;

protected:
    // Runs at the first frame rather than inside addComponent, so references filled in between the
    // two count as set.
    void onStart() override {
        ++starts;
        complete = platform::checkSceneRefs(*this, "Wired",
                                            {SCENE_REF(target), SCENE_REF(follow), SCENE_REF(effPrefab)});
    }
};

class SceneRefsTest : public EngineTest {};

TEST_F(SceneRefsTest, EachMissingReferenceIsOneErrorLineNamingTheObjectPathAtStart) {
    struct Case {
        const char* name;
        bool target, follow, prefab;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"all set", true, true, true, {}},
        {"no pointer", false, true, true, {"Battle/Group/Part: Wired.target is not set"}},
        {"no handle", true, false, true, {"Battle/Group/Part: Wired.follow is not set"}},
        {"empty path", true, true, false, {"Battle/Group/Part: Wired.effPrefab is not set"}},
        {"none",
         false,
         false,
         false,
         {"Battle/Group/Part: Wired.target is not set", "Battle/Group/Part: Wired.follow is not set",
          "Battle/Group/Part: Wired.effPrefab is not set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes the world of the case before, so that its Battle tree and its component cannot
        // add lines to this case.
        platform::Engine::reset();
        SceneObject& root = SceneObject::create("Battle");
        SceneObject& group = SceneObject::create("Group", &root.transform());
        SceneObject& part = SceneObject::create("Part", &group.transform());
        SceneObject& other = SceneObject::create("Other");
        auto& w = part.addComponent<Wired>();
        if (c.target) w.target = &other;
        if (c.follow) w.follow = other.ref();
        if (c.prefab) w.effPrefab = "Prefabs/Effect";
        LogCapture log;
        // More than one frame, so that a check repeated per frame would show up as extra lines and
        // a higher start count.
        frames(3);
        std::vector<std::string> seen;
        for (const LogCapture::Line& l : log.lines()) {
            EXPECT_EQ(l.level, platform::LogLevel::Error) << l.text;
            seen.push_back(l.text);
        }
        EXPECT_EQ(seen, c.lines);
        EXPECT_EQ(w.starts, 1);
        // The check's result must agree with the log: true just when no line was written.
        EXPECT_EQ(w.complete, c.lines.empty());
    }
}

TEST_F(SceneRefsTest, TheCheckRunsOnceNotOnEveryActivation) {
    SceneObject& part = SceneObject::create("Part");
    part.addComponent<Wired>();
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        frames(2);
        part.setActive(false);
        frames(1);
        part.setActive(true);
    }
    frames(2);
    EXPECT_EQ(log.count("Part: Wired.target is not set"), 1);
    // One line for each of the three unset references. The part comes alive four times here, so a
    // check on every activation would log 12 lines.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(SceneRefsTest, AHandleToADestroyedObjectCountsAsMissing) {
    SceneObject& gone = SceneObject::create("Gone");
    const ObjectRef handle = gone.ref();
    SceneObject::destroy(gone);
    // Lets the frame end, which frees the object. Part may then take over the freed slot, and the
    // old handle must still count as missing.
    frames(1);
    SceneObject& part = SceneObject::create("Part");
    auto& w = part.addComponent<Wired>();
    // The other two references are filled in, so the dead handle alone can cause the single line
    // expected below.
    w.target = &part;
    w.effPrefab = "x";
    w.follow = handle;
    LogCapture log;
    frames(2);
    EXPECT_EQ(log.count("Part: Wired.follow is not set"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
