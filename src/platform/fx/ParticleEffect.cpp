/*
 * Emits, ages and shades the particles of one effect on the CPU; the vector they live in is what
 * the accessors describe to a caller. Each frame the hook first carries out a start left pending
 * by activation, then steps the simulation: particles in flight move before new ones are emitted,
 * so a newborn is not aged until the next step. Stopping only ends emission, and what is in flight
 * lives out its time unless it is cleared.
 */
#include "platform/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Singletons.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameTime.h"

namespace platform {
namespace {

// Effects draw their own numbers so that a seeded game plays the same battle whatever the
// effects do; a distinct seed per effect keeps alike bursts from looking identical.
uint32_t nextSeed() {
    // One counter serves all effects, so a seed depends on the order in which effects first draw a
    // number. The lowest bit is forced on because zero means unseeded and would hold the generator
    // at zero.
    static uint32_t counter = 0x9e3779b9u;
    counter += 0x6d2b79f5u;
    return counter | 1u;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float ParticleEffect::random01() {
    if (rng_ == 0) rng_ = nextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleEffect::randomUnit() {
    const float z = random01() * 2.f - 1.f;
    const float a = random01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return Vec3{r * std::cos(a), z, r * std::sin(a)};
}

// Playing while already playing keeps the cycle position but fires the time 0 bursts again.
// Clearing the pending start keeps the next frame from restarting and wiping what was played by
// hand.
void ParticleEffect::play() {
    startPending_ = false;
    if (!playing_) {
        cycleTime_ = 0.f;
        emitDebt_ = 0.f;
    }
    playing_ = true;
    if (particles_.capacity() < static_cast<std::size_t>(std::max(maxParticles, 1)))
        particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 1)));
    // Bursts at time 0 come out at once, so a burst shown this frame is visible this frame.
    for (const auto& b : bursts)
        if (b.time <= 0.f) emit(b.count);
}

void ParticleEffect::stop(bool clear) {
    startPending_ = false;
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::restart() {
    stop(true);
    play();
}

void ParticleEffect::onActivated() {
    Renderable::onActivated();
    if (!playOnActivate) return;
    stop(true);
    startPending_ = true;
}

void ParticleEffect::onDeactivated() {
    Renderable::onDeactivated();
    stop(true);
}

void ParticleEffect::onFrame() {
    if (startPending_) restart();
    simulate(GameTime::deltaTime());
}

// Particles beyond the cap are dropped, not owed for later. With worldSpace off they stay in the
// object's space, and worldPositionOf applies the transform when asked.
void ParticleEffect::emit(int count) {
    const std::size_t cap = static_cast<std::size_t>(std::max(maxParticles, 1));
    const Transform& t = transform();
    const Vec3 origin = worldSpace ? t.position() : Vec3{0.f};
    const Quat rot = worldSpace ? t.rotation() : Quat{1.f, 0.f, 0.f, 0.f};
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        Vec3 dir{0.f, 1.f, 0.f};
        Vec3 offset{0.f};
        switch (shape) {
            case EmitShape::Point:
                dir = randomUnit();
                break;
            case EmitShape::Sphere:
                dir = randomUnit();
                offset = dir * shapeRadius * random01();
                break;
            case EmitShape::Hemisphere:
                dir = randomUnit();
                dir.y = std::abs(dir.y);
                offset = dir * shapeRadius * random01();
                break;
            case EmitShape::Cone: {
                const float half = glm::radians(std::clamp(coneAngle, 0.f, 90.f));
                // Drawing the cosine rather than the angle spreads directions evenly over the cap.
                // With coneAngle 60 and a draw of 0.5 the cosine is 0.75, about 41 degrees off the
                // axis.
                const float cosA = lerp(1.f, std::cos(half), random01());
                const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
                const float a = random01() * 6.2831853f;
                dir = Vec3{sinA * std::cos(a), cosA, sinA * std::sin(a)};
                offset = Vec3{std::cos(a), 0.f, std::sin(a)} * shapeRadius * random01();
                break;
            }
            case EmitShape::Ring: {
                const float a = random01() * 6.2831853f;
                dir = Vec3{std::cos(a), 0.f, std::sin(a)};
                offset = dir * shapeRadius;
                break;
            }
        }
        Particle p;
        p.position = origin + rot * offset;
        p.velocity = rot * dir * lerp(speed.x, speed.y, random01());
        // The floor keeps the divisions by life in colorOf and sizeOf away from zero.
        p.life = std::max(0.01f, lerp(lifetime.x, lifetime.y, random01()));
        p.size = lerp(size.x, size.y, random01());
        particles_.push_back(p);
    }
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0.f) return;
    // Age and move what is in flight; the dead are swapped out (order does not matter).
    const float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The index stays put, so the particle swapped in is aged in this same step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;

    // Emission over this step of the cycle: the steady rate, then the bursts passed.
    const float cycle = std::max(duration, 0.001f);
    float from = cycleTime_;
    float left = dt;
    // A step may cross cycle ends. With duration 1, cycleTime_ 0.9 and dt 0.25, a looping effect
    // runs 0.1 to the end and then 0.15 of the next cycle.
    while (left > 0.f && playing_) {
        const float remain = cycle - from;
        const bool ends = left >= remain;
        const float step = ends ? remain : left;
        const float to = ends ? cycle : from + step;
        emitDebt_ += rate * step;
        const int n = static_cast<int>(emitDebt_);
        // The fraction carries over: at rate 50 and 1/60 s steps the debt is 0.83, which emits
        // none, then 1.67, which emits one and keeps 0.67.
        emitDebt_ -= static_cast<float>(n);
        emit(n);
        // The start is excluded and the end included, so a burst on a step boundary fires once;
        // time 0 is left to play and to the wrap below.
        for (const auto& b : bursts)
            if (b.time > from && b.time <= to) emit(b.count);
        left -= step;
        from = to;
        if (ends) {
            if (!loop) {
                playing_ = false;
                break;
            }
            from = 0.f;
            for (const auto& b : bursts)
                if (b.time <= 0.f) emit(b.count);
        }
    }
    cycleTime_ = from;
}

Vec4 ParticleEffect::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    Vec4 c = startColor * material.color;
    c.w *= lerp(1.f, endAlpha, t);
    // Additive bursts are what flashes on screen; the player may ask for them dimmer.
    if (additive) c.w *= flashLimit_;
    return c;
}

namespace {
// The player's reduced flashing is a setting of the run: the next one starts with full bursts.
const Singletons::Registration kFlashLimitReset{Singletons::Stage::Game, "flash limit",
                                                [] { ParticleEffect::setFlashLimit(1.f); }};
}  // namespace

// The limit is read whenever a colour is asked for, so a change also dims particles already in
// flight.
void ParticleEffect::setFlashLimit(float share) {
    flashLimit_ = std::clamp(share, 0.f, 1.f);
}

float ParticleEffect::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.f, 1.f);
    return p.size * lerp(1.f, endSize, t);
}

Vec3 ParticleEffect::worldPositionOf(const Particle& p) const {
    return worldSpace ? p.position : transform().transformPoint(p.position);
}

}  // namespace platform
