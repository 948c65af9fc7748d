#pragma once
// The HUD area is written alongside the battle core; until its headers are in
// the tree the controller builds without calling them.
#if __has_include("ui/GameUIController.h") && __has_include("ui/UILv.h") &&                \
                                                            __has_include("ui/UIExp.h") && \
                                                                          __has_include("ui/DamageText.h")
#define GAME_HAS_UI 1
#else
#define GAME_HAS_UI 0
#endif
