#include "app/headless/ObjectInspector.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Json.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/math/Numbers.h"

namespace headless {
namespace {

using Json = nlohmann::ordered_json;

Json FloatJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  return Json::parse(engine::numbers::FormatFloat(value));  // shortest form that reads back
}

Json VecJson(const engine::Vec3& v) {
  return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

std::vector<std::string> ComponentNames(const engine::GameObject& go) {
  std::vector<std::string> names;
  for (const auto& c : go.Components())
    if (!c->IsDestroyed()) names.emplace_back(engine::TypeRegistry::NameOf(*c));
  return names;
}

Json FieldsOf(engine::Component& c) {
  return Json::parse(engine::WriteFieldsToJson(
      [&](engine::FieldVisitor& v) { engine::TypeRegistry::VisitFields(c, v); }));
}

std::vector<std::string> SplitField(std::string_view field) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = field.find('.', start);
    parts.emplace_back(field.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The node a field path names inside `root`, or null.
Json* Navigate(Json& root, const std::vector<std::string>& parts, size_t count) {
  Json* node = &root;
  for (size_t i = 0; i < count; ++i) {
    const std::string& p = parts[i];
    if (node->is_object()) {
      auto it = node->find(p);
      if (it == node->end()) return nullptr;
      node = &*it;
    } else if (node->is_array()) {
      const auto index = engine::numbers::ParseInt64(p);
      if (!index || *index < 0 || size_t(*index) >= node->size()) return nullptr;
      node = &(*node)[size_t(*index)];
    } else {
      return nullptr;
    }
  }
  return node;
}

std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

Json DumpJson(const InspectTarget& target) {
  if (target.component) {
    engine::Component& c = *target.component;
    return Json{{"type", engine::TypeRegistry::NameOf(c)},
                {"enabled", c.Enabled()},
                {"fields", FieldsOf(c)}};
  }
  const engine::GameObject& go = *target.object;
  const engine::Transform& t = go.GetTransform();
  return Json{{"name", go.Name()},
              {"path", ObjectInspector::PathOf(go)},
              {"active", go.ActiveSelf()},
              {"activeInHierarchy", go.ActiveInHierarchy()},
              {"layer", go.Layer()},
              {"tag", go.Tag()},
              {"position", VecJson(t.Position())},
              {"rotation", VecJson(t.EulerAngles())},
              {"scale", VecJson(t.LossyScale())},
              {"components", ComponentNames(go)}};
}

}  // namespace

std::string ObjectInspector::PathOf(const engine::GameObject& object) {
  std::string path;
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
    path = "/" + t->GetGameObject().Name() + path;
  return path;
}

std::string ObjectInspector::Describe(const InspectTarget& target) {
  std::string s = target.object ? PathOf(*target.object) : "?";
  if (target.component) s += std::string("#") + engine::TypeRegistry::NameOf(*target.component);
  return s;
}

bool ObjectInspector::Resolve(std::string_view path, InspectTarget& out, std::string& error) const {
  const size_t hash = path.find('#');
  const std::string_view objectPath = path.substr(0, hash);
  out = {};
  out.object = world.FindObjectByPath(objectPath);
  if (!out.object || out.object->IsDestroyed())
    return error = "no object at '" + std::string(objectPath) + "'", false;
  if (hash == std::string_view::npos) return true;
  const std::string_view type = path.substr(hash + 1);
  for (const auto& c : out.object->Components())
    if (!c->IsDestroyed() && type == engine::TypeRegistry::NameOf(*c)) {
      out.component = c.get();
      return true;
    }
  error = "'" + std::string(objectPath) + "' has no component '" + std::string(type) +
          "' (it has: " + Join(ComponentNames(*out.object)) + ")";
  return false;
}

bool ObjectInspector::FindNearest(std::string_view component, std::string_view field,
                                  std::string_view value, const engine::Vec3& from,
                                  InspectTarget& out, std::string& error) const {
  const Json wanted = field.empty() ? Json() : Json::parse(value);
  out = {};
  float best = 0;
  int withComponent = 0;
  world.VisitObjects([&](engine::GameObject& go) {
    if (go.IsDestroyed() || !go.ActiveInHierarchy()) return true;
    for (const auto& c : go.Components()) {
      if (c->IsDestroyed() || component != engine::TypeRegistry::NameOf(*c)) continue;
      ++withComponent;
      const InspectTarget candidate{&go, c.get()};
      std::string json, ignored;
      if (!field.empty() &&
          (!ReadField(candidate, field, json, ignored) || Json::parse(json) != wanted))
        continue;
      const engine::Vec3 at = go.GetTransform().Position();
      const float distance = std::hypot(at.x - from.x, at.z - from.z);
      if (!out.object || distance < best) out = candidate, best = distance;
    }
    return true;
  });
  if (out.object) return true;
  error = "no active object has a " + std::string(component);
  if (withComponent > 0)
    error = "none of the " + std::to_string(withComponent) + " active objects with a " +
            std::string(component) + " has " + std::string(field) + " " + wanted.dump();
  return false;
}

std::string ObjectInspector::Dump(const InspectTarget& target) const {
  return DumpJson(target).dump();
}

bool ObjectInspector::ReadField(const InspectTarget& target, std::string_view field,
                                std::string& json, std::string& error) const {
  const std::vector<std::string> parts = SplitField(field);
  Json root = target.component ? FieldsOf(*target.component) : DumpJson(target);
  if (target.component && parts.size() == 1 && parts[0] == "enabled" && !root.contains("enabled")) {
    json = Json(target.component->Enabled()).dump();
    return true;
  }
  const Json* node = Navigate(root, parts, parts.size());
  if (!node) {
    error = Describe(target) + " has no field '" + std::string(field) +
            "' (fields: " + Join(KeysOf(root)) + ")";
    return false;
  }
  json = node->dump();
  return true;
}

bool ObjectInspector::WriteField(const InspectTarget& target, std::string_view field,
                                 std::string_view json, std::string& error) const {
  if (!target.component)
    return error = "set needs a component: '" + Describe(target) + "#Component'", false;
  engine::Component& c = *target.component;
  const Json value = Json::parse(json);
  const std::vector<std::string> parts = SplitField(field);
  Json fields = FieldsOf(c);

  if (parts.size() == 1 && parts[0] == "enabled" && !fields.contains("enabled")) {
    if (!value.is_boolean()) return error = "enabled takes true or false", false;
    c.SetEnabled(value.get<bool>());
    return true;
  }
  Json* top = Navigate(fields, parts, 1);
  Json* leaf = top ? Navigate(fields, parts, parts.size()) : nullptr;
  if (!leaf) {
    error = Describe(target) + " has no field '" + std::string(field) +
            "' (fields: " + Join(KeysOf(fields)) + ")";
    return false;
  }
  // Only the top-level field goes back through the reader: the others (references among
  // them) stay exactly as they are.
  *leaf = value;
  Json patch = Json::object();
  patch[parts[0]] = *top;
  engine::JsonReadOptions options;
  options.rejectUnknownFields = true;
  const std::vector<std::string> errors = engine::ReadFieldsFromJson(
      patch.dump(), [&](engine::FieldVisitor& v) { engine::TypeRegistry::VisitFields(c, v); },
      options);
  if (!errors.empty()) return error = Describe(target) + ": " + errors.front(), false;
  return true;
}

}  // namespace headless
