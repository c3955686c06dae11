/*
 * Answers nearest-point, path and straight-walk queries on one baked Detour mesh. Each query turns
 * its area mask into a Detour filter, snaps its start (and a path's end) to a polygon with
 * Nearest, and searches from there. CalculatePath and Raycast both write their polygon list to
 * pathScratch, so its content lasts only until the next such call. A polygon ref of 0 means
 * nothing was found.
 */
#include "platform/nav/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <bit>
#include <cmath>
#include <type_traits>

#include "platform/nav/NavAreas.h"

namespace engine {

// pathScratch is handed to Detour as a dtPolyRef array, so a Detour build with 64-bit refs must
// stop here.
static_assert(std::is_same_v<dtPolyRef, uint32_t>, "public headers carry polygon refs as uint32_t");

namespace {

// Nodes a search may open; a path search that runs out returns the best partial route it has.
constexpr int kQueryNodes = 4096;

// Keeps the polygon whose closest point is nearest (3-D) to the centre.
class NearestPolygon final : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMeshQuery& query, const float* center) : query(query), center(center) {}

  // Detour may deliver the polygons in several batches, so the best one is kept in members across
  // calls. On equal distances the first polygon stays.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query.closestPointOnPoly(refs[i], center, closest, nullptr))) continue;
      const float d = dtVdistSqr(center, closest);
      if (d < bestDistanceSq) {
        bestDistanceSq = d;
        bestRef = refs[i];
        dtVcopy(bestPoint, closest);
      }
    }
  }

  const dtNavMeshQuery& query;
  // Borrowed: the caller's array must outlive this object.
  const float* center;
  dtPolyRef bestRef = 0;
  float bestPoint[3]{};
  float bestDistanceSq = INFINITY;
};

Vec3 ToVec3(const float* p) {
  return {p[0], p[1], p[2]};
}

}  // namespace

NavMeshData::NavMeshData(std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh,
                         const NavMeshBuildSettings& settings)
    : mesh(std::move(mesh)),
      query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery),
      settings(settings),
      pathScratch(std::make_unique<uint32_t[]>(kMaxPathPolygons)),
      cornerScratch(std::make_unique<float[]>(NavMeshPath::kMaxCorners * 3)) {
  // `this->` is required: the parameter of the same name has already been moved from and is null.
  query->init(this->mesh.get(), kQueryNodes);
}

NavMeshData::~NavMeshData() = default;

