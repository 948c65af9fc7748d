#pragma once
// A particle effect: bursts and a steady rate of small camera-facing quads that fly out of a
// shape, fade and shrink over their life. The material colour tints every particle, so one
// template serves bursts of any colour. Runs in game time: it freezes while the game is paused.
#include <cstdint>
#include <vector>

#include "platform/fx/Renderable.h"

namespace platform {

struct ParticleBurst {
    float time = 0.f;  // seconds into the cycle [Limit: 0 <= time < duration]
    int count = 10;    // [Limit: >= 0]
};

enum class EmitShape { Point, Sphere, Hemisphere, Cone, Ring };

class ParticleEffect : public Renderable {
public:
    struct Particle {
        Vec3 position{0.f};  // world space, or the object's space when worldSpace is off
        Vec3 velocity{0.f};
        float age = 0.f;
        float life = 1.f;
        float size = 1.f;
    };

    // Seconds of one emission cycle. [Limit: > 0]
    float duration = 1.f;
    bool loop = false;
    // Starts by itself each time its object is activated, at its next frame: a pooled effect is
    // activated first and placed afterwards, and a template sets its fields after adding it, so
    // the first burst must wait for both.
    bool playOnActivate = true;
    // Particles per second while playing. [Limit: >= 0]
    float rate = 0.f;
    std::vector<ParticleBurst> bursts;
    Vec2 lifetime{0.4f, 0.8f};  // min, max seconds [Limit: > 0]
    Vec2 speed{2.f, 4.f};       // min, max units per second
    Vec2 size{0.2f, 0.4f};      // min, max start size in units
    float endSize = 0.2f;       // share of the start size left at the end of life
    Vec4 startColor{1.f};       // times the material colour
    float endAlpha = 0.f;       // share of the alpha left at the end of life
    Vec3 gravity{0.f};
    float drag = 0.f;  // share of the speed lost per second [Limit: >= 0]
    EmitShape shape = EmitShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.f;  // degrees around the object's up axis
    bool worldSpace = true;
    bool additive = false;
    int maxParticles = 200;  // [Limit: > 0] storage is reserved once

    void play();
    // Stops emitting; clear also removes the particles in flight.
    void stop(bool clear = false);
    // Clears and plays again from the start of the cycle.
    void restart();
    bool isPlaying() const { return playing_ || startPending_; }
    // Playing, or particles still in flight.
    bool isAlive() const { return isPlaying() || !particles_.empty(); }
    std::size_t aliveCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // The colour and size of a particle now (the start values faded by its age).
    Vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    Vec3 worldPositionOf(const Particle& p) const;

    // Advances the effect by dt seconds; the frame hook calls it with the game's frame time.
    void simulate(float dt);

    // The share of their brightness that additive effects (flashes, blasts) keep, 0..1; 1 is
    // full. Reduced flashing lowers it for every effect.
    static void setFlashLimit(float share);
    static float flashLimit() { return flashLimit_; }

protected:
    void onActivated() override;
    void onDeactivated() override;
    void onFrame() override;

private:
    static inline float flashLimit_ = 1.f;
    void emit(int count);
    float random01();
    Vec3 randomUnit();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool startPending_ = false;  // activated with playOnActivate, starts at the next frame
    float cycleTime_ = 0.f;
    float emitDebt_ = 0.f;
    uint32_t rng_ = 0;
};

}  // namespace platform
