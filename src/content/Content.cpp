/*
 * Gathers the registration of the content areas behind one call and adds the empty scene itself.
 */
#include "content/Content.h"

#include "content/battle/BattleContent.h"
#include "content/enemies/EnemiesContent.h"
#include "content/home/HomeContent.h"
#include "content/pickups/PickupsContent.h"
#include "content/player/PlayerContent.h"
#include "content/startup/StartupContent.h"
#include "content/ui/UiContent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"

namespace content {

void registerAll() {
    // Just an object carrying the camera's name: unlike followCamera, this adds no Camera
    // component to it.
    platform::Scenes::registerScene(kEmptyScene, [] { platform::SceneObject::create("Main Camera"); });
    registerStartupContent();
    registerPlayerContent();
    registerEnemiesContent();
    registerPickupsContent();
    registerBattleContent();
    registerHomeContent();
    registerUiContent();
}

}  // namespace content
