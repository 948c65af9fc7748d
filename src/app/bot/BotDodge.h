#pragma once
// What a player sees coming and steps out of: warning circles on the ground (a landing, a
// fuse), a charger's lane painted on the ground, and shots in the air (shells, bullets, discs),
// whose motion the eye judges from where they were a moment ago.
#include <unordered_map>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {
class SceneObject;
}

namespace app {

struct GroundCircle {
    platform::Vec2 centre{0.f};
    float radius = 0.f;
};

struct GroundLane {
    platform::Vec2 start{0.f};
    platform::Vec2 dir{0.f, 1.f};  // unit
    float length = 0.f;
    float halfWidth = 0.f;
};

struct Shot {
    platform::Vec3 pos{0.f};
    platform::Vec3 velocity{0.f};  // judged from the last look; zero when first seen
};

struct Hazards {
    std::vector<GroundCircle> circles;
    std::vector<GroundLane> lanes;
    std::vector<Shot> shots;
    bool empty() const { return circles.empty() && lanes.empty() && shots.empty(); }
};

// The push out of harm's way, x right, y forward; zero when nothing threatens the hero. It is
// meant to outweigh the rest of the steering while it lasts (length up to 2).
platform::Vec2 dodgeSteering(platform::Vec2 hero, const Hazards& hazards);

// The wanted direction with a dodge on top: a dodge wins, the rest bends it a little.
platform::Vec2 withDodge(platform::Vec2 want, platform::Vec2 dodge);

// Reads the hazards off the screen each look.
class HazardWatch {
public:
    // Everything within radius of the hero; seconds is the game time of the look.
    void look(const platform::Vec3& hero, float radius, float seconds);
    const Hazards& hazards() const { return hazards_; }

private:
    struct Seen {
        platform::Vec3 pos{0.f};
        float at = 0.f;
    };
    Hazards hazards_;
    std::unordered_map<const platform::SceneObject*, Seen> last_;
    std::unordered_map<const platform::SceneObject*, Seen> now_;
};

}  // namespace app
