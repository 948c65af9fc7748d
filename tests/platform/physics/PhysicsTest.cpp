/*
 * Checks trigger events, layer filtering, raycasts, sphere overlaps and body motion through the
 * Physics calls, and then compares the crowd grid's placement arithmetic with the collision
 * library's. The PhysicsTest cases build objects with make(), advance the world with step() and
 * read the events with take(). Handlers on the objects append to one shared journal, so the order
 * of its lines is the order in which events went out across objects. take() empties the journal,
 * so an expectation sees just the events since the last one. step() runs physics alone, so tests
 * that destroy objects run an engine frame before stepping on. The last test needs no fixture or
 * scene, since it calls two static functions of PhysicsWorld.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

using namespace platform;

namespace {

// The layers these tests use: a hero, a crowd of enemies, pickups and two sides of bullets,
// with a matrix like a game's (set through the engine's own calls).
namespace PhysicsLayers {
// These are layer indices, while masks are built as 1u << index. kPlayer is therefore bit 8, and
// the bare 1u in the ray table further down selects kDefault.
constexpr int kDefault = 0;
constexpr int kPlayer = 8;
constexpr int kEnemy = 9;
constexpr int kExp = 10;
constexpr int kCoin = 11;
constexpr int kProps = 12;
constexpr int kPlayerBullet = 13;
constexpr int kEnemyBullet = 14;

// Starts from a matrix where all layers meet and then switches pairs off, so a pair not named here
// collides. It must run after Engine::reset(), which leaves a fresh world without these settings.
void defineStandard() {
    Layers::define(kDefault, "Default");
    Layers::define(kPlayer, "Player");
    Layers::define(kEnemy, "Enemy");
    Layers::define(kExp, "exp");
    Layers::define(kCoin, "coin");
    Layers::define(kProps, "props");
    Layers::define(kPlayerBullet, "PlayerBullet");
    Layers::define(kEnemyBullet, "EnemyBullet");
    Physics::setAllLayersCollide();
    // Pick-ups and props ignore each other, enemies and both kinds of bullet, which leaves them
    // the player and the default layer. Some pairs come up twice in the loops, which does no harm
    // as the value is the same. Naming a pair in one order is enough: the matrix test below asks
    // for enemy against exp, while this sets exp against enemy.
    for (int a : {kExp, kCoin, kProps}) {
        for (int b : {kExp, kCoin, kProps, kEnemy, kPlayerBullet, kEnemyBullet})
            Physics::setLayerCollision(a, b, false);
    }
    Physics::setLayerCollision(kEnemy, kEnemy, false);
    Physics::setCrowdLayers(1u << kEnemy);
    // Player bullets are left with enemies and the default layer. Enemy bullets are left with the
    // player and the default layer, since this line has already parted them from player bullets.
    for (int b : {kPlayerBullet, kPlayer, kEnemyBullet}) Physics::setLayerCollision(kPlayerBullet, b, false);
    for (int b : {kEnemyBullet, kEnemy}) Physics::setLayerCollision(kEnemyBullet, b, false);
}
}  // namespace PhysicsLayers

// Shared by the handlers of all objects, so it shows which side of a pair heard first. SetUp
// clears it, and take() empties it.
std::vector<std::string> journal;

// Writes "<self> enter|stay|exit <other>" for every trigger event of its object.
class ContactLog : public Component {
protected:
    void onTriggerEnter(SceneObject& o) override {
        journal.push_back(object().name() + " enter " + o.name());
    }
    void onTriggerStay(SceneObject& o) override { journal.push_back(object().name() + " stay " + o.name()); }
    void onTriggerExit(SceneObject& o) override { journal.push_back(object().name() + " exit " + o.name()); }
};

// Turns the other object's volumes off at the first touch (a bullet that consumes itself).
class DisableOtherOnEnter : public Component {
protected:
    // The other object must have a Collider, as the pointer is used unchecked. The switch-off
    // happens while events are still being handed out, so the other side's own enter event can be
    // cancelled by it.
    void onTriggerEnter(SceneObject& o) override {
        journal.push_back(object().name() + " enter " + o.name());
        o.getComponent<Collider>()->setEnabled(false);
    }
};

// At its first touch, switches another object's volume off or that object on (a bomb that
// clears a neighbour, a pick-up that spawns a gem).
class SwitchOnEnter : public Component {
public:
    // When get() yields null, the handler writes its journal line and switches nothing.
    ObjectRef target;
    // True activates the whole target object. False switches off just its Collider and leaves the
    // object active.
    bool turnOn = false;

protected:
    void onTriggerEnter(SceneObject& o) override {
        journal.push_back(object().name() + " enter " + o.name());
        SceneObject* t = target.get();
        if (!t) return;
        if (turnOn)
            t->setActive(true);
        else
            t->getComponent<Collider>()->setEnabled(false);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The reset comes first because the layer matrix and the installed step belong to the world it
    // destroys. Set up the other way round, the tests would run with all layers colliding.
    void SetUp() override {
        Engine::reset();
        PhysicsLayers::defineStandard();
        Physics::install();
        journal.clear();
    }
    void TearDown() override {
        Engine::reset();
        PhysicsLayers::defineStandard();
    }

    // Layer and position are set before the Collider is added, so the volume starts on its layer
    // and at its place. The order of make() calls is the order of registration, which decides
    // whose event comes first in the expected lists. The ContactLog means that a touching pair of
    // such objects writes two lines, one from each side.
    static SceneObject& make(const char* name, int layer, const ShapeDef& shape, Vec3 at) {
        SceneObject& o = SceneObject::create(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<Collider>(shape);
        o.addComponent<ContactLog>();
        return o;
    }
    // Calls the physics step directly, without an engine frame, so a test knows exactly how many
    // steps have run. Each one covers 0.02 s.
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) Physics::step(GameTime::fixedDeltaTime());
    }
    // Hands over the lines and leaves the journal empty in one go, so a later check never sees old
    // events again.
    static std::vector<std::string> take() { return std::exchange(journal, {}); }
};

// The capsule's radius is 0.5 and the bullet's 0.2, so they touch while the bullet is less than
// 0.7 from the enemy's axis. It flies at height 1, the middle of a capsule that spans 0 to 2. The
// positions noted at each step are those after the move, because bodies move before the step looks
// for contacts.
TEST_F(PhysicsTest, EnterStayExitAsABulletFliesThroughAnEnemy) {
    make("enemy", PhysicsLayers::kEnemy, ShapeDef::capsule(0.5f, 2.f, {0.f, 1.f, 0.f}), {0.f, 0.f, 0.f});
    SceneObject& bullet =
        make("bullet", PhysicsLayers::kPlayerBullet, ShapeDef::sphere(0.2f), {-2.f, 1.f, 0.f});
    bullet.addComponent<RigidBody>().setVelocity({50.f, 0.f, 0.f});  // 1 unit per step

    step();  // x = -1: apart (gap 0.3)
    EXPECT_TRUE(take().empty());
    step();  // x = 0: inside
    EXPECT_EQ(take(), (std::vector<std::string>{"enemy enter bullet", "bullet enter enemy"}));
    EXPECT_EQ(Physics::contactCount(), 1);
    // A new velocity counts from the next step on: 10 units per second over 0.02 s is 0.2. The
    // slow step is there to keep the bullet inside for a stay event.
    bullet.getComponent<RigidBody>()->setVelocity({10.f, 0.f, 0.f});  // 0.2 per step
    step();                                                           // x = 0.2: still touching
    EXPECT_EQ(take(), (std::vector<std::string>{"enemy stay bullet", "bullet stay enemy"}));
    bullet.getComponent<RigidBody>()->setVelocity({50.f, 0.f, 0.f});
    step();  // x = 1.2: apart
    EXPECT_EQ(take(), (std::vector<std::string>{"enemy exit bullet", "bullet exit enemy"}));
    EXPECT_EQ(Physics::contactCount(), 0);
}

// touch is checked twice: against the events of a real overlap and against what layersCollide()
// answers.
struct MatrixCase {
    int a, b;
    bool touch;
};

TEST_F(PhysicsTest, TheLayerMatrixDecidesWhichOverlapsAreContacts) {
    const MatrixCase cases[] = {
        {PhysicsLayers::kPlayerBullet, PhysicsLayers::kEnemy, true},
        {PhysicsLayers::kPlayer, PhysicsLayers::kExp, true},
        {PhysicsLayers::kPlayer, PhysicsLayers::kProps, true},
        {PhysicsLayers::kEnemy, PhysicsLayers::kEnemy, false},
        {PhysicsLayers::kExp, PhysicsLayers::kCoin, false},
        {PhysicsLayers::kCoin, PhysicsLayers::kCoin, false},
        {PhysicsLayers::kProps, PhysicsLayers::kExp, false},
        {PhysicsLayers::kEnemy, PhysicsLayers::kExp, false},
        {PhysicsLayers::kPlayerBullet, PhysicsLayers::kPlayerBullet, false},
        {PhysicsLayers::kPlayerBullet, PhysicsLayers::kCoin, false},
        {PhysicsLayers::kEnemyBullet, PhysicsLayers::kPlayer, true},
        {PhysicsLayers::kEnemyBullet, PhysicsLayers::kEnemy, false},
        {PhysicsLayers::kDefault, PhysicsLayers::kPlayerBullet, true},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(Layers::layerToName(c.a) + " / " + Layers::layerToName(c.b));
        // The sphere reaches x = 0.5 and the box starts at 0.6 - 0.5 = 0.1, so the shapes overlap
        // in every case and the layers alone decide. A contact gives two lines, one from each
        // side.
        SceneObject& x = make("x", c.a, ShapeDef::sphere(0.5f), {0.f, 0.f, 0.f});
        SceneObject& y = make("y", c.b, ShapeDef::box({0.5f, 0.5f, 0.5f}), {0.6f, 0.f, 0.f});
        step();
        EXPECT_EQ(take().size(), c.touch ? 2u : 0u);
        EXPECT_EQ(Physics::layersCollide(c.a, c.b), c.touch);
        SceneObject::destroy(x);
        SceneObject::destroy(y);
        // A frame of zero length lets the engine carry out the destroys without moving time on.
        // Without it the next case could still meet the old pair.
        Engine::runFrame(0.f);
        step();
        EXPECT_TRUE(take().empty()) << "destroying ends contacts without events";
    }
}

TEST_F(PhysicsTest, ChangingTheMatrixOrALayerAtRunTimeTakesEffectOnTheNextStep) {
    // The two stand 0.5 apart with radii that add up to 1, and neither moves. Every event in this
    // test therefore comes from a change of layer or matrix.
    SceneObject& a = make("a", PhysicsLayers::kEnemy, ShapeDef::sphere(0.5f), {0.f, 0.f, 0.f});
    make("b", PhysicsLayers::kEnemy, ShapeDef::sphere(0.5f), {0.5f, 0.f, 0.f});
    step();
    EXPECT_TRUE(take().empty());
    Physics::setLayerCollision(PhysicsLayers::kEnemy, PhysicsLayers::kEnemy, true);
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"a enter b", "b enter a"}));
    // a moves to a layer that meets Enemy too: the contact carries on.
    a.setLayer(PhysicsLayers::kPlayer);
    // The move also takes a out of the crowd layers, which hold just Enemy. A stay, not an exit
    // followed by an enter, shows that the contact survives that change.
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"a stay b", "b stay a"}));
    // Then the matrix parts the two layers: the pair parts with exit events.
    Physics::setLayerCollision(PhysicsLayers::kEnemy, PhysicsLayers::kPlayer, false);
    // The shapes still overlap here. Parting by the matrix sends exit events, unlike switching a
    // volume off, which ends the contact without any.
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"a exit b", "b exit a"}));
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsTest, DisablingOrDeactivatingEndsContactsSilentlyAndReenablingEntersAgain) {
    make("pickup", PhysicsLayers::kPlayer, ShapeDef::sphere(2.f), {0.f, 0.f, 0.f});
    SceneObject& gem = make("gem", PhysicsLayers::kExp, ShapeDef::sphere(0.3f), {1.f, 0.f, 0.f});
    step();
    ASSERT_EQ(take().size(), 2u);

    // Shape switched off and on within the same step gap: a new enter, no exit.
    gem.getComponent<Collider>()->setEnabled(false);
    // The step runs while the gem is off, so the world has dropped the contact before the gem
    // comes back. That is why its return is an enter and not a stay.
    step();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(Physics::contactCount(), 0);
    gem.getComponent<Collider>()->setEnabled(true);
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup enter gem", "gem enter pickup"}));

    // The whole object deactivated (returned to a pool), then reused.
    gem.setActive(false);
    step(3);
    EXPECT_TRUE(take().empty());
    // Just the pickup is left: a volume on an inactive object is not counted.
    EXPECT_EQ(Physics::colliderCount(), 1);
    gem.setActive(true);
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup enter gem", "gem enter pickup"}));
}

// Pooled gems are switched off, and some are destroyed while off: the world forgets them for
// good, and the volumes that come after them (in their places) meet, part and meet again.
TEST_F(PhysicsTest, VolumesDestroyedWhileOffLeaveNoTraceForThoseThatComeAfter) {
    // The pickup reaches 2 and each gem 0.3, so all four gems, at x = 0, 0.5, 1 and 1.5, touch it.
    // Gems do not meet each other, which makes four pairs and eight lines.
    make("pickup", PhysicsLayers::kPlayer, ShapeDef::sphere(2.f), {0.f, 0.f, 0.f});
    std::vector<SceneObject*> gems;
    for (int i = 0; i < 4; ++i)
        gems.push_back(&make(("gem" + std::to_string(i)).c_str(), PhysicsLayers::kExp, ShapeDef::sphere(0.3f),
                             {0.5f * static_cast<float>(i), 0.f, 0.f}));
    step();
    EXPECT_EQ(take().size(), 8u);
    for (SceneObject* g : gems) g->getComponent<Collider>()->setEnabled(false);
    // This step ends the four contacts first, so the destroys below hit volumes that the world
    // already treats as off.
    step();
    SceneObject::destroy(*gems[0]);  // off
    SceneObject::destroy(*gems[2]);  // off
    // Switched on and destroyed with no step in between, so this gem must not send an enter event.
    gems[3]->getComponent<Collider>()->setEnabled(true);
    SceneObject::destroy(*gems[3]);  // on again
    Engine::runFrame(0.f);
    step(2);
    EXPECT_TRUE(take().empty());
    // gem1 still exists but is off, so the pickup is the only volume counted.
    EXPECT_EQ(Physics::colliderCount(), 1);

    SceneObject& late = make("late", PhysicsLayers::kExp, ShapeDef::sphere(0.3f), {1.f, 0.f, 0.f});
    gems[1]->getComponent<Collider>()->setEnabled(true);
    step();
    std::vector<std::string> got = take();
    // Sorted because the check is about which events come, not about which of the two pairs is
    // served first.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"gem1 enter pickup", "late enter pickup", "pickup enter gem1",
                                             "pickup enter late"}));
    late.getComponent<Collider>()->setEnabled(false);
    step();
    late.transform().setPosition({9.f, 0.f, 0.f});
    late.getComponent<Collider>()->setEnabled(true);
    step();
    // Two steps have run since the last take(), so gem1's pair of stay lines appears twice. The
    // late gem is silent in both: switching it off sends no exit, and at x = 9 it is out of reach
    // when it comes back on.
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup stay gem1", "gem1 stay pickup", "pickup stay gem1",
                                                "gem1 stay pickup"}));
    late.transform().setPosition({1.5f, 0.f, 0.f});
    step();
    got = take();
    // gem1's stay lines are in the same list, so this counts the one line that matters instead of
    // comparing the whole.
    EXPECT_EQ(std::count(got.begin(), got.end(), "late enter pickup"), 1);
    EXPECT_EQ(Physics::contactCount(), 2);
}

TEST_F(PhysicsTest, AWiderPickUpSphereCatchesWhatItNowReaches) {
    // The gem is 2 away with a radius of 0.2. A pickup radius of 1 reaches 1.2 in all and misses,
    // while a radius of 2 reaches 2.2 and touches.
    SceneObject& pickup = make("pickup", PhysicsLayers::kPlayer, ShapeDef::sphere(1.f), {0.f, 0.f, 0.f});
    make("gem", PhysicsLayers::kExp, ShapeDef::sphere(0.2f), {2.f, 0.f, 0.f});
    step();
    EXPECT_TRUE(take().empty());
    pickup.getComponent<Collider>()->setRadius(2.f);
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup enter gem", "gem enter pickup"}));
    pickup.getComponent<Collider>()->setShape(ShapeDef::box({2.f, 1.f, 2.f}));  // same contact, other shape
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup stay gem", "gem stay pickup"}));
    // The scale applies to the volume as well: the box's half width of 2 becomes 1, while the gem
    // starts at 1.8.
    pickup.transform().setLocalScale(Vec3{0.5f});  // scaled down: out of reach
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup exit gem", "gem exit pickup"}));
}

TEST_F(PhysicsTest, AHandlerThatSwitchesAVolumeOffStopsFurtherEventsOfThatPair) {
    // Built by hand instead of with make(), because a ContactLog would add a second line for each
    // of the prop's events.
    SceneObject& prop = SceneObject::create("prop");
    prop.setLayer(PhysicsLayers::kProps);
    prop.addComponent<Collider>(ShapeDef::sphere(0.5f));
    prop.addComponent<DisableOtherOnEnter>();
    make("player", PhysicsLayers::kPlayer, ShapeDef::capsule(0.4f, 1.8f), {0.3f, 0.f, 0.f});
    step();
    // The prop was registered first, so its handler runs first and switches the player's volume
    // off. The player's own enter line, next in turn, is then dropped, and no exit follows.
    EXPECT_EQ(take(), (std::vector<std::string>{"prop enter player"}));
    step(2);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(Physics::contactCount(), 0);
}

// A step's events are handed out after every pair is found, in the order of the volumes'
// registration: a handler that switches a volume off keeps the events of that volume's later
// pairs from going out, and one that switches a volume on makes it meet at the next step.
TEST_F(PhysicsTest, EventsGoOutAfterTheStepAndHandlersChangeOnlyWhatIsStillToGo) {
    // The prop must be registered before the other objects. Its handler has to run while the
    // events of the enemy and the bullet are still waiting.
    SceneObject& prop = SceneObject::create("prop");
    prop.setLayer(PhysicsLayers::kProps);
    prop.addComponent<Collider>(ShapeDef::sphere(0.5f));
    auto& clear = prop.addComponent<SwitchOnEnter>();
    make("player", PhysicsLayers::kPlayer, ShapeDef::capsule(0.4f, 1.8f), {0.3f, 0.f, 0.f});
    // A second pair far away, registered after the first: its events come later.
    SceneObject& enemy = make("enemy", PhysicsLayers::kEnemy, ShapeDef::capsule(0.5f, 2.f), {20.f, 0.f, 0.f});
    make("bullet", PhysicsLayers::kPlayerBullet, ShapeDef::sphere(0.2f), {20.f, 0.f, 0.f});
    // turnOn stays false, so the handler switches off the enemy's Collider.
    clear.target = enemy.ref();
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"prop enter player", "player enter prop"}))
        << "the enemy's volume went off before its pair's events went out";
    // The pair of enemy and bullet was found in this step, but it no longer counts once the
    // enemy's volume is off.
    EXPECT_EQ(Physics::contactCount(), 1);
    step();
    // The prop has no stay handler, so the player's side alone writes a line.
    EXPECT_EQ(take(), (std::vector<std::string>{"player stay prop"}));

    // A gem switched on by a handler meets nothing in the step that switched it on.
    Engine::reset();
    // The reset made the layer matrix a fresh one, so the layers must be set again. The objects of
    // the first half are gone, and their references are not used from here on.
    PhysicsLayers::defineStandard();
    journal.clear();
    SceneObject& pickup = SceneObject::create("pickup");
    pickup.setLayer(PhysicsLayers::kPlayer);
    pickup.addComponent<Collider>(ShapeDef::sphere(2.f));
    auto& spawn = pickup.addComponent<SwitchOnEnter>();
    spawn.turnOn = true;
    make("coin", PhysicsLayers::kCoin, ShapeDef::sphere(0.3f), {1.f, 0.f, 0.f});
    SceneObject& gem = make("gem", PhysicsLayers::kExp, ShapeDef::sphere(0.3f), {-1.f, 0.f, 0.f});
    // Off before the first step, so the gem can only come into play through the pickup's handler.
    gem.setActive(false);
    spawn.target = gem.ref();
    step();
    EXPECT_EQ(take(), (std::vector<std::string>{"pickup enter coin", "coin enter pickup"}));
    EXPECT_EQ(Physics::contactCount(), 1);
    step();
    // The gem, switched on in the step before, now enters. The pickup has no ContactLog and so
    // writes no stay line for the coin. The coin and the gem do not meet, by the matrix.
    EXPECT_EQ(take(), (std::vector<std::string>{"coin stay pickup", "pickup enter gem", "gem enter pickup"}));
    EXPECT_EQ(Physics::contactCount(), 2);
}

TEST_F(PhysicsTest, VolumesOfOneObjectTreeNeverTouchEachOther) {
    SceneObject& player =
        make("player", PhysicsLayers::kPlayer, ShapeDef::capsule(0.4f, 1.8f), {0.f, 0.f, 0.f});
    // The matrix lets Player and props collide, so the silence here comes from the parent link and
    // not from the layers.
    SceneObject& bomb = SceneObject::create("bomb", &player.transform());
    bomb.setLayer(PhysicsLayers::kProps);
    bomb.addComponent<Collider>(ShapeDef::sphere(0.5f));
    bomb.addComponent<ContactLog>();
    step(2);
    EXPECT_TRUE(take().empty());
}

// When hit is null, distance is not looked at and stands at 0.
struct RayCase {
    const char* what;
    Vec3 origin, dir;
    float length;
    uint32_t mask;
    const char* hit;  // nullptr: no hit
    float distance;
};

TEST_F(PhysicsTest, RaysFindTheNearestVolumeWithinLengthAndMask) {
    // The rays run along z at height 0.8, so the near faces lie at 3 - 0.25 = 2.75 for the wall, 5
    // - 0.5 = 4.5 for the player and 8 - 0.5 = 7.5 for the gem. The second case gives a direction
    // of length 2 and still expects 4.5: distances are in world units, not multiples of the
    // direction. A ray that starts inside a volume does not hit that volume.
    make("player", PhysicsLayers::kPlayer, ShapeDef::capsule(0.5f, 2.f, {0.f, 1.f, 0.f}), {0.f, 0.f, 5.f});
    make("wall", PhysicsLayers::kDefault, ShapeDef::box({2.f, 2.f, 0.25f}), {0.f, 1.f, 3.f});
    make("gem", PhysicsLayers::kExp, ShapeDef::sphere(0.5f), {0.f, 0.8f, 8.f});
    const uint32_t player = 1u << PhysicsLayers::kPlayer;
    const RayCase cases[] = {
        {"all layers: the wall is first", {0, 0.8f, 0}, {0, 0, 1}, 20.f, kAllLayers, "wall", 2.75f},
        {"player only: through the wall", {0, 0.8f, 0}, {0, 0, 2}, 20.f, player, "player", 4.5f},
        {"too short", {0, 0.8f, 0}, {0, 0, 1}, 4.4f, player, nullptr, 0.f},
        {"just long enough", {0, 0.8f, 0}, {0, 0, 1}, 4.6f, player, "player", 4.5f},
        {"past the player onto the gem",
         {0, 0.8f, 0},
         {0, 0, 1},
         20.f,
         1u << PhysicsLayers::kExp,
         "gem",
         7.5f},
        {"empty mask", {0, 0.8f, 0}, {0, 0, 1}, 20.f, 0u, nullptr, 0.f},
        {"pointing away", {0, 0.8f, 0}, {0, 0, -1}, 20.f, kAllLayers, nullptr, 0.f},
        {"zero direction", {0, 0.8f, 0}, {0, 0, 0}, 20.f, kAllLayers, nullptr, 0.f},
        {"beside the player", {1.2f, 0.8f, 0}, {0, 0, 1}, 20.f, player, nullptr, 0.f},
        {"from inside the wall", {0, 0.8f, 3.f}, {0, 0, 1}, 20.f, 1u, nullptr, 0.f},
        {"from inside the player", {0, 0.8f, 5.f}, {0, 0, 1}, 20.f, player, nullptr, 0.f},
    };
    // A mask with few volumes tests them one by one, a crowded one walks the broadphase: both
    // give the same answers.
    for (const bool crowded : {false, true}) {
        // The second pass adds 20 volumes to each of the three layers, from x = 60 to 98. No ray
        // is longer than 20 or starts beyond x = 1.2, so the expected hits stay the same and only
        // the way of searching changes.
        if (crowded)
            for (int i = 0; i < 20; ++i)
                for (int layer : {PhysicsLayers::kDefault, PhysicsLayers::kPlayer, PhysicsLayers::kExp})
                    make("far", layer, ShapeDef::sphere(0.5f),
                         {60.f + 2.f * static_cast<float>(i), 0.f, 0.f});
        for (const RayCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (crowded ? " (crowded)" : ""));
            const auto hit = Physics::raycast(c.origin, c.dir, c.length, c.mask);
            // Ends the test on a mismatch, so past the next line both the hit and the expected
            // name exist.
            ASSERT_EQ(hit.has_value(), c.hit != nullptr);
            if (!hit) continue;
            EXPECT_EQ(hit->object->name(), c.hit);
            EXPECT_NEAR(hit->distance, c.distance, 0.01f);
            // Adding the distance to z is right because each case that expects a hit looks
            // straight along +z.
            EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 0.01f);
        }
    }
}

TEST_F(PhysicsTest, AVolumeMovedOntoALayerIsFoundByRaysOnThatLayerAfterTheStep) {
    SceneObject& gem = make("gem", PhysicsLayers::kExp, ShapeDef::sphere(0.5f), {0.f, 0.f, 4.f});
    const uint32_t player = 1u << PhysicsLayers::kPlayer;
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.f, player).has_value());
    gem.setLayer(PhysicsLayers::kPlayer);
    // The step carries the new layer over to the volume, so the gem is then found under the player
    // mask and, as the last check shows, no longer under exp.
    step();
    const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.f, player);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &gem);
    gem.transform().setPosition({0.f, 0.f, 7.f});
    step();
    // The gem's centre is at z = 7 and its radius is 0.5, so the ray meets it at 6.5.
    EXPECT_NEAR(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.f, player)->distance, 6.5f, 0.01f)
        << "at its new place";
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.f, 1u << PhysicsLayers::kExp).has_value());
}

// Enemies stand in the crowd grid: a packed row of them makes no pairs among themselves, while a
// bullet, rays and overlaps find them as they find anything else (a turned box too).
TEST_F(PhysicsTest, APackedCrowdTouchesNothingOfItsOwnButBulletsRaysAndOverlapsFindIt) {
    // Neighbours stand 0.6 apart with radii that add up to 0.8, so each overlaps the next. Only
    // the rule that Enemy ignores Enemy keeps the row silent.
    for (int i = 0; i < 40; ++i)
        make(("enemy" + std::to_string(i)).c_str(), PhysicsLayers::kEnemy,
             ShapeDef::capsule(0.4f, 1.8f, {0.f, 0.9f, 0.f}), {0.6f * static_cast<float>(i), 0.f, 0.f});
    SceneObject& crate =
        make("crate", PhysicsLayers::kEnemy, ShapeDef::box({0.5f, 0.5f, 0.5f}), {0.f, 0.5f, -3.f});
    // Turned by 45 degrees, the crate's edge reaches about 0.71 along z instead of 0.5, that is to
    // z = -3.71. The shard spans -3.7 to -3.5, so it lies within the turned box, while an unturned
    // one would end at its rim.
    crate.transform().setEulerAngles({0.f, 45.f, 0.f});
    step();
    EXPECT_TRUE(journal.empty()) << "no enemy touches another";
    EXPECT_EQ(Physics::contactCount(), 0);

    // The bullet is 0.3 from enemy5 at x = 3.0 and from enemy6 at 3.6, within the joint radius of
    // 0.6. enemy4 at 2.4 is 0.9 away and stays out.
    make("bullet", PhysicsLayers::kPlayerBullet, ShapeDef::sphere(0.2f),
         {3.3f, 1.f, 0.f});  // between enemy5 and enemy6
    make("shard", PhysicsLayers::kPlayerBullet, ShapeDef::sphere(0.1f),
         {0.f, 0.5f, -3.6f});  // by the crate's corner
    step();
    // Sorted in place, as the order between the pairs is not what is checked here.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"bullet enter enemy5", "bullet enter enemy6", "crate enter shard",
                                        "enemy5 enter bullet", "enemy6 enter bullet", "shard enter crate"}));

    const uint32_t enemies = 1u << PhysicsLayers::kEnemy;
    const auto hit = Physics::raycast({30.f, 1.f, 0.f}, {-1.f, 0.f, 0.f}, 20.f, enemies);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "enemy39");
    // The ray comes from the far end, so it meets the last enemy first: its axis is at 39 * 0.6 =
    // 23.4 and its radius is 0.4, which gives 6.2.
    EXPECT_NEAR(hit->distance, 30.f - 23.4f - 0.4f, 0.01f);
    std::vector<SceneObject*> found;
    // The spheres' reach is 0.8 + 0.4 = 1.2 from a centre 1 off the row. enemy9 and enemy11 are
    // 0.6 along it, about 1.17 away, and enemy12 at 1.2 along it is about 1.56 away.
    EXPECT_EQ(Physics::overlapSphere({6.f, 1.f, 1.f}, 0.8f, enemies, found), 3);  // enemy9, 10, 11

    // Enabled between steps, it is seen at once.
    SceneObject& late = make("late", PhysicsLayers::kEnemy, ShapeDef::sphere(0.5f), {30.f, 1.f, 5.f});
    // No step has run since make(), so this shows that queries do not wait for one, even on a
    // crowd layer.
    const auto seen = Physics::raycast({30.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, 10.f, enemies);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->object, &late);
}

TEST_F(PhysicsTest, RaysAndOverlapsIgnoreVolumesThatAreOff) {
    SceneObject& p = make("player", PhysicsLayers::kPlayer, ShapeDef::sphere(1.f), {0.f, 0.f, 5.f});
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.f).has_value()) << "seen before any step";
    p.getComponent<Collider>()->setEnabled(false);
    // Again no step in between: switching a volume off hides it from queries at once.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.f).has_value());
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 5}, 3.f).empty());
}

TEST_F(PhysicsTest, SphereOverlapsReturnEachObjectOnTheMaskOnce) {
    // Both volumes of this object lie within the query, but the result lists objects, so it must
    // appear once.
    SceneObject& near = make("near", PhysicsLayers::kExp, ShapeDef::sphere(0.3f), {2.f, 0.f, 0.f});
    near.addComponent<Collider>(ShapeDef::box({0.2f, 0.2f, 0.2f}));  // second volume, same object
    make("edge", PhysicsLayers::kExp, ShapeDef::sphere(0.3f), {0.f, 0.f, 3.2f});  // touches at 2.9
    // Its near side is at 3.5 - 0.3 = 3.2, just outside the radius of 3.
    make("far", PhysicsLayers::kExp, ShapeDef::sphere(0.3f), {0.f, 0.f, 3.5f});
    make("coin", PhysicsLayers::kCoin, ShapeDef::sphere(0.3f), {1.f, 0.f, 0.f});
    SceneObject& flying = make("flying", PhysicsLayers::kExp, ShapeDef::sphere(0.3f), {-1.f, 0.f, 0.f});
    flying.getComponent<Collider>()->setEnabled(false);

    std::vector<SceneObject*> found;
    found.reserve(16);
    // The coin is left out by the mask and the flying gem because its volume is off, which leaves
    // near and edge.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 3.f, 1u << PhysicsLayers::kExp, found), 2);
    std::vector<std::string> names;
    for (SceneObject* o : found) names.push_back(o->name());
    // The order of the results is not part of the check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"edge", "near"}));
    // With coins on the mask as well, near, edge and the coin are found.
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 3.f, Layers::maskOf({"exp", "coin"})).size(), 3u);
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 0.f, kAllLayers).empty());
}

TEST_F(PhysicsTest, BodiesFallUnderGravityAndKeepTheirVelocityWithoutIt) {
    // Neither object has a Collider, so this also shows that a body moves without one.
    SceneObject& shell = SceneObject::create("shell");
    shell.transform().setPosition({0.f, 10.f, 0.f});
    auto& falling = shell.addComponent<RigidBody>();
    falling.setUseGravity(true);
    falling.setVelocity({1.f, 0.f, 0.f});
    SceneObject& bullet = SceneObject::create("bullet");
    auto& flying = bullet.addComponent<RigidBody>();
    flying.setVelocity({0.f, 0.f, 10.f});

    step(50);  // one second
    const Vec3 p = shell.transform().position();
    EXPECT_NEAR(p.x, 1.f, 1e-4f);
    // Each step changes the velocity first and then moves by the new one. After 50 steps the fall
    // is 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50), about 5.003, against 4.905 by the exact formula.
    // The difference of about 0.098 is inside the tolerance.
    EXPECT_NEAR(p.y, 10.f - 0.5f * 9.81f, 0.15f);  // integration error of the 0.02 s step
    EXPECT_LT(p.y, 10.f - 0.5f * 9.81f);           // semi-implicit: a little ahead
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(bullet.transform().position().z, 10.f, 1e-3f);
    // Compared exactly: without gravity, nothing in the step may alter the velocity at all.
    EXPECT_EQ(flying.velocity(), Vec3(0.f, 0.f, 10.f));

    bullet.setActive(false);  // pooled: it stops moving
    step(10);
    EXPECT_NEAR(bullet.transform().position().z, 10.f, 1e-3f);
}

// Relies on Physics::install() in SetUp to tie the step to the engine's frames, and never calls
// step() itself.
TEST_F(PhysicsTest, TheEngineRunsThePhysicsStepOnItsFixedStep) {
    make("enemy", PhysicsLayers::kEnemy, ShapeDef::sphere(0.5f), {0.f, 0.f, 0.f});
    SceneObject& bullet =
        make("bullet", PhysicsLayers::kPlayerBullet, ShapeDef::sphere(0.1f), {0.f, 0.f, -3.f});
    bullet.addComponent<RigidBody>().setVelocity({0.f, 0.f, 6.f});
    // Frames of 1/60 s do not line up with steps of 0.02 s, so a frame may run one step or none.
    // Over the whole 0.5 s that is about 25 steps of 0.12 units each, 3 in all.
    for (int i = 0; i < 30; ++i) Engine::runFrame(1.f / 60.f);  // 0.5 s: the bullet reaches z = 0
    ASSERT_FALSE(journal.empty());
    // Only the first line is checked, because stay events follow for as long as the bullet is
    // inside.
    EXPECT_EQ(journal.front(), "enemy enter bullet");
    // The tolerance is a little more than the 0.12 units of one step, so one step more or fewer at
    // the end does not matter.
    EXPECT_NEAR(bullet.transform().position().z, 0.f, 0.15f);
}

}  // namespace

namespace {

struct PlaceCase {
    const char* what;
    ShapeDef shape;
    Vec3 pos;
    // Passed on as given and not always of length one: one case below uses 1.001 and 0.2 on
    // purpose.
    Quat rot;
    float scale;
};

// A turn about the up axis, given in degrees, which is how an upright walker changes its heading.
Quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

// Compares floats by their bits, which is stricter than ==. For example, 0 and -0 are equal to ==,
// but print here as 0 and 2147483648.
std::string bitsOf(const Vec3& v) {
    return std::to_string(std::bit_cast<uint32_t>(v.x)) + " " + std::to_string(std::bit_cast<uint32_t>(v.y)) +
           " " + std::to_string(std::bit_cast<uint32_t>(v.z));
}

}  // namespace

// The crowd grid works out a walking enemy's centre and bounds itself instead of asking the
// collision library each step; its numbers must be the library's to the last bit (bounds that
// differ by a hair can keep a touching bullet out of the query that would find it).
TEST(CrowdPlaceTest, ShortcutCentresAndBoundsAreTheLibrarysOwn) {
    // Half the height of 1.8 is 0.9, so with its centre raised by that much the capsule stands
    // with its foot at the object's own height.
    const ShapeDef enemy = ShapeDef::capsule(0.4f, 1.8f, {0.f, 0.9f, 0.f});
    const ShapeDef chest = ShapeDef::sphere(0.3f, {0.f, 1.2f, 0.f});
    // The cases go from upright capsules turned about the up axis to offsets off that axis, tipped
    // rotations, spheres and boxes. Both functions must agree on all of them, so a shortcut that
    // holds for upright capsules alone must not leak into the rest.
    std::vector<PlaceCase> cases = {
        {"capsule unturned", enemy, {3.f, 0.f, -7.f}, Quat{1.f, 0.f, 0.f, 0.f}, 1.f},
        {"capsule quarter turn", enemy, {3.f, 0.f, -7.f}, yaw(90.f), 1.f},
        {"capsule half turn", enemy, {-12.5f, 0.f, 40.25f}, yaw(180.f), 1.f},
        {"capsule turned back", enemy, {0.1f, 0.f, 0.2f}, yaw(-135.f), 1.f},
        {"capsule odd turn, scaled up", enemy, {17.3f, 0.25f, -3.9f}, yaw(123.4f), 2.5f},
        {"capsule scaled down", enemy, {-0.7f, 0.f, 0.3f}, yaw(33.f), 0.5f},
        {"capsule barely turned", enemy, {5.f, 0.f, 5.f}, yaw(0.01f), 1.f},
        {"capsule with a length not one", enemy, {2.f, 0.f, 3.f}, Quat{1.001f, 0.f, 0.2f, 0.f}, 1.f},
        {"capsule at x = 0", enemy, {0.f, 0.f, 4.f}, yaw(60.f), 1.f},
        {"capsule at -0 on the ground", enemy, {-0.f, 0.f, -0.f}, yaw(200.f), 1.5f},
        {"capsule on its centre", ShapeDef::capsule(0.5f, 2.f), {4.f, 0.f, 2.f}, yaw(45.f), 1.f},
        {"capsule off its axis",
         ShapeDef::capsule(0.5f, 2.f, {0.3f, 1.f, 0.f}),
         {4.f, 0.f, 2.f},
         yaw(70.f),
         1.f},
        {"capsule tipped over",
         enemy,
         {4.f, 0.f, 2.f},
         glm::angleAxis(glm::radians(20.f), Vec3{1.f, 0.f, 0.f}),
         1.f},
        {"capsule turned about a slant", enemy, {4.f, 0.f, 2.f}, eulerToQuat({10.f, 50.f, -5.f}), 2.f},
        {"sphere raised", chest, {8.f, 0.f, -1.f}, yaw(250.f), 1.f},
        {"sphere scaled, tipped", chest, {8.f, 2.f, -1.f}, eulerToQuat({30.f, 10.f, 80.f}), 3.f},
        {"sphere at the origin", ShapeDef::sphere(0.5f), {0.f, 0.f, 0.f}, yaw(10.f), 1.f},
        {"box turned", ShapeDef::box({0.5f, 0.25f, 1.f}, {0.f, 0.25f, 0.f}), {1.f, 0.f, 1.f}, yaw(45.f), 1.f},
        {"box scaled, tipped",
         ShapeDef::box({0.5f, 0.5f, 0.5f}),
         {1.f, 1.f, 1.f},
         eulerToQuat({45.f, 0.f, 30.f}),
         2.f},
    };
    // A walking enemy's every heading, in steps that hit no round angle.
    for (int i = 0; i < 240; ++i) {
        // 240 steps of 1.517 degrees run from -180 to about 182.6, a little over a full turn.
        // Position and scale change along with the angle, the scale cycling through 1.00 to 1.06,
        // so rounding is tried on many different numbers.
        const float a = -180.f + 1.517f * static_cast<float>(i);
        cases.push_back({"capsule walking",
                         enemy,
                         {0.37f * a, 0.f, 20.f - 0.11f * a},
                         yaw(a),
                         1.f + 0.01f * static_cast<float>(i % 7)});
    }
    for (const PlaceCase& c : cases) {
        // Both calls are static and take the whole placement as arguments, so no world or scene
        // object is needed. The centre and both corners of the bounds are compared separately,
        // which shows the part that differs.
        const auto mine = PhysicsWorld::crowdPlace(c.shape, c.pos, c.rot, c.scale);
        const auto theirs = PhysicsWorld::libraryPlace(c.shape, c.pos, c.rot, c.scale);
        EXPECT_EQ(bitsOf(mine.centre), bitsOf(theirs.centre)) << c.what;
        EXPECT_EQ(bitsOf(mine.lo), bitsOf(theirs.lo)) << c.what;
        EXPECT_EQ(bitsOf(mine.hi), bitsOf(theirs.hi)) << c.what;
    }
    // The bounds are those of the volume: an upright capsule of radius 0.4 and height 1.8
    // standing on (3, 0, -7).
    const auto upright = PhysicsWorld::crowdPlace(enemy, {3.f, 0.f, -7.f}, yaw(90.f), 1.f);
    // Equal bits alone would not reveal a mistake shared by both sides, so these values are worked
    // out by hand: 3 - 0.4 = 2.6 and -7 + 0.4 = -6.6, with the height running from 0 to 1.8. A
    // quarter turn about its own axis leaves an upright capsule's bounds as they were.
    EXPECT_NEAR(upright.lo.x, 2.6f, 1e-5f);
    EXPECT_NEAR(upright.lo.y, 0.f, 1e-5f);
    EXPECT_NEAR(upright.hi.z, -6.6f, 1e-5f);
    EXPECT_NEAR(upright.hi.y, 1.8f, 1e-5f);
}
