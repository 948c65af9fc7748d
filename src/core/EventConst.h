#pragma once
// The game-wide notifications of the event bus and their payloads.
#include <cstdint>
#include <string>

#include "platform/scene/Math.h"

namespace game {

enum class EventConst : int32_t {
    OnGameStart = 0,
    OnGamePause = 1,
    OnGameResume = 2,
    OnGameOver = 3,
    ShowDamageText = 4,
    OnCoinCountChange = 5,
};

// The member name ("OnGamePause"); a value outside the enumeration gives its decimal text.
std::string eventName(int32_t id);

// The kinds of floating text; the battle HUD gives each its colour.
enum class FlyTextType : int32_t {
    DamageText = 0,
    HurtText = 1,
    GetCoin = 2,
    AddHp = 3,
    AddHudun = 4,  // shield gained ("hudun", 护盾: shield)
};

// Base of every payload. Payloads live for the duration of one send: do not keep a reference.
class GameEventArgs {
public:
    virtual ~GameEventArgs() = default;

protected:
    GameEventArgs() = default;
    GameEventArgs(const GameEventArgs&) = default;
    GameEventArgs& operator=(const GameEventArgs&) = default;
};

// The payload of events that carry nothing.
class NullEventArgs final : public GameEventArgs {};

class ShowDamageTextData final : public GameEventArgs {
public:
    ShowDamageTextData() = default;
    ShowDamageTextData(platform::Vec3 pos_, std::string text_, FlyTextType type_)
        : pos(pos_), text(std::move(text_)), type(type_) {}

    platform::Vec3 pos{0.f};  // world position of the floating text
    std::string text;
    FlyTextType type = FlyTextType::DamageText;
};

// Kept for scene preloading; nothing sends or receives it yet.
class PreLoadNewGameSceneData final : public GameEventArgs {
public:
    std::string NextLevelSceneName;
};

}  // namespace game
