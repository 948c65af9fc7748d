/*
 * Drives one engine frame and tears the engine down again. runFrame interleaves the core's own
 * steps with runPhase, which scans one list of named systems and runs those of the given phase in
 * the order they were added. shutdown and reset both begin with closeWorlds; reset goes on to
 * clear the registries, the time and the quit flag, so systems must be installed again after it.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/log/Singletons.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/World.h"
#include "platform/time/GameTime.h"
#include "platform/tween/Tween.h"

namespace platform {
namespace {

const Singletons::Registration kEngineReset{Singletons::Stage::Scene, "engine", [] { Engine::reset(); }};

}  // namespace

void Engine::addSystem(Phase phase, std::string name, System system) {
    // A replaced system goes to the end of the list, so it then runs after the others of its
    // phase.
    removeSystem(name);
    systems_.push_back(Entry{phase, std::move(name), std::move(system)});
}

void Engine::removeSystem(const std::string& name) {
    std::erase_if(systems_, [&](const Entry& e) { return e.name == name; });
}

void Engine::runPhase(Phase phase) {
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == phase) systems_[i].run();
}

void Engine::runFrame(float realDelta) {
    World& world = World::instance();

    runPhase(Phase::Input);

    // May be 0: physics is then skipped, but the frame part below still runs.
    const int steps = GameTime::beginFrame(realDelta);
    for (int i = 0; i < steps; ++i) {
        world.runStarts();
        world.runFixedSteps();
        runPhase(Phase::Physics);
    }

    // Repeated here because the loop may not have run, or its last physics step may have added
    // components.
    world.runStarts();
    world.runFrames();
    Routines::tick();
    Tweens::tick();

    runPhase(Phase::Navigation);
    runPhase(Phase::Animation);
    runPhase(Phase::Camera);
    runPhase(Phase::Render);

    world.flushDestroyed();
    runPhase(Phase::EndOfFrame);
    Scenes::processPending();
}

void Engine::closeWorlds() {
    // Objects first, while the worlds their components leave are still there.
    if (World* world = World::current()) world->destroyAll(true);
    while (!owned_.empty()) {
        // Moved out of the list and forgotten before it is destroyed, so existing() already gives
        // nullptr while the destructor runs.
        Owned last = std::move(owned_.back());
        owned_.pop_back();
        last.forget();
        last.world.reset();
    }
    World::close();
}

void Engine::shutdown() {
    closeWorlds();
    Routines::clear();
    Tweens::clear();
    systems_.clear();
}

void Engine::reset() {
    closeWorlds();
    Routines::clear();
    Tweens::clear();
    Scenes::clearRegistry();
    Templates::clearRegistry();
    Pictures::clearRegistry();
    systems_.clear();
    GameTime::reset();
    quit_ = false;
}

bool Engine::quitRequested() {
    return quit_;
}
void Engine::requestQuit() {
    quit_ = true;
}

}  // namespace platform
