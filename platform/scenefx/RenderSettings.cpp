/*
 * Gives access to the current world's lighting environment and keeps a process-wide table of
 * global shader vectors, which is shared by all worlds.
 */
#include "platform/scenefx/RenderSettings.h"

#include <cassert>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace engine {

RenderEnvironment& RenderSettings::Get() {
  World* world = World::Current();
  assert(world && "RenderSettings needs a live World");
  return world->GetSystem<RenderSettings>().environment;
}

namespace {
struct ShaderGlobals {
  std::vector<std::string> names;
  std::vector<Vec4> values;
};
// Never destroyed: a world torn down during static destruction still writes its globals.
ShaderGlobals& Globals() {
  static ShaderGlobals* g = new ShaderGlobals;
  return *g;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
  auto& g = Globals();
  for (size_t i = 0; i < g.names.size(); ++i)
    if (g.names[i] == name) return int(i);
  // Both lists grow together, so an id indexes either one. Entries are never removed, which keeps
  // an id valid for the life of the process. Even a read by name adds an entry, holding zero.
  g.names.emplace_back(name);
  g.values.emplace_back(0.0f);
  return int(g.names.size() - 1);
}

void Shader::SetGlobalVector(int id, const Vec4& value) {
  auto& g = Globals();
  if (id >= 0 && size_t(id) < g.values.size()) g.values[size_t(id)] = value;
}

Vec4 Shader::GetGlobalVector(int id) {
  auto& g = Globals();
  return id >= 0 && size_t(id) < g.values.size() ? g.values[size_t(id)] : Vec4(0.0f);
}

void Shader::ResetGlobalsForTests() {
  // Clears the values but keeps the names, so ids that callers have stored still match.
  for (auto& v : Globals().values) v = Vec4(0.0f);
}

}  // namespace engine
