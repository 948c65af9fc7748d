#pragma once
// How a chapter looks: its ground, its scenery set, its light and fog, from the design table
// ChapterLookCfg (a chapter without a row keeps the forest's look). The battle scene and the home
// screen choose the chapter; the ground tile and the decorations are then built in its set.
#include "platform/scene/SceneObject.h"

namespace content {

// The side of a ground tile in units.
inline constexpr float kTileWidth = 60.f;

// The chapter whose look the next tiles and decorations take, and the light and fog of the
// renderer set to it.
void wearChapterLook(int chapter);
int chapterLookNow();

// The chapter the battle plays: the replayed one when it is open, else the saved one.
int battleChapter(int replay);

platform::SceneObject& buildTile(platform::Transform* parent);
platform::SceneObject& buildGrass(platform::Transform* parent);
platform::SceneObject& buildPebble(platform::Transform* parent);
platform::SceneObject& buildFlower(platform::Transform* parent);
// The big decorations stand in the way: the walkable area gets a hole under them (the same in
// every set), and they turn see-through while they stand between the camera and the hero.
platform::SceneObject& buildRock(platform::Transform* parent);
platform::SceneObject& buildTree(platform::Transform* parent);
// The look of a tree (or a rock) of the chapter's set alone, for a stage: no hole, no fading.
platform::SceneObject& buildSceneryProp(platform::Transform* parent, bool tree);

}  // namespace content