int NavMeshData::PolygonCount() const {
  int count = 0;
  const dtNavMesh& m = *mesh;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    // getMaxTiles() counts slots, not tiles; an empty slot has no header.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

int NavMeshData::AreaOfFlags(uint16_t flags) {
  // The lowest set bit is the area: flags 8 (binary 1000) give 3. Zero has no set bit, hence -1.
  return flags ? std::countr_zero(flags) : -1;
}

void NavMeshData::MakeFilter(int areaMask, dtQueryFilter& filter) const {
  // Detour flags are 16 bits wide: -1 becomes 0xffff and admits every area bit, while a mask of 0
  // matches no polygon.
  filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
  filter.setExcludeFlags(0);
  for (int area = 0; area < NavAreas::kMaxAreas; ++area)
    filter.setAreaCost(area, NavAreas::GetAreaCost(area));
}

NavMeshData::Snap NavMeshData::Nearest(const Vec3& point, float maxDistance,
                                       const dtQueryFilter& filter) const {
  Snap snap;
  // The negated comparison also rejects a NaN distance. One NaN or infinite coordinate is enough
  // to make the sum non-finite, so a single test covers all three.
  if (!(maxDistance >= 0.0f) || !std::isfinite(point.x + point.y + point.z)) return snap;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  NearestPolygon nearest(*query, center);
  query->queryPolygons(center, extents, &filter, &nearest);
  // The search volume is a cube, whose corners lie farther away than maxDistance. With maxDistance
  // 1, a point offset by (0.9, 0.9, 0) is inside the cube, but its squared distance 1.62 exceeds 1
  // and is refused.
  if (nearest.bestRef != 0 && nearest.bestDistanceSq <= maxDistance * maxDistance) {
    snap.polygon = nearest.bestRef;
    snap.point = ToVec3(nearest.bestPoint);
  }
  return snap;
}

NavMeshHit NavMeshData::SamplePosition(const Vec3& point, float maxDistance, int areaMask) const {
  NavMeshHit hit;
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  const Snap snap = Nearest(point, maxDistance, filter);
  if (snap.polygon == 0) {
    // A miss returns the input point at infinite distance, with `hit` still false.
    hit.position = point;
    hit.distance = INFINITY;
    return hit;
  }
  unsigned short flags = 0;
  mesh->getPolyFlags(snap.polygon, &flags);
  hit.position = snap.point;
  hit.distance = glm::distance(point, snap.point);
  hit.mask = flags;
  hit.hit = true;
  return hit;
}

bool NavMeshData::CalculatePath(const Vec3& from, const Vec3& to, int areaMask,
                                NavMeshPath& path) const {
  // Clearing first means that each early return below leaves an invalid path without corners.
  path.ClearCorners();
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  const Snap start = Nearest(from, kEndpointSnapDistance, filter);
  const Snap end = Nearest(to, kEndpointSnapDistance, filter);
  if (start.polygon == 0 || end.polygon == 0) return false;

  int polygons = 0;
  // Detour reads the points as plain float triples, so x, y and z of Vec3 must be contiguous.
  const dtStatus found = query->findPath(start.polygon, end.polygon, &start.point.x, &end.point.x,
                                         &filter, pathScratch.get(), &polygons, kMaxPathPolygons);
  if (dtStatusFailed(found) || polygons == 0) return false;

  // A search that cannot reach the end polygon stops at the reachable one nearest to it.
  bool partial = pathScratch[polygons - 1] != end.polygon;
  // A partial route must end on its last polygon, so the target is replaced by that polygon's
  // closest point to it.
  float endPoint[3] = {end.point.x, end.point.y, end.point.z};
  if (partial)
    query->closestPointOnPoly(pathScratch[polygons - 1], &end.point.x, endPoint, nullptr);

  int corners = 0;
  const dtStatus straight = query->findStraightPath(&start.point.x, endPoint, pathScratch.get(),
                                                    polygons, cornerScratch.get(), nullptr, nullptr,
                                                    &corners, NavMeshPath::kMaxCorners);
  if (dtStatusFailed(straight) || corners == 0) return false;
  // The corner buffer is full, so the route may be cut short and counts as partial even if the
  // polygons reach the target.
  if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
  for (int i = 0; i < corners; ++i) path.corners.push_back(ToVec3(&cornerScratch[i * 3]));
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavMeshData::Raycast(const Vec3& from, const Vec3& to, int areaMask, NavMeshHit& hit) const {
  hit = {};
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  const Snap start = Nearest(from, kEndpointSnapDistance, filter);
  if (start.polygon == 0) {
    // Off the mesh the walk is blocked where it starts.
    hit.position = from;
    hit.hit = true;
    return true;
  }
  float t = 0.0f;
  float normal[3] = {0, 0, 0};
  int visited = 0;
  // Unlike the start, the target is not snapped; it only gives the direction and length of the
  // walk.
  const float endPos[3] = {to.x, to.y, to.z};
  if (dtStatusFailed(query->raycast(start.polygon, &start.point.x, endPos, &filter, &t, normal,
                                    pathScratch.get(), &visited, kMaxPathPolygons)) ||
      visited == 0) {
    hit.position = start.point;
    hit.hit = true;
    return true;
  }
  // Detour reports a huge t when nothing stops the ray. Otherwise t is the fraction walked: from x
  // = 2 to x = 10 with t = 0.25, the stop is at x = 4.
  const bool blocked = t <= 1.0f;
  Vec3 p = blocked ? start.point + (to - start.point) * t : to;
  float height = p.y;
  // Detour's raycast ignores height, so y is taken from the last polygon visited; if that fails,
  // the y computed above stays.
  if (dtStatusSucceed(query->getPolyHeight(pathScratch[visited - 1], &p.x, &height))) p.y = height;
  unsigned short flags = 0;
  mesh->getPolyFlags(pathScratch[visited - 1], &flags);
  hit.position = p;
  hit.normal = ToVec3(normal);
  // Measured from the snapped start, not from `from`.
  hit.distance = glm::distance(start.point, p);
  hit.mask = flags;
  hit.hit = blocked;
  return blocked;
}

}  // namespace engine
