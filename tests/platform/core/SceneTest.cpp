/*
 * Exercises scene objects through whole engine frames: the order of lifecycle hooks, activation,
 * destruction, routines, transforms, lookups, scene loading, templates and the closing of the
 * world. Many tests attach a component that writes its hooks to a shared journal, clear the
 * journal just before the step of interest, and compare what that step added. Destruction and
 * requested scene loads take effect at the end of a frame, so a test runs a frame, or flushes by
 * hand, before it expects them to be done.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

// Shared by the whole file, since hooks have no other way to reach the running test. Entries stand
// in call order, which is what the comparisons rely on.
std::vector<std::string> journal;

// Records every hook as "<object>.<hook>".
class Recorder : public Component {
protected:
    void log(const char* hook) { journal.push_back(object().name() + "." + hook); }
    void onCreated() override { log("created"); }
    void onActivated() override { log("activated"); }
    void onDeactivated() override { log("deactivated"); }
    void onStart() override { log("start"); }
    void onDestroyed() override { log("destroyed"); }
    void onFixedStep() override { log("fixed"); }
    void onFrame() override { log("frame"); }
};

// Counts before it first suspends, so starting it adds one at once and each later frame adds one
// more. The counter is held by reference and must outlive the frames in which the routine runs.
Routine tickForever(int& counter) {
    for (;;) {
        ++counter;
        co_await nextFrame();
    }
}

class SceneTest : public EngineTest {
protected:
    // The journal outlives a test, so entries left by one would otherwise show up in the next.
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(SceneTest, HooksRunInLifecycleOrderOnATree) {
    SceneObject& root = SceneObject::create("root");
    SceneObject& child = SceneObject::create("child", &root.transform());
    child.setActive(false);
    root.addComponent<Recorder>();
    child.addComponent<Recorder>();  // inactive: nothing runs yet
    EXPECT_EQ(journal, (std::vector<std::string>{"root.created", "root.activated"}));

    journal.clear();
    child.setActive(true);
    Engine::runFrame(0.02f);  // exactly one fixed step
    // The child's created hook was held back until its first activation. Within the frame all
    // starts come first, then the fixed step, then the frame hooks, and each of these passes
    // visits the parent before the child.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child.created", "child.activated", "root.start", "child.start",
                                        "root.fixed", "child.fixed", "root.frame", "child.frame"}));

    journal.clear();
    root.setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.deactivated", "child.deactivated"}));
    // Deactivating the parent leaves the child's own flag alone; only the combined state turns
    // false, so the child would come back with its parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    journal.clear();
    Engine::runFrame(0.02f);
    EXPECT_TRUE(journal.empty()) << "inactive objects get no fixed-step or frame hooks";

    journal.clear();
    SceneObject::destroy(root);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    // A frame of no length still reaches its end, where destroyed objects go. Both objects were
    // deactivated earlier, so no second deactivated hook appears before the destroyed ones.
    Engine::runFrame(0.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"root.destroyed", "child.destroyed"}));
}

// Starts go in creation order, whatever order the components came alive in; one made by a
// start begins at the next pass (before the frame hooks); one switched off before its start
// starts when it comes back, once.
TEST_F(SceneTest, StartsRunOnceInCreationOrderAndLateComersStartAtTheNextPass) {
    // Logs its own start first and then creates an object in the middle of the start pass, which
    // must not disturb the pass that is under way.
    struct Maker : Recorder {
        void onStart() override {
            Recorder::onStart();
            SceneObject::create("made").addComponent<Recorder>();
        }
    };
    SceneObject& early = SceneObject::create("early");
    early.setActive(false);
    early.addComponent<Recorder>();
    SceneObject& maker = SceneObject::create("maker");
    maker.addComponent<Maker>();
    SceneObject& idle = SceneObject::create("idle");
    Recorder& off = idle.addComponent<Recorder>();
    // Switched off before any frame has run, so its start is still owed and must not run in the
    // first frame.
    off.setEnabled(false);
    early.setActive(true);  // alive after maker, created before it
    journal.clear();
    Engine::runFrame(0.02f);  // one fixed step
    // The new object's created and activated hooks run at once, inside the maker's start. Its own
    // start waits for the pass after the fixed step, so it has a frame entry but no fixed entry in
    // this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"early.start", "maker.start", "made.created",
                                                 "made.activated", "early.fixed", "maker.fixed", "made.start",
                                                 "early.frame", "maker.frame", "made.frame"}));
    journal.clear();
    off.setEnabled(true);
    Engine::runFrame(0.02f);
    // Off and on again after the start has run: a second start here would raise the count below to
    // two.
    off.setEnabled(false);
    off.setEnabled(true);
    Engine::runFrame(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "idle.start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "idle.frame"), 2);
}

// Components that leave a hook alone drop off its list; those that use it keep getting it,
// also when they are switched off and on again.
TEST_F(SceneTest, OnlyComponentsUsingAHookAreCalledAndKeepBeingCalled) {
    struct FrameOnly : Component {
        int frames = 0;
        void onFrame() override { ++frames; }
    };
    // Overrides no hook at all. It sits on the same object as the counter, so dropping it from a
    // hook's list must leave the counter on it.
    struct Quiet : Component {};
    SceneObject& obj = SceneObject::create("obj");
    obj.addComponent<Quiet>();
    FrameOnly& counter = obj.addComponent<FrameOnly>();
    for (int i = 0; i < 3; ++i) Engine::runFrame(0.02f);
    obj.setActive(false);
    Engine::runFrame(0.02f);
    obj.setActive(true);
    for (int i = 0; i < 2; ++i) Engine::runFrame(0.02f);
    // Three frames, then one missed while inactive, then two more: 3 + 0 + 2 = 5.
    EXPECT_EQ(counter.frames, 5);
}

// A parent's hooks may still reach its children while the tree goes (a HUD hiding its parts).
TEST_F(SceneTest, ATreeBeingDestroyedStandsWhileItsHooksRun) {
    struct Parent : Component {
        SceneObject* part = nullptr;
        void onDeactivated() override {
            journal.push_back("parent hides its part");
            // The teardown would reach the part by itself as well; the journal shows that the part
            // is still deactivated just once.
            part->setActive(false);
        }
        void onDestroyed() override { journal.push_back("parent sees part " + part->name()); }
    };
    SceneObject& root = SceneObject::create("hud");
    SceneObject& part = SceneObject::create("bossTip", &root.transform());
    part.addComponent<Recorder>();
    // The pointer is set after addComponent has already run the created and activated hooks, so
    // only later hooks may use it.
    root.addComponent<Parent>().part = &part;
    journal.clear();
    SceneObject::destroy(root);
    Engine::runFrame(0.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent hides its part", "bossTip.deactivated",
                                                 "parent sees part bossTip", "bossTip.destroyed"}));
    EXPECT_EQ(World::instance().objectCount(), 0u);
}

TEST_F(SceneTest, DisablingAComponentRunsItsHooksOnlyWhileTheObjectIsActive) {
    SceneObject& obj = SceneObject::create("obj");
    auto& rec = obj.addComponent<Recorder>();
    journal.clear();
    // This gives the one deactivated entry. Switching the object off next adds none, because the
    // component is already off.
    rec.setEnabled(false);
    obj.setActive(false);
    rec.setEnabled(true);  // object inactive: no hook
    EXPECT_EQ(journal, (std::vector<std::string>{"obj.deactivated"}));
    journal.clear();
    // The component was enabled while its object was inactive, so the activated hook it was owed
    // runs now.
    obj.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"obj.activated"}));
}

TEST_F(SceneTest, DeactivatingAParentStopsTheRoutinesOfItsActiveDescendants) {
    SceneObject& parent = SceneObject::create("parent");
    SceneObject& child = SceneObject::create("child", &parent.transform());
    SceneObject& grandchild = SceneObject::create("grandchild", &child.transform());
    int childTicks = 0, grandTicks = 0;
    child.startRoutine("tick", tickForever(childTicks));
    grandchild.startRoutine("tick", tickForever(grandTicks));
    frames(3);
    EXPECT_EQ(childTicks, 4);  // once at start, then once per frame
    EXPECT_EQ(grandTicks, 4);

    // Reaches the grandchild through the child, though neither had its own flag changed. The
    // routines are ended, not paused.
    parent.setActive(false);
    EXPECT_FALSE(Routines::isRunning(child.routineOwner(), "tick"));
    EXPECT_FALSE(Routines::isRunning(grandchild.routineOwner(), "tick"));
    frames(3);
    EXPECT_EQ(childTicks, 4);
    EXPECT_EQ(grandTicks, 4);

    parent.setActive(true);
    // Starting anew adds one tick at once and the frame adds another: 4 + 2 = 6. The grandchild's
    // routine is not started again and stays at 4.
    child.startRoutine("tick", tickForever(childTicks));
    frames(1);
    EXPECT_EQ(childTicks, 6);
    EXPECT_EQ(grandTicks, 4) << "routines do not come back by themselves";
}

TEST_F(SceneTest, InactiveObjectsRefuseNewRoutines) {
    SceneObject& obj = SceneObject::create("obj");
    obj.setActive(false);
    int ticks = 0;
    // An accepted routine would have counted once before returning here, so zero ticks shows that
    // its body never began.
    obj.startRoutine("tick", tickForever(ticks));
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(Routines::count(), 0);
}

TEST_F(SceneTest, ObjectRefTellsADestroyedObjectEvenAfterItsSlotIsReused) {
    SceneObject& a = SceneObject::create("a");
    const ObjectRef ref = a.ref();
    EXPECT_EQ(ref.get(), &a);
    SceneObject::destroy(a);
    EXPECT_EQ(ref.get(), nullptr) << "a destroyed object resolves to nothing at once";
    Engine::runFrame(0.f);
    SceneObject& b = SceneObject::create("b");
    // The index alone cannot tell the two objects apart once the slot is reused, so the old handle
    // has to fail on something else that it carries.
    EXPECT_EQ(b.ref().index, ref.index) << "the freed slot is reused";
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(b.ref().get(), &b);
    EXPECT_EQ(ObjectRef{}.get(), nullptr);
}

TEST_F(SceneTest, TransformComposesParentPoseAndKeepsWorldPoseOnReparent) {
    SceneObject& parent = SceneObject::create("parent");
    parent.transform().setPosition({10.f, 0.f, 0.f});
    parent.transform().setEulerAngles({0.f, 90.f, 0.f});
    SceneObject& child = SceneObject::create("child", &parent.transform());
    child.transform().setLocalPosition({0.f, 0.f, 1.f});  // one unit ahead of the parent

    // The yaw turns the local offset (0, 0, 1) into (1, 0, 0), and adding the parent's position
    // gives (11, 0, 0).
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11.f, 1e-5f);  // yaw 90 turns forward (+z) to +x
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    const Vec3 f = child.transform().forward();
    EXPECT_NEAR(f.x, 1.f, 1e-5f);
    // The same yaw turns right (+x) to -z.
    const Vec3 r = child.transform().right();
    EXPECT_NEAR(r.z, -1.f, 1e-5f);

    // By default the world pose is kept, so the local values are rewritten: with no parent they
    // become the world values, x 11 and yaw 90.
    child.transform().setParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 11.f, 1e-5f);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(parent.transform().childCount(), 0u);

    // With false the local numbers stay and the world pose changes instead: local (11, 0, 0) under
    // the turned parent lands at (10, 0, -11).
    child.transform().setParent(&parent.transform(), false);
    EXPECT_NEAR(child.transform().localPosition().x, 11.f, 1e-5f) << "local values kept";
}

TEST_F(SceneTest, LookAtTurnsForwardTowardsThePoint) {
    SceneObject& obj = SceneObject::create("obj");
    obj.transform().setPosition({1.f, 0.f, 1.f});
    // The point lies five units behind the object, straight against its default forward. A half
    // turn about any sideways axis would face it, so the check on up makes sure that the object
    // yaws and does not tip over.
    obj.transform().lookAt({1.f, 0.f, -4.f});
    const Vec3 f = obj.transform().forward();
    EXPECT_NEAR(f.z, -1.f, 1e-5f);
    EXPECT_NEAR(obj.transform().eulerAngles().y, 180.f, 1e-3f);
    EXPECT_NEAR(obj.transform().up().y, 1.f, 1e-5f);
}

TEST_F(SceneTest, FindsByPathTagAndName) {
    SceneObject& root = SceneObject::create("Player");
    root.setTag("Player");
    SceneObject& body = SceneObject::create("Body", &root.transform());
    SceneObject& head = SceneObject::create("Head", &body.transform());
    // The path starts below the transform it is called on, so the root's own name is not part of
    // it.
    EXPECT_EQ(root.transform().find("Body/Head"), &head.transform());
    EXPECT_EQ(root.transform().find("Body/Tail"), nullptr);
    EXPECT_EQ(SceneObject::findWithTag("Player"), &root);
    // A lookup by name also finds nested objects, without a path.
    EXPECT_EQ(SceneObject::find("Head"), &head);
    root.setActive(false);
    EXPECT_EQ(SceneObject::findWithTag("Player"), nullptr) << "inactive objects are not found";
}

TEST_F(SceneTest, LayersLookUpByNameAndUnknownNamesGiveMinusOne) {
    Layers::define(8, "Enemy");
    EXPECT_EQ(Layers::nameToLayer("Enemy"), 8);
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(Layers::nameToLayer("NoSuchLayer"), -1);
    // An unknown name adds no bit; its -1 must not be used as a shift count. The mask is therefore
    // just bit 8, which is 256.
    EXPECT_EQ(Layers::maskOf({"Enemy", "NoSuchLayer"}), 1u << 8);
    EXPECT_EQ(Layers::layerToName(8), "Enemy");
}

TEST_F(SceneTest, LoadingASceneReplacesItButKeepsPersistentObjects) {
    // Registering only stores the builder; the objects appear when the scene is loaded.
    Scenes::registerScene("A", [] { SceneObject::create("fromA").addComponent<Recorder>(); });
    Scenes::registerScene("B", [] { SceneObject::create("fromB"); });
    Scenes::loadNow("A");
    SceneObject& keeper = SceneObject::create("keeper");
    SceneObject& kept = SceneObject::create("keptChild", &keeper.transform());
    SceneObject::dontDestroyOnLoad(kept);  // marks its root
    // Held as a handle because the object is about to be destroyed: a handle can still be asked
    // whether it is alive, a pointer cannot. loadNow has already built the scene, so the lookup
    // finds the object.
    const ObjectRef fromA = SceneObject::find("fromA")->ref();

    journal.clear();
    Scenes::load("B");
    EXPECT_TRUE(fromA.alive()) << "a requested load waits for the end of the frame";
    Engine::runFrame(1.f / 60.f);
    EXPECT_FALSE(fromA.alive());
    // Hooks of the running frame come before the scene change and are logged too, so only the last
    // entry is compared.
    EXPECT_EQ(journal.back(), "fromA.destroyed");
    EXPECT_NE(SceneObject::find("fromB"), nullptr);
    EXPECT_EQ(SceneObject::find("keeper"), &keeper);
    EXPECT_EQ(Scenes::current(), "B");
    EXPECT_EQ(Scenes::history(), (std::vector<std::string>{"A", "B"}));

    Scenes::load("NoSuchScene");  // logged, ignored
    Engine::runFrame(1.f / 60.f);
    EXPECT_EQ(Scenes::current(), "B");
}

TEST_F(SceneTest, TemplatesAreBuiltAnewOnEveryCopy) {
    Templates::registerTemplate("Prefabs/Test/Thing", [](Transform* parent) -> SceneObject& {
        SceneObject& o = SceneObject::create("Thing", parent);
        SceneObject::create("Part", &o.transform());
        return o;
    });
    SceneObject* a = Templates::instantiate("Prefabs/Test/Thing");
    SceneObject* b = Templates::instantiate("Prefabs/Test/Thing");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both copies exist at the same time, so different addresses mean different objects. The same
    // goes for their children below.
    EXPECT_NE(a, b);
    EXPECT_NE(a->transform().find("Part"), b->transform().find("Part"));
    EXPECT_EQ(Templates::instantiate("Prefabs/Test/Missing"), nullptr);

    Pictures::registerPicture("UI/Dot", [] { return Picture{1, 1, {255, 0, 0, 255}}; });
    const Picture* dot = Pictures::get("UI/Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->rgba[0], 255);
    // Unlike a template, a picture is shared: asking again gives the same pointer and does not
    // build a second one.
    EXPECT_EQ(Pictures::get("UI/Dot"), dot) << "built once";
    EXPECT_EQ(Pictures::get("UI/None"), nullptr);
}

TEST_F(SceneTest, DestroyingDuringTheFrameLoopIsSafe) {
    // A component that destroys another object and itself from its frame hook.
    struct Killer : Component {
        ObjectRef victim;
        void onFrame() override {
            // Goes through the handle, which gives null once the victim is marked, so the victim
            // is not destroyed a second time.
            if (SceneObject* v = victim.get()) SceneObject::destroy(*v);
            SceneObject::destroy(object());
        }
    };
    SceneObject& victim = SceneObject::create("victim");
    victim.addComponent<Recorder>();
    SceneObject& killer = SceneObject::create("killer");
    killer.addComponent<Killer>().victim = victim.ref();
    journal.clear();
    // Both objects are marked while the loop is still calling frame hooks, and both must be gone
    // by the end of this same frame.
    Engine::runFrame(1.f / 60.f);
    EXPECT_EQ(World::instance().objectCount(), 0u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim.destroyed"), 1);
}

// The engine owns the scene world: a reset closes it with every object in it, and the next one
// starts empty, with nothing of the last one reaching into it.
TEST_F(SceneTest, AResetClosesTheWorldAndTheNextOneKnowsNothingOfIt) {
    SceneObject& kept = SceneObject::create("kept");
    kept.addComponent<Recorder>();
    SceneObject::dontDestroyOnLoad(kept);
    const ObjectRef old = kept.ref();
    const World* first = World::current();
    ASSERT_NE(first, nullptr);
    // Copied out now, because the pointer to the first world must not be used after the reset.
    const uint64_t firstSerial = first->serial();
    journal.clear();

    Engine::reset();
    EXPECT_EQ(World::current(), nullptr) << "closed, not emptied";
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.deactivated", "kept.destroyed"}))
        << "persistent objects go too";
    EXPECT_EQ(old.get(), nullptr);

    // The new world hands out its first slot again, under a generation the old one never used.
    SceneObject& fresh = SceneObject::create("fresh");
    EXPECT_GT(World::instance().serial(), firstSerial);
    EXPECT_EQ(World::instance().objectCount(), 1u);
    EXPECT_EQ(fresh.ref().index, old.index);
    EXPECT_EQ(old.get(), nullptr) << "a reference from the closed world resolved in the new one";
    EXPECT_EQ(fresh.ref().get(), &fresh);
}

TEST_F(SceneTest, TweensEndWithTheirObjectsInEveryNewWorld) {
    // Several worlds in a row, because the link from an object's end to its tweens must hold in
    // each. A link made only with the first world would pass at 0 and fail at 1.
    for (int world = 0; world < 3; ++world) {
        SceneObject& mover = SceneObject::create("mover");
        Tweens::move(mover, Vec3{1.f, 0.f, 0.f}, 10.f);
        ASSERT_EQ(Tweens::count(), 1) << "world " << world;
        SceneObject::destroy(mover);
        // Frees the object without running a frame. In a frame a tween's own tick could notice the
        // missing object and hide a broken link.
        World::instance().flushDestroyed();  // the object is freed; no tween has ticked since
        EXPECT_EQ(Tweens::count(), 0) << "the tween outlived its object in world " << world;
        Engine::reset();
    }
}

TEST_F(SceneTest, ShutdownDestroysEveryObjectAndLeavesNoWorld) {
    SceneObject& a = SceneObject::create("a");
    a.addComponent<Recorder>();
    SceneObject::create("child", &a.transform()).addComponent<Recorder>();
    const ObjectRef ref = a.ref();
    journal.clear();
    Engine::shutdown();
    EXPECT_EQ(World::current(), nullptr);
    EXPECT_EQ(ref.get(), nullptr);
    // Each object is told exactly once, although the child could be reached both through its
    // parent and by itself.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.destroyed"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.destroyed"), 1);
    // Destroying or resolving with no world open does nothing.
    EXPECT_EQ(ObjectRef{}.get(), nullptr);
}

}  // namespace
