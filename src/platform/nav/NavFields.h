#pragma once
// Internal to navigation: flow fields. Agents that chase one spot share a field of distances
// towards it over a window of the grid round the spot, built a slice a frame; an agent steers
// down it. A field follows the newest spot asked for, is built again when that moved, when the
// walls changed or when its followers spread wider than its window, and is dropped when nobody
// asked for it for a while.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/nav/NavGrid.h"

namespace platform::nav {

inline constexpr int kMaxFields = 8;
inline constexpr int kFieldSide = 192;  // most cells across a field's window, centred on its target

struct FlowField {
    bool used = false;
    uint32_t gen = 0;
    Vec2 want{0.f};        // the newest target asked for
    int wcx = 0, wcz = 0;  // its cell
    double lastAsked = 0.0;
    // The field that steers: distances to its target, window origin in grid cells.
    bool ready = false;
    std::vector<uint16_t> dist;
    int side = kFieldSide;
    int ox = 0, oz = 0;
    int tx = 0, tz = 0;  // target cell in the window
    // The build in progress.
    bool building = false;
    double startedAt = -1e9;
    uint32_t builtVersion = 0;
    Vec2 buildTarget{0.f};
    int box_ = 0, boz = 0, btx = 0, btz = 0, bside = kFieldSide;
    int reach = 0;  // cells from the target to the farthest agent following it since the build began
    navgrid::FieldBuild build;  // about six frames of even work
};

class NavFields {
public:
    // A fresh start: no field, nothing asked for.
    void reset();
    // The field for agents asking for the walkable spot at: one whose target lies near it, or a
    // new one when another agent asked for the same spot a moment ago; -1 (a destination of its
    // own) otherwise.
    int fieldFor(Vec2 at, double clock, const navgrid::Grid& grid);
    // The field f now wants the spot at; returns its generation.
    uint32_t ask(int f, Vec2 at, double clock, const navgrid::Grid& grid) {
        FlowField& fl = fields_[static_cast<std::size_t>(f)];
        fl.want = at;
        fl.wcx = grid.cellOf(at.x), fl.wcz = grid.cellOf(at.y);
        fl.lastAsked = clock;
        return fl.gen;
    }
    // Records how far from the target of f an agent following it stands (cells).
    void reached(int f, int cells) {
        if (cells > fields_[static_cast<std::size_t>(f)].reach)
            fields_[static_cast<std::size_t>(f)].reach = cells;
    }
    // One frame: idle fields are dropped, stale ones start a build, builds go on by a slice.
    void step(const navgrid::Grid& grid, uint32_t gridVersion, double clock);

    const FlowField& operator[](int f) const { return fields_[static_cast<std::size_t>(f)]; }
    // Changes whenever a field is opened or dropped: a destination's field is looked up again.
    uint32_t version() const { return version_; }
    int used() const;
    int ready() const;

private:
    struct Request {
        float x = 0.f, z = 0.f;
        double at = -1e9;
    };
    int fieldNear(Vec2 p) const;
    int openField(Vec2 target, double clock, const navgrid::Grid& grid);
    void startBuild(FlowField& f, uint32_t gridVersion, double clock, const navgrid::Grid& grid);

    std::array<FlowField, kMaxFields> fields_;
    std::array<Request, 16> recent{};
    int recentHead = 0;
    uint32_t version_ = 0;
};

}  // namespace platform::nav
