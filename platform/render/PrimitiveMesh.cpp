#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Segments around the y axis and rings pole to pole of a sphere: low-poly, and cheap for a
// software renderer; the coarse detail is for primitives small on screen.
struct Detail {
  int segments;
  int rings;
};
constexpr Detail kDetails[kDetailLevels] = {{16, 10}, {8, 6}};

// Generators only need a rough outward direction per triangle; this makes every triangle agree
// with it, so no generator has to get its index order right by hand.
void FixWinding(MeshData& mesh) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
      std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
}

uint32_t Add(MeshData& m, Vec3 p, Vec3 n) {
  m.vertices.push_back({p, glm::normalize(n)});
  return uint32_t(m.vertices.size() - 1);
}

void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData Box() {
  MeshData m;
  // Each face: normal n, and u, v with cross(u, v) = n.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
    const uint32_t a = Add(m, c - u - v, f[0]);
    const uint32_t b = Add(m, c + u - v, f[0]);
    const uint32_t d = Add(m, c + u + v, f[0]);
    const uint32_t e = Add(m, c - u + v, f[0]);
    Quad(m, a, b, d, e);
  }
  return m;
}

Vec3 Around(int segment, const Detail& d) {
  const float phi = 2 * kPi * float(segment) / float(d.segments);
  return {std::cos(phi), 0, std::sin(phi)};
}

// Rings of a round shape from its top down: each ring is (radius, y, normal's y and radial part).
struct Ring {
  float radius, y, normalRadial, normalY;
};

void Lathe(MeshData& m, const std::vector<Ring>& rings, const Detail& d) {
  const uint32_t base = uint32_t(m.vertices.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= d.segments; ++s) {
      const Vec3 dir = Around(s, d);
      Add(m, dir * r.radius + Vec3(0, r.y, 0), dir * r.normalRadial + Vec3(0, r.normalY, 0));
    }
  const uint32_t stride = uint32_t(d.segments) + 1;
  for (uint32_t r = 0; r + 1 < rings.size(); ++r)
    for (uint32_t s = 0; s < uint32_t(d.segments); ++s) {
      const uint32_t a = base + r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
      Quad(m, a, b, c, d);
    }
}

void Cap(MeshData& m, float y, float radius, float normalY, const Detail& d) {
  const uint32_t centre = Add(m, {0, y, 0}, {0, normalY, 0});
  const uint32_t first = uint32_t(m.vertices.size());
  for (int s = 0; s <= d.segments; ++s)
    Add(m, Around(s, d) * radius + Vec3(0, y, 0), {0, normalY, 0});
  for (uint32_t s = 0; s < uint32_t(d.segments); ++s)
    m.indices.insert(m.indices.end(), {centre, first + s, first + s + 1});
}

// Rings of a hemisphere of radius 0.5 centred at y = centreY, from its pole to its equator
// (top) or from its equator to its pole (bottom).
void Hemisphere(std::vector<Ring>& rings, float centreY, bool top, const Detail& d) {
  const int half = d.rings / 2;
  for (int i = 0; i <= half; ++i) {
    const int step = top ? i : half + i;
    const float theta = kPi * float(step) / float(d.rings);  // from +y down
    const float radial = std::sin(theta), up = std::cos(theta);
    rings.push_back({0.5f * radial, centreY + 0.5f * up, radial, up});
  }
}

MeshData Sphere(const Detail& d) {
  MeshData m;
  std::vector<Ring> rings;
  for (int r = 0; r <= d.rings; ++r) {
    const float theta = kPi * float(r) / float(d.rings);
    rings.push_back(
        {0.5f * std::sin(theta), 0.5f * std::cos(theta), std::sin(theta), std::cos(theta)});
  }
  Lathe(m, rings, d);
  return m;
}

MeshData Cylinder(const Detail& d) {
  MeshData m;
  Lathe(m, {{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}}, d);
  Cap(m, 0.5f, 0.5f, 1, d);
  Cap(m, -0.5f, 0.5f, -1, d);
  return m;
}

