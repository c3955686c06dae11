/*
 * Bakes a navigation mesh tile by tile with Recast and Detour. Build checks the settings, derives
 * the voxel grid, classifies triangles by slope and lists the triangles and obstacles near each
 * tile. Worker threads then run BakeTile, which voxelises that geometry and turns the floor left
 * after filtering, obstacle cutting and erosion into Detour data. The job is complete before the
 * threads start and each tile writes to its own output, so no lock is needed. The calling thread
 * finally joins the tiles into one mesh; on failure the result carries an error and no mesh.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/nav/NavAreas.h"

namespace engine {
namespace {

// Recast reserves area 0 for "not walkable", so area index i is voxelised as i + 1 and turned
// back into i on the Detour polygons.
unsigned char RecastArea(int area) {
  return static_cast<unsigned char>(area + 1);
}

struct Grid {
  float cellSize = 0, cellHeight = 0;
  float bmin[3]{}, bmax[3]{};
  int tileCells = 0;  // cells per tile side
  // Extra cells voxelised on each side of a tile, so that erosion and regions at its edge take the
  // neighbouring geometry into account.
  int borderCells = 0;
  int tilesX = 0, tilesZ = 0;
  int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
  float TileWidth() const { return tileCells * cellSize; }
};

// A tile ends in one of three states: an error, data to add, or neither, which means there is
// nothing to walk on and is not a failure.
struct TileOutput {
  unsigned char* data = nullptr;  // dtAlloc'ed; the mesh frees it once added
  int size = 0;
  int polygons = 0;
  std::string error;
};

// Everything a tile bake reads, shared read-only between threads.
struct BakeJob {
  // Held by reference, so input and settings must stay alive and unchanged until the workers are
  // done.
  const NavMeshBuildInput& input;
  const NavMeshBuildSettings& settings;
  Grid grid;
  std::vector<unsigned char> triangleAreas;     // Recast area per input triangle
  std::vector<std::vector<int>> tileTriangles;  // input triangle indices per tile
  std::vector<std::vector<int>> tileObstacles;  // obstacle indices per tile
};

// Frees Recast's intermediate structures however the tile bake returns.
struct RecastScratch {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
  bool Allocated() const { return solid && compact && contours && polys && detail; }
};

// Writes the box's footprint as four corners in order around the rectangle, the form
// rcMarkConvexPolyArea takes. Negative half extents count as positive. The height written is just
// the centre's; the vertical range is passed separately.
void ObstacleCorners(const NavObstacleBox& box, float out[12]) {
  const Quat turn = math::AngleAxis(box.yawDegrees, Vec3Up);
  const Vec3 right = math::Rotate(turn, Vec3Right) * std::abs(box.halfExtents.x);
  const Vec3 forward = math::Rotate(turn, Vec3Forward) * std::abs(box.halfExtents.z);
  const Vec3 corners[4] = {box.center - right - forward, box.center + right - forward,
                           box.center + right + forward, box.center - right + forward};
  for (int i = 0; i < 4; ++i) {
    out[i * 3 + 0] = corners[i].x;
    out[i * 3 + 1] = box.center.y;
    out[i * 3 + 2] = corners[i].z;
  }
}

TileOutput BakeTile(const BakeJob& job, int tx, int tz) {
  TileOutput out;
  const Grid& g = job.grid;
  const std::vector<int>& triangles = job.tileTriangles[tz * g.tilesX + tx];
  if (triangles.empty()) return out;

  rcConfig cfg{};
  cfg.cs = g.cellSize;
  cfg.ch = g.cellHeight;
  cfg.walkableSlopeAngle = job.settings.agentSlope;
  cfg.walkableHeight = g.walkableHeight;
  cfg.walkableClimb = g.walkableClimb;
  cfg.walkableRadius = g.walkableRadius;
  // Converts 12 world units to cells: 48 at a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / g.cellSize);
  cfg.maxSimplificationError = 1.3f;
  // An area, so it is divided by the cell size squared: 2 square units at 0.25 make 32 cells.
  cfg.minRegionArea = static_cast<int>(job.settings.minRegionArea / (g.cellSize * g.cellSize));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = g.tileCells;
  cfg.borderSize = g.borderCells;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = g.cellSize * 6.0f;
  cfg.detailSampleMaxError = g.cellHeight;
  const float tileWidth = g.TileWidth();
  // The box is the tile plus its border. With 64 cells of 0.25 and a border of 5, tile 1 covers 16
  // to 32 from the grid's origin and voxelises 14.75 to 33.25.
  cfg.bmin[0] = g.bmin[0] + tx * tileWidth - cfg.borderSize * cfg.cs;
  // Each tile uses the full height range of the input, so heights are quantised from the same base
  // and match where tiles meet.
  cfg.bmin[1] = g.bmin[1];
  cfg.bmin[2] = g.bmin[2] + tz * tileWidth - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = g.bmin[0] + (tx + 1) * tileWidth + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = g.bmax[1];
  cfg.bmax[2] = g.bmin[2] + (tz + 1) * tileWidth + cfg.borderSize * cfg.cs;

  rcContext ctx(false);
  RecastScratch s;
  if (!s.Allocated()) {
    out.error = "out of memory";
    return out;
  }
  if (!rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch)) {
    out.error = "could not create the heightfield";
    return out;
  }

  // Geometry marked "Not Walkable" goes in last and wins wherever it meets walkable ground;
  // the rest merges as Recast does, the walkable side winning within a step's height.
  const auto allIndices = job.input.Triangles();
  const auto inputAreas = job.input.Areas();
  const auto vertices = job.input.Vertices();
  std::vector<int> indices;
  std::vector<unsigned char> areas;
  indices.reserve(triangles.size() * 3);
  areas.reserve(triangles.size());
  for (const bool blocking : {false, true}) {
    indices.clear();
    areas.clear();
    for (int t : triangles) {
      // Sorted by the input area, not by the slope result: a triangle that is merely too steep
      // goes in with the first pass and follows the normal merge rule.
      if ((inputAreas[t] == NavAreas::kNotWalkable) != blocking) continue;
      indices.insert(indices.end(), allIndices.begin() + t * 3, allIndices.begin() + t * 3 + 3);
      areas.push_back(job.triangleAreas[t]);
    }
    if (areas.empty()) continue;
    // The last argument is the height difference within which merging spans keep the higher area.
    // No difference is as small as -1, so in the blocking pass the new, unwalkable area stands.
    if (!rcRasterizeTriangles(&ctx, vertices.data(), static_cast<int>(vertices.size() / 3),
                              indices.data(), areas.data(), static_cast<int>(areas.size()),
                              *s.solid, blocking ? -1 : cfg.walkableClimb)) {
      out.error = "could not rasterise the triangles";
      return out;
    }
  }

  // Runs first because it makes low steps walkable again; the two filters after it can then still
  // reject those spans for a ledge or too little head room.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid,
                                 *s.compact)) {
    out.error = "could not build the compact heightfield";
    return out;
  }

  // Obstacles are cut out before erosion, so the agent's radius keeps it clear of them too.
  // Any floor from which the box reaches into the agent's head room is blocked.
  for (int o : job.tileObstacles[tz * g.tilesX + tx]) {
    const NavObstacleBox& box = job.input.Obstacles()[o];
    float corners[12];
    ObstacleCorners(box, corners);
    const float bottom = box.center.y - std::abs(box.halfExtents.y);
    // A platform's top face is voxelised a cell or so above its top: stop just below it.
    const float top =
        box.center.y + std::abs(box.halfExtents.y) - (box.walkableTop ? cfg.ch : 0.0f);
    // With an agent height of 2 and a box bottom 1.5 above the floor, the range starts 0.5 below
    // the floor and blocks it. With the bottom at 2.5 it starts 0.5 above, and the floor stays
    // walkable.
    rcMarkConvexPolyArea(&ctx, corners, 4, bottom - job.settings.agentHeight, top, RC_NULL_AREA,
                         *s.compact);
  }

  // Erosion has to precede the regions, which are built from the cells still walkable. The
  // monotone method needs no distance field, so none is built.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.compact) ||
      !rcBuildRegionsMonotone(&ctx, *s.compact, cfg.borderSize, cfg.minRegionArea,
                              cfg.mergeRegionArea)) {
    out.error = "could not build the walkable regions";
    return out;
  }
  if (!rcBuildContours(&ctx, *s.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours,
                       RC_CONTOUR_TESS_WALL_EDGES)) {
    out.error = "could not trace the region contours";
    return out;
  }
  // Reached when filtering, cutting and erosion leave no floor: an empty tile, not an error.
  if (s.contours->nconts == 0) return out;
  if (!rcBuildPolyMesh(&ctx, *s.contours, cfg.maxVertsPerPoly, *s.polys) ||
      !rcBuildPolyMeshDetail(&ctx, *s.polys, *s.compact, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *s.detail)) {
    out.error = "could not build the polygons";
    return out;
  }
  rcPolyMesh& pm = *s.polys;
  if (pm.npolys == 0) return out;
  // Polygon vertex indices are 16 bits wide and 0xffff marks an unused corner, so it cannot number
  // a vertex.
  if (pm.nverts >= 0xffff) {
    out.error = "too many vertices in one tile; lower tileSize";
    return out;
  }
  for (int i = 0; i < pm.npolys; ++i) {
    // Undoes the shift made by RecastArea. Polygons come only from walkable cells, whose Recast
    // area is at least 1, so the result is not negative.
    const int area = pm.areas[i] - 1;
    pm.areas[i] = static_cast<unsigned char>(area);
    // Area 3 sets bit 3, the value 8. Flags have 16 bits, so this holds for areas 0 to 15.
    pm.flags[i] = static_cast<unsigned short>(1u << area);  // never 0: the filter needs a bit
  }

  // Voxel tops lie up to a cell above the ground they stand for, and Recast lifts the detail
  // vertices by one more cell; lower both so the surface sits on the ground on average.
  rcPolyMeshDetail& dm = *s.detail;
  for (int i = 0; i < dm.nverts; ++i) dm.verts[i * 3 + 1] -= 1.5f * cfg.ch;

  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = s.detail->meshes;
  params.detailVerts = s.detail->verts;
  params.detailVertsCount = s.detail->nverts;
  params.detailTris = s.detail->tris;
  params.detailTriCount = s.detail->ntris;
  // These three are in world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = job.settings.agentHeight;
  params.walkableRadius = job.settings.agentRadius;
  params.walkableClimb = job.settings.agentClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  // Polygon vertices are stored as cell counts above bmin, so lowering the base lowers them all.
  // Half a cell is enough here because they lack the extra cell of the detail vertices, which hold
  // world heights and were shifted above.
  params.bmin[1] -= 0.5f * cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    out.error = "could not create the Detour tile";
    return out;
  }
  out.polygons = pm.npolys;
  return out;
}

std::string CheckSettings(const NavMeshBuildSettings& s) {
  // Written as a negated comparison so that NaN, which compares false, is rejected too.
  if (!(s.agentRadius > 0.0f)) return "agentRadius must be above 0";
  if (!(s.agentHeight > 0.0f)) return "agentHeight must be above 0";
  if (!(s.agentClimb >= 0.0f)) return "agentClimb must be at least 0";
  if (!(s.agentSlope > 0.0f && s.agentSlope < 90.0f)) return "agentSlope must be within 0..90";
  if (s.voxelSize < 0.0f || s.voxelHeight < 0.0f) return "voxel sizes must not be negative";
  if (s.tileSize < 16 || s.tileSize > 1024) return "tileSize must be within 16..1024";
  return {};
}

// The triangles' areas after the slope test; steep or downward-facing ones are not walkable.
std::vector<unsigned char> ClassifyTriangles(const NavMeshBuildInput& input, float slopeDegrees) {
  const auto v = input.Vertices();
  const auto tris = input.Triangles();
  const auto areas = input.Areas();
  // The y part of a unit normal is the cosine of the slope. For a limit of 45 degrees the bound is
  // about 0.707: a 30 degree slope has 0.866 and passes, a 60 degree one has 0.5 and fails.
  const float minUp = std::cos(slopeDegrees * math::Deg2Rad);
  std::vector<unsigned char> out(areas.size(), RC_NULL_AREA);
  for (size_t t = 0; t < areas.size(); ++t) {
    if (areas[t] == NavAreas::kNotWalkable) continue;
    const float* a = &v[tris[t * 3] * 3];
    const float* b = &v[tris[t * 3 + 1] * 3];
    const float* c = &v[tris[t * 3 + 2] * 3];
    const Vec3 n = glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                              Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
    const float length = glm::length(n);
    // The length test comes first to keep a triangle without area from dividing by zero. Whatever
    // fails stays RC_NULL_AREA but is still voxelised.
    if (length > 0.0f && n.y / length > minUp) out[t] = RecastArea(areas[t]);
  }
  return out;
}

// Smallest number of bits that can number `value` items: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(unsigned value) {
  int bits = 0;
  while ((1u << bits) < value) ++bits;
  return bits;
}

}  // namespace

NavMeshBuildResult NavMeshBuilder::Build(const NavMeshBuildInput& input,
                                         const NavMeshBuildSettings& settings, int threads) {
  NavMeshBuildResult result;
  if (std::string problem = CheckSettings(settings); !problem.empty()) {
    result.error = fmt::format("agent type '{}': {}", settings.name, problem);
    return result;
  }
  // Catches an input without triangles. One that has only unwalkable triangles passes here and
  // ends at the polygon count check.
  if (input.Empty()) {
    result.error = "no walkable geometry";
    return result;
  }

  BakeJob job{input, settings, {}, ClassifyTriangles(input, settings.agentSlope), {}, {}};
  Grid& g = job.grid;
  // A voxel size of 0 means derive it: a radius of 0.6 gives cells 0.4 wide and 0.2 high.
  g.cellSize =
      settings.voxelSize > 0.0f ? settings.voxelSize : settings.agentRadius * (2.0f / 3.0f);
  g.cellHeight = settings.voxelHeight > 0.0f ? settings.voxelHeight : g.cellSize * 0.5f;
  // Rounding favours clearance: height and radius go up, climb goes down. With cells 0.2 high, a
  // height of 1.7 needs 9 cells and a climb of 0.5 allows 2.
  g.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / g.cellHeight));
  g.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / g.cellHeight));
  // The small subtraction absorbs float noise: a ratio of 2.0000002 would otherwise round up to 3
  // cells.
  g.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / g.cellSize - 0.01f));
  g.tileCells = settings.tileSize;
  g.borderCells = g.walkableRadius + 3;

  const auto vertices = input.Vertices();
  rcCalcBounds(vertices.data(), static_cast<int>(vertices.size() / 3), g.bmin, g.bmax);
  g.bmax[1] += settings.agentHeight;  // head room above the highest floor
  int cellsX = 0, cellsZ = 0;
  rcCalcGridSize(g.bmin, g.bmax, g.cellSize, &cellsX, &cellsZ);
  // Rounds up so a partly filled last tile counts: 130 cells at 64 per tile give 3. Geometry with
  // no width still gets one tile.
  g.tilesX = std::max(1, (cellsX + g.tileCells - 1) / g.tileCells);
  g.tilesZ = std::max(1, (cellsZ + g.tileCells - 1) / g.tileCells);
  const int tileCount = g.tilesX * g.tilesZ;
  const int tileBits = Log2Ceil(static_cast<unsigned>(tileCount));
  // Tile and polygon numbers share 22 bits of a reference, so 14 for tiles leaves 8, or 256
  // polygons per tile.
  if (tileBits > 14) {
    result.error = "the walkable area needs too many tiles; raise tileSize or voxelSize";
    return result;
  }

  // Bucket triangles and obstacles by the tiles (with border) their bounds touch.
  job.tileTriangles.resize(tileCount);
  job.tileObstacles.resize(tileCount);
  const float tileWidth = g.TileWidth();
  const float border = g.borderCells * g.cellSize;
  // Bounds are widened by the border, since a tile also voxelises that strip. With tiles 16 wide
  // and a border of 1.25, a triangle from 15 to 15.5 lands in tiles 0 and 1. Bounds wholly outside
  // the grid give an empty range and add nothing.
  auto forTiles = [&](float minX, float minZ, float maxX, float maxZ, auto&& add) {
    const int x0 =
        std::max(0, static_cast<int>(std::floor((minX - border - g.bmin[0]) / tileWidth)));
    const int z0 =
        std::max(0, static_cast<int>(std::floor((minZ - border - g.bmin[2]) / tileWidth)));
    const int x1 = std::min(g.tilesX - 1,
                            static_cast<int>(std::floor((maxX + border - g.bmin[0]) / tileWidth)));
    const int z1 = std::min(g.tilesZ - 1,
                            static_cast<int>(std::floor((maxZ + border - g.bmin[2]) / tileWidth)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) add(z * g.tilesX + x);
  };
  // Unwalkable triangles are voxelised too: they are walls and ceilings over walkable ones.
  const auto tris = input.Triangles();
  for (int t = 0; t < input.TriangleCount(); ++t) {
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      const float* p = &vertices[tris[t * 3 + k] * 3];
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
      minZ = std::min(minZ, p[2]);
      maxZ = std::max(maxZ, p[2]);
    }
    forTiles(minX, minZ, maxX, maxZ, [&](int tile) { job.tileTriangles[tile].push_back(t); });
  }
  const auto obstacles = input.Obstacles();
  for (int o = 0; o < static_cast<int>(obstacles.size()); ++o) {
    float corners[12];
    ObstacleCorners(obstacles[o], corners);
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (int k = 0; k < 4; ++k) {
      minX = std::min(minX, corners[k * 3]);
      maxX = std::max(maxX, corners[k * 3]);
      minZ = std::min(minZ, corners[k * 3 + 2]);
      maxZ = std::max(maxZ, corners[k * 3 + 2]);
    }
    forTiles(minX, minZ, maxX, maxZ, [&](int tile) { job.tileObstacles[tile].push_back(o); });
  }

  // Sized before the threads start, so the vector never reallocates while they write into it.
  std::vector<TileOutput> outputs(tileCount);
  std::atomic<int> next{0};
  auto worker = [&] {
    // The atomic increment hands out each tile once, and a thread that gets cheap tiles simply
    // takes more of them.
    for (int tile = next++; tile < tileCount; tile = next++)
      outputs[tile] = BakeTile(job, tile % g.tilesX, tile / g.tilesX);
  };
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads = std::min(threads, tileCount);
  if (threads <= 1) {
    worker();
  } else {
    std::vector<std::jthread> pool;
    pool.reserve(threads - 1);
    // The calling thread works as well, so 4 threads mean 3 in the pool. Leaving this block joins
    // them, and only then are the outputs complete and ready to read.
    for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
    worker();
  }

  auto freeTiles = [&] {
    // Clearing the pointers lets this run after some tiles were handed to the mesh; dtFree ignores
    // null.
    for (TileOutput& t : outputs) dtFree(t.data), t.data = nullptr;
  };
  // Goes by tile order, not by which thread failed first, so the same error is reported however
  // the threads were scheduled.
  for (const TileOutput& t : outputs) {
    if (!t.error.empty()) {
      result.error = fmt::format("agent type '{}': {}", settings.name, t.error);
      freeTiles();
      return result;
    }
  }

  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(dtAllocNavMesh(), dtFreeNavMesh);
  dtNavMeshParams params{};
  rcVcopy(params.orig, g.bmin);
  params.tileWidth = tileWidth;
  params.tileHeight = tileWidth;
  params.maxTiles = 1 << tileBits;
  // Five tiles need 3 bits, leaving 19, or 524288 polygons per tile. With 32-bit references the
  // other 10 bits hold the salt, the fewest that init accepts.
  params.maxPolys = 1 << (22 - tileBits);
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    result.error = "could not create the navigation mesh";
    freeTiles();
    return result;
  }
  // Tiles join in tile order, so polygon references are the same on every run.
  for (TileOutput& t : outputs) {
    if (!t.data) continue;
    // The flag makes the mesh free the data, but only once the tile is added. After a failure the
    // block still belongs to the output, and freeTiles releases it.
    if (dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      result.error = "could not add a tile to the navigation mesh";
      freeTiles();
      return result;
    }
    // Without this, a later tile's failure would make freeTiles free the block a second time.
    t.data = nullptr;  // owned by the mesh now
    ++result.tileCount;
    result.polygonCount += t.polygons;
  }
  // No freeTiles here: every block has already gone to the mesh, which its unique_ptr frees on
  // return.
  if (result.polygonCount == 0) {
    result.error = fmt::format("agent type '{}': nothing is walkable", settings.name);
    return result;
  }
  result.mesh = std::make_unique<NavMeshData>(std::move(mesh), settings);
  return result;
}

}  // namespace engine
