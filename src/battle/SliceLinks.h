#pragma once
// The HUD and pickup areas are written alongside the battle core; until their headers are in
// the tree the controller builds without calling them.
#if __has_include("ui/GameUIController.h") && __has_include("ui/UILv.h") && __has_include("ui/UIExp.h") && \
    __has_include("ui/DamageText.h")
#define GAME_HAS_UI 1
#else
#define GAME_HAS_UI 0
#endif
#if __has_include("pickups/GamePropsController.h") && __has_include("pickups/Exp.h") && __has_include("pickups/Coin.h")
#define GAME_HAS_PICKUPS 1
#else
#define GAME_HAS_PICKUPS 0
#endif