MeshData Cone(const Detail& d) {
  MeshData m;
  // Slope normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised, radial and up.
  const float radial = 1 / std::sqrt(1.25f), up = 0.5f / std::sqrt(1.25f);
  Lathe(m, {{0.0f, 0.5f, radial, up}, {0.5f, -0.5f, radial, up}}, d);
  Cap(m, -0.5f, 0.5f, -1, d);
  return m;
}

MeshData Plane() {
  MeshData m;
  const Vec3 up(0, 1, 0);
  const uint32_t a = Add(m, {-0.5f, 0, -0.5f}, up), b = Add(m, {-0.5f, 0, 0.5f}, up);
  const uint32_t c = Add(m, {0.5f, 0, 0.5f}, up), d = Add(m, {0.5f, 0, -0.5f}, up);
  Quad(m, a, b, c, d);
  return m;
}

}  // namespace

int CapsuleRatioBucket(const Vec3& size) {
  const float width = std::max(std::abs(size.x), std::abs(size.z));
  if (!(width > 1e-6f)) return 0;
  const float ratio = std::clamp(std::abs(size.y) / width, 1.0f, 8.0f);
  return std::clamp(int(std::lround((ratio - 1) * 8)), 0, kCapsuleBuckets - 1);
}

float CapsuleBucketRatio(int bucket) {
  return 1 + float(std::clamp(bucket, 0, kCapsuleBuckets - 1)) / 8;
}

int MeshIdFor(PrimitiveShape shape, const Vec3& size) {
  if (shape == PrimitiveShape::Capsule) return 6 + CapsuleRatioBucket(size);
  return int(shape);
}

int CoarseMeshId(int meshId) {
  if (meshId < 0 || meshId >= kShapeMeshCount || meshId == int(PrimitiveShape::Box) ||
      meshId == int(PrimitiveShape::Plane))
    return meshId;
  return meshId + kShapeMeshCount;
}

MeshData BuildCapsuleMesh(float heightOverWidth, int detail) {
  const Detail& d = kDetails[std::clamp(detail, 0, kDetailLevels - 1)];
  // Built with a diameter of 1 and its true height, then squeezed into the unit box; a visual of
  // the same proportions stretches it back, so its ends come out round.
  const float h = std::max(1.0f, heightOverWidth);
  const float halfBody = (h - 1) / 2;
  std::vector<Ring> rings;
  Hemisphere(rings, halfBody, true, d);
  Hemisphere(rings, -halfBody, false, d);
  MeshData m;
  Lathe(m, rings, d);
  for (MeshVertex& v : m.vertices) {
    v.position.y /= h;
    v.normal = glm::normalize(Vec3(v.normal.x, v.normal.y * h, v.normal.z));
  }
  FixWinding(m);
  return m;
}

MeshData BuildPrimitiveMesh(PrimitiveShape shape, int detail) {
  const Detail& d = kDetails[std::clamp(detail, 0, kDetailLevels - 1)];
  MeshData m;
  switch (shape) {
    case PrimitiveShape::Box:
      m = Box();
      break;
    case PrimitiveShape::Sphere:
      m = Sphere(d);
      break;
    case PrimitiveShape::Capsule:
      return BuildCapsuleMesh(2, detail);
    case PrimitiveShape::Cylinder:
      m = Cylinder(d);
      break;
    case PrimitiveShape::Cone:
      m = Cone(d);
      break;
    case PrimitiveShape::Plane:
      m = Plane();
      break;
  }
  FixWinding(m);
  return m;
}

MeshData BuildMeshById(int meshId) {
  const int detail = std::clamp(meshId / kShapeMeshCount, 0, kDetailLevels - 1);
  const int shapeId = std::max(0, meshId - detail * kShapeMeshCount);
  if (shapeId >= 6) return BuildCapsuleMesh(CapsuleBucketRatio(shapeId - 6), detail);
  return BuildPrimitiveMesh(PrimitiveShape(shapeId), detail);
}

}  // namespace engine::render
