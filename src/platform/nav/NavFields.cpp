// Flow fields towards the spots that several agents chase.
#include "platform/nav/NavFields.h"

#include <algorithm>

namespace platform::nav {
namespace {

// A window's side is twice the sum of the followers' reach and the border, held between this and
// kFieldSide: a reach of 40 cells gives 2 * (40 + 16) = 112, a reach of 5 gives 64.
constexpr int kFieldMinSide = 64;
constexpr int kFieldBorder = 16;              // cells beyond the farthest agent that follows the field
constexpr float kFieldMoveToRebuild = 1.f;    // the target moved this far since the last build
constexpr float kShareRadius = 2.f;           // destinations this near an existing field's target use it
constexpr float kShareWindow = 0.5f;          // two agents asking for one spot within this time share it
constexpr float kFieldRebuildSeconds = 0.1f;  // a field is rebuilt at most this often
constexpr float kFieldIdleSeconds = 2.f;      // a field nobody asked for this long is dropped

}  // namespace

// Generations go up instead of back to zero, so one handed out earlier by ask() no longer matches
// its slot. The distance arrays stay allocated for the next openField().
void NavFields::reset() {
    // Nothing carried over may steer the next scene's agents differently.
    ++version_;
    for (FlowField& f : fields_) {
        f.used = f.ready = f.building = false;
        ++f.gen;
        f.reach = 0;
        f.side = kFieldSide;
        f.startedAt = -1e9;
    }
    for (Request& r : recent) r = Request{};
    recentHead = 0;
}

int NavFields::used() const {
    return static_cast<int>(
        std::count_if(fields_.begin(), fields_.end(), [](const FlowField& f) { return f.used; }));
}

int NavFields::ready() const {
    return static_cast<int>(
        std::count_if(fields_.begin(), fields_.end(), [](const FlowField& f) { return f.used && f.ready; }));
}

// Measures to want, the newest spot asked for, which may have moved on from the target the ready
// distances lead to.
int NavFields::fieldNear(Vec2 p) const {
    int best = -1;
    float bestD = kShareRadius * kShareRadius;
    for (int f = 0; f < kMaxFields; ++f) {
        if (!fields_[static_cast<std::size_t>(f)].used) continue;
        const Vec2 d = fields_[static_cast<std::size_t>(f)].want - p;
        const float dd = glm::dot(d, d);
        if (dd < bestD) best = f, bestD = dd;
    }
    return best;
}

int NavFields::openField(Vec2 target, double clock, const navgrid::Grid& grid) {
    for (int f = 0; f < kMaxFields; ++f) {
        FlowField& fl = fields_[static_cast<std::size_t>(f)];
        if (fl.used) continue;
        fl.used = true;
        ++version_;
        ++fl.gen;
        fl.want = target;
        fl.wcx = grid.cellOf(target.x), fl.wcz = grid.cellOf(target.y);
        fl.lastAsked = clock;
        fl.ready = fl.building = false;
        // A start this far in the past lets step() begin the first build without the wait between
        // rebuilds.
        fl.startedAt = -1e9;
        // Sized for the largest window, because step() swaps this array with the build's and a
        // later, larger build then writes into it.
        if (fl.dist.empty()) {
            fl.dist.assign(static_cast<std::size_t>(kFieldSide * kFieldSide), navgrid::kUnreached);
            fl.build.init(kFieldSide);
        }
        return f;
    }
    return -1;
}

int NavFields::fieldFor(Vec2 at, double clock, const navgrid::Grid& grid) {
    // Many agents chasing one spot share a field towards it.
    int f = fieldNear(at);
    if (f >= 0) return f;
    bool shared = false;
    for (const Request& r : recent) {
        const float dx = r.x - at.x, dz = r.z - at.y;
        if (clock - r.at <= kShareWindow && dx * dx + dz * dz < kShareRadius * kShareRadius) shared = true;
    }
    if (shared) f = openField(at, clock, grid);
    if (f < 0) {
        // Also reached when every field slot is taken. The ring overwrites its oldest request
        // after 16.
        recent[static_cast<std::size_t>(recentHead)] = Request{at.x, at.y, clock};
        recentHead = (recentHead + 1) % static_cast<int>(recent.size());
    }
    return f;
}

void NavFields::startBuild(FlowField& f, uint32_t gridVersion, double clock, const navgrid::Grid& grid) {
    f.building = true;
    f.startedAt = clock;
    // Walls that change during the build leave this version behind, so the field counts as stale
    // again once it is done.
    f.builtVersion = gridVersion;
    f.buildTarget = f.want;
    f.btx = grid.cellOf(f.want.x);
    f.btz = grid.cellOf(f.want.y);
    f.bside = std::clamp(2 * (f.reach + kFieldBorder), kFieldMinSide, kFieldSide);
    // Cleared only after the side was taken from it; followers seen from now on size the next
    // window.
    f.reach = 0;
    f.box_ = f.btx - f.bside / 2;
    f.boz = f.btz - f.bside / 2;
    f.build.start(f.box_, f.boz, f.bside, (f.btz - f.boz) * f.bside + (f.btx - f.box_));
}

void NavFields::step(const navgrid::Grid& grid, uint32_t gridVersion, double clock) {
    for (FlowField& f : fields_) {
        if (!f.used) continue;
        if (clock - f.lastAsked > kFieldIdleSeconds) {
            ++version_;
            f.used = f.ready = f.building = false;
            ++f.gen;
            continue;
        }
        if (!f.building) {
            // The slack of kFieldBorder keeps small changes of reach from causing rebuilds: a
            // window of 64 is outgrown at a reach of 25, as 2 * (25 + 16) = 82 exceeds 80.
            const bool stale =
                !f.ready || f.builtVersion != gridVersion ||
                glm::length(f.want - f.buildTarget) > kFieldMoveToRebuild ||
                std::clamp(2 * (f.reach + kFieldBorder), kFieldMinSide, kFieldSide) > f.side + kFieldBorder;
            if (stale && clock - f.startedAt >= kFieldRebuildSeconds - 1e-6)
                startBuild(f, gridVersion, clock, grid);
            if (!f.building) continue;
        }
        const int w = f.bside;
        if (f.build.step(grid, gridVersion)) {
            // Until this swap agents keep steering by the old distances. Origin, side and target
            // cell must change together with the array, since they say how to index it.
            f.dist.swap(f.build.search.dist);
            f.side = w;
            f.ox = f.box_;
            f.oz = f.boz;
            f.tx = f.btx - f.box_;
            f.tz = f.btz - f.boz;
            f.ready = true;
            f.building = false;
        }
    }
}

}  // namespace platform::nav
