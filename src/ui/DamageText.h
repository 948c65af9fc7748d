#pragma once
// A floating text in the battle world (damage, hurt, coins, healing, shield): it rises 1 unit
// while growing to full size in 0.3 s, rests 0.2 s and returns to the pool.
#include <string_view>

#include "core/EventConst.h"
#include "platform/scene/Component.h"

namespace platform {
class WorldText;
}

namespace game {

class DamageText : public platform::Component {
public:
    // Set by the template.
    platform::WorldText* damageText = nullptr;

    void initDamageText(platform::Transform* parent, const platform::Vec3& pos, std::string_view text,
                        FlyTextType type);

    // The colour of each kind; false for a value outside FlyTextType.
    static bool colorOf(FlyTextType type, platform::Vec4& color);

    static constexpr float kMinScale = 0.6f;
    static constexpr float kMaxScale = 0.8f;
    static constexpr float kRiseHeight = 1.f;
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kRestSeconds = 0.2f;

protected:
    void onStart() override;
};

}  // namespace game
