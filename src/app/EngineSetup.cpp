/*
 * Runs the install steps of the engine's systems in one fixed sequence, with the game's layers
 * defined before physics; runGame calls it after opening the window and the audio.
 */
#include "app/EngineSetup.h"

#include "content/GameLayers.h"
#include "enemies/HitFlash.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/input/Devices.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

namespace app {

void installEngineSystems() {
    platform::Input::install();
    content::GameLayers::define();
    platform::Physics::install();
    platform::NavMesh::install();
    platform::Animator::install();
    game::HitFlash::install();
    platform::Render::install();
    platform::UiSystem::install();
    platform::Audio::install();
}

}  // namespace app
