/*
 * Turns one square tile of flat ground, minus the obstacles on it, into a Detour tile data block.
 * Settings in world units become cell counts, a single quad is rasterised over the tile and a
 * border round it, and obstacle footprints are cut out before the Recast stages run from erosion
 * to detail mesh. A shared ok flag carries failure through each stage, so later ones are skipped
 * while control still reaches the frees at the end. Only the Detour block outlives the call.
 */
#include "platform/nav/NavTileBuild.h"

#include <DetourNavMeshBuilder.h>

#include <cmath>

#include "platform/log/Log.h"

namespace platform::navtile {
namespace {

// Compares bounds only, edges included, so a turned box may pass without overlapping; marking its
// exact shape then changes nothing.
bool touches(const Footprint& o, float x0, float z0, float x1, float z1) {
    return o.active && o.hi.x >= x0 && o.lo.x <= x1 && o.hi.y >= z0 && o.lo.y <= z1;
}

}  // namespace

// The caller owns the returned data, which comes from Detour's allocator. A tile with no polygons
// left gives ok true with null data and size 0, so test both.
Result build(rcContext& ctx, const NavMeshSettings& s, float origin, int gx, int gz,
             const std::vector<Footprint>& obstacles) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = 45.f;
    // Height and radius round up and climb rounds down, so quantising never lets an agent through
    // where it would not fit: with cells 0.2 high, 0.5 / 0.2 = 2.5 becomes a climb of 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(0.5f / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = static_cast<int>(std::round(s.tileSize / cfg.cs));
    // Erosion also eats inward from the edge of the rasterised area, so the border must be wider
    // than the radius. With a 24 tile, 0.5 cells and radius 0.6: radius 2 cells, border 5, width
    // 48 + 10 = 58.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;
    const float tx0 = origin + static_cast<float>(gx) * s.tileSize;
    const float tz0 = origin + static_cast<float>(gz) * s.tileSize;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = tx0 - border;
    cfg.bmin[1] = s.groundY - 1.f;
    cfg.bmin[2] = tz0 - border;
    cfg.bmax[0] = tx0 + s.tileSize + border;
    cfg.bmax[1] = s.groundY + s.agentHeight + 1.f;
    cfg.bmax[2] = tz0 + s.tileSize + border;

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    unsigned char* data = nullptr;
    int dataSize = 0;
    bool ok = hf && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        // The flat ground of this tile and its border: one quad.
        const float y = s.groundY;
        const float verts[12] = {cfg.bmin[0], y, cfg.bmin[2], cfg.bmin[0], y, cfg.bmax[2],
                                 cfg.bmax[0], y, cfg.bmax[2], cfg.bmax[0], y, cfg.bmin[2]};
        const int tris[6] = {0, 1, 2, 0, 2, 3};
        const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
        ok = rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, cfg.walkableClimb) &&
             rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    }
    if (ok) {
        // Obstacles first, so that eroding keeps agents a radius away from them too.
        for (const Footprint& o : obstacles) {
            // Tested against the bounds with the border, since an obstacle just outside the tile
            // still erodes ground inside it.
            if (!touches(o, cfg.bmin[0], cfg.bmin[2], cfg.bmax[0], cfg.bmax[2])) continue;
            const float hmin = s.groundY - 1.f, hmax = s.groundY + s.agentHeight + 1.f;
            if (o.cylinder) {
                const float base[3] = {o.pos.x, hmin, o.pos.z};
                rcMarkCylinderArea(&ctx, base, o.radius, hmax - hmin, RC_NULL_AREA, *chf);
            } else {
                const float c = std::cos(o.yaw), sn = std::sin(o.yaw);
                float poly[12];
                // Corners follow the outline in order; a crossed order would mark a bow tie
                // instead of the box.
                const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
                for (int k = 0; k < 4; ++k) {
                    const float lx = corners[k][0] * o.half.x, lz = corners[k][1] * o.half.z;
                    poly[k * 3 + 0] = o.pos.x + lx * c + lz * sn;
                    poly[k * 3 + 1] = hmin;
                    poly[k * 3 + 2] = o.pos.z - lx * sn + lz * c;
                }
                rcMarkConvexPolyArea(&ctx, poly, 4, hmin, hmax, RC_NULL_AREA, *chf);
            }
        }
        // Layer regions need no distance field, so none is built. Each stage reads the previous
        // one's result.
        ok =
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
            rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (ok && pmesh->npolys > kMaxPolysPerTile) {
        logError("navigation tile ({}, {}) has {} polygons, more than {}; left out", gx, gz, pmesh->npolys,
                 kMaxPolysPerTile);
        ok = false;
    }
    // Detour refuses an empty mesh, so a fully blocked tile skips this step and stays a success.
    if (ok && pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        p.walkableHeight = s.agentHeight;
        p.walkableRadius = s.agentRadius;
        p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
        p.tileX = gx;
        p.tileY = gz;
        p.tileLayer = 0;
        // Recast has already taken the border off these bounds; cfg.bmin and cfg.bmax still
        // include it.
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        ok = dtCreateNavMeshData(&p, &data, &dataSize);
    }
    // Detour copied the meshes into data, and these calls accept null after a failed allocation.
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return Result{data, dataSize, ok};
}

}  // namespace platform::navtile
