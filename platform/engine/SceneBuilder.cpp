#include "platform/engine/SceneBuilder.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/engine/detail/JsonFieldIO.h"
#include "platform/engine/detail/LoadFault.h"
#include "platform/math/MathUtil.h"

namespace engine {
namespace {

using detail::Json;
using detail::ReadJsonFile;

std::string PathOf(const GameObject& go) {
  std::string p;
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent())
    p = "/" + t->GetGameObject().Name() + p;
  return p;
}

Transform* FindRelative(Transform& from, std::string_view rest) {
  Transform* t = &from;
  while (t && !rest.empty()) {
    const size_t next = rest.find('/');
    const std::string_view part = rest.substr(0, next);
    if (!part.empty() && part != ".") t = t->FindChild(part);
    rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
  }
  return t;
}

// "A -> B -> A": how a name came back into the chain of files being read.
std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
  std::string text;
  for (const std::string& name : chain) text += name + " -> ";
  return text + last;
}

// Keeps a name in a chain for one scope, or until Leave.
class ChainLink {
 public:
  ChainLink() = default;
  ChainLink(std::vector<std::string>& chain, std::string name) { Enter(chain, std::move(name)); }
  ChainLink(const ChainLink&) = delete;
  ChainLink& operator=(const ChainLink&) = delete;
  ~ChainLink() { Leave(); }

  void Enter(std::vector<std::string>& into, std::string name) {
    Leave();
    into.push_back(std::move(name));
    chain = &into;
  }
  void Leave() {
    if (chain) chain->pop_back();
    chain = nullptr;
  }

 private:
  std::vector<std::string>* chain = nullptr;  // null while outside any chain
};

class Builder final : public detail::RefResolver {
 public:
  Builder(World& w, Scene& s, std::string file) : world(w), scene(s) { SetFile(std::move(file)); }

  // The scene part being built; earlier ones stay named for the errors of the field pass.
  void SetFile(std::string name) { files.push_back(std::move(name)); }
  const std::string& File() const { return files.back(); }

  // `parentPath` is the parent's object path, handed down so that building stays linear in
  // the number of objects however deep they nest.
  GameObject* BuildObject(const Json& entry, Transform* parent, GameObject* prefabRoot,
                          std::string_view parentPath) {
    if (!parent && entry.is_object() && entry.contains("extend")) return ExtendObject(entry);
    const Json* obj = &entry;
    std::string parentPathOfPart;       // a top-level object hung under an earlier part's object
    ChainLink inPrefab;  // while objects of the prefab's own file are built
    std::optional<PrefabFile> inPrefabFile;  // errors meanwhile name the prefab's file
    const bool isPrefab = entry.is_object() && entry.contains("prefab");
    MergedPrefab merged;
    if (isPrefab) {
      if (!MergePrefab(entry, merged)) return nullptr;
      inPrefab.Enter(prefabChain, entry["prefab"].get<std::string>());
      inPrefabFile.emplace(*this, entry);
      obj = &merged.keys;
    }
    if (!obj->is_object() || !obj->contains("name") || !(*obj)["name"].is_string()) {
      Fail("every object needs a \"name\"");
      return nullptr;
    }
    static const char* const keys[] = {"name", "active", "layer", "tag", "position", "rotation",
                                       "scale", "components", "children", "prefab", "parent"};
    for (auto it = obj->begin(); it != obj->end(); ++it)
      if (std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; }) ==
          std::end(keys)) {
        Fail("object '" + (*obj)["name"].get<std::string>() + "': unknown key '" + it.key() + "'");
        return nullptr;
      }

    if (obj->contains("parent")) {
      // A scene part may hang its objects under an object an earlier part built.
      if (parent || !(*obj)["parent"].is_string()) {
        Fail("object '" + (*obj)["name"].get<std::string>() + "': \"parent\" is only for top-level objects");
        return nullptr;
      }
      GameObject* p = FindAbsolute((*obj)["parent"].get<std::string>());
      if (!p) {
        Fail("object '" + (*obj)["name"].get<std::string>() + "': no parent at '" +
             (*obj)["parent"].get<std::string>() + "'");
        return nullptr;
      }
      parent = &p->GetTransform();
      parentPathOfPart = PathOf(*p);
      parentPath = parentPathOfPart;
    }
    GameObject& go = world.CreateUnbuilt(scene, (*obj)["name"].get<std::string>(), parent);
    built.push_back(&go);
    if (!prefabRoot && entry.contains("prefab")) prefabRoot = &go;
    const std::string path = std::string(parentPath) + "/" + go.Name();
    const std::string& where = places.emplace_back("object '" + path + "'");

    if (obj->contains("active")) {
      if (!(*obj)["active"].is_boolean()) return Fail(where + ": \"active\" must be true or false"), nullptr;
      go.SetActive((*obj)["active"].get<bool>());
    }
    if (obj->contains("layer")) {
      const Json& l = (*obj)["layer"];
      const int layer = detail::LayerOf(l);
      if (layer < 0) return Fail(where + ": unknown layer " + l.dump()), nullptr;
      go.SetLayer(layer);
    }
    if (obj->contains("tag")) {
      if (!(*obj)["tag"].is_string()) return Fail(where + ": \"tag\" must be a string"), nullptr;
      go.SetTag((*obj)["tag"].get<std::string>());
    }
    Vec3 v;
    Transform& xf = go.GetTransform();
    if (ReadVec3(*obj, "position", v, where)) xf.SetLocalPosition(v);
    if (ReadVec3(*obj, "rotation", v, where)) xf.SetLocalRotation(math::Euler(v));
    if (ReadVec3(*obj, "scale", v, where)) xf.SetLocalScale(v);
    if (!errors.empty()) return nullptr;

    if (isPrefab) {
      for (const Json* c : merged.components)
        if (!AddComponent(*c, go, prefabRoot, where)) return nullptr;
    } else if (!AddComponents(entry, go, prefabRoot, where)) {
      return nullptr;
    }
    // The prefab file's children come first, then the entry's own.
    const Json* ownChildren = entry.contains("children") ? &entry["children"] : nullptr;
    if (ownChildren && !ownChildren->is_array())
      return Fail(where + ": \"children\" must be a list"), nullptr;
    if (merged.children)
      for (const Json& kid : *merged.children)
        if (!BuildObject(kid, &go.GetTransform(), prefabRoot, path)) return nullptr;
    inPrefab.Leave();  // the instance's own children may use it
    inPrefabFile.reset();
    if (ownChildren)
      for (const Json& kid : *ownChildren)
        if (!BuildObject(kid, &go.GetTransform(), prefabRoot, path)) return nullptr;
    return &go;
  }

  // A scene part may add components and children to an object an earlier part of the same scene
  // built ({"extend": "/Player", "components": [...], "children": [...]}), so each subsystem
  // keeps what it puts on a shared object in its own file.
  GameObject* ExtendObject(const Json& entry) {
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "extend" && it.key() != "components" && it.key() != "children")
        return Fail("extend entry: unknown key '" + it.key() + "'"), nullptr;
    if (!entry["extend"].is_string()) return Fail("\"extend\" must be an object path"), nullptr;
    const std::string target = entry["extend"].get<std::string>();
    GameObject* go = FindAbsolute(target);
    // Only objects of this build: a live object would wake its new components halfway through.
    if (!go || std::find(built.begin(), built.end(), go) == built.end())
      return Fail("extend: no object at '" + target + "' built by this scene"), nullptr;
    const std::string path = PathOf(*go);
    const std::string& where = places.emplace_back("object '" + path + "' (extended)");
    if (!AddComponents(entry, *go, nullptr, where)) return nullptr;
    if (entry.contains("children")) {
      const Json& kids = entry["children"];
      if (!kids.is_array()) return Fail(where + ": \"children\" must be a list"), nullptr;
      for (const Json& kid : kids)
        if (!BuildObject(kid, &go->GetTransform(), nullptr, path)) return nullptr;
    }
    return go;
  }

  bool AddComponents(const Json& obj, GameObject& go, GameObject* prefabRoot, const std::string& where) {
    if (!obj.contains("components")) return true;
    if (!CheckComponents(obj, where)) return false;
    for (const Json& c : obj["components"])
      if (!AddComponent(c, go, prefabRoot, where)) return false;
    return true;
  }

  // `c` has passed CheckComponents; it and `where` stay in place until the field pass.
  bool AddComponent(const Json& c, GameObject& go, GameObject* prefabRoot,
                    const std::string& where) {
    const std::string& typeName = c["type"].get_ref<const std::string&>();
    const ComponentType* type = TypeRegistry::Find(typeName);
    if (!type) return Fail(where + ": unknown component type '" + typeName + "'"), false;
    Component* raw = &go.AddComponent(type->create());
    if (c.contains("enabled")) raw->SetEnabled(c["enabled"].get<bool>());
    pending.push_back(Pending{raw, c.contains("fields") ? &c["fields"] : nullptr, &go, prefabRoot,
                              &where, &typeName, &CurrentFile(), prefabStep});
    return true;
  }

  // Fields are read once every object exists, so references may point anywhere in the file.
  bool ReadFields() {
    static const Json emptyFields = Json::object();
    for (const Pending& p : pending) {
      current = &p;
      detail::JsonFieldReader reader(p.fields ? *p.fields : emptyFields, true, this);
      reader.BeginRecord();
      TypeRegistry::VisitFields(*p.component, reader);
      reader.EndRecord();
      if (!reader.Errors().empty()) {
        // Named by the file that holds the entry, or by the asset file a reference led to.
        const std::string& fault = reader.Errors().front();
        const std::string context = *p.where + " component '" + *p.type + "'";
        errors.push_back(WithPrefabChain(detail::HasFaultChain(fault)
                                             ? detail::LocateFault(*p.file + " " + context, fault)
                                             : *p.file + ": " + context + " " + fault,
                                         p.prefabStep));
        return false;
      }
    }
    current = nullptr;
    return true;
  }

  Object* Resolve(const std::string& path, const RefType& type, std::string& error) const override {
    std::string objectPart = path;
    std::string componentType;
    if (const size_t hash = path.find('#'); hash != std::string::npos) {
      objectPart = path.substr(0, hash);
      componentType = path.substr(hash + 1);
    }
    GameObject* go = nullptr;
    if (objectPart.rfind("./", 0) == 0 || objectPart == ".") {
      Transform* t = FindRelative(current->object->GetTransform(), std::string_view(objectPart).substr(1));
      go = t ? &t->GetGameObject() : nullptr;
    } else if (objectPart.rfind("~/", 0) == 0 || objectPart == "~") {
      GameObject* root = current->prefabRoot ? current->prefabRoot : &current->object->GetTransform().Root().GetGameObject();
      Transform* t = FindRelative(root->GetTransform(), std::string_view(objectPart).substr(1));
      go = t ? &t->GetGameObject() : nullptr;
    } else {
      go = FindAbsolute(objectPart);
    }
    if (!go) {
      error = "no object at '" + objectPart + "'";
      return nullptr;
    }
    Object* target = nullptr;
    if (!componentType.empty()) {
      for (const auto& c : go->Components())
        if (componentType == c->TypeName()) {
          target = c.get();
          break;
        }
      if (!target) {
        error = "no component '" + componentType + "' on '" + objectPart + "'";
        return nullptr;
      }
    } else {
      target = type.fromObject(*go);
      if (!target) {
        error = "'" + objectPart + "' has no component of the referenced type";
        return nullptr;
      }
    }
    if (!type.accepts(target)) {
      error = "'" + path + "' is not of the referenced type";
      return nullptr;
    }
    return target;
  }

  void Fail(const std::string& message) {
    errors.push_back(WithPrefabChain(CurrentFile() + ": " + message, prefabStep));
  }

  // A prefab file being built: its path, the step that led to it ("<file> object 'Pup_03'"),
  // and the prefab that step was taken in (null: a scene part's, or the one being instantiated).
  struct PrefabStep {
    std::string file;
    std::string step;
    const PrefabStep* outer;
  };
  // Keeps a prefab's file current for one scope.
  class PrefabFile {
   public:
    PrefabFile(Builder& b, const Json& entry) : b(b) {
      const std::string name = entry["prefab"].get<std::string>();
      std::string path = Assets::DataRoot() + "/prefabs/" + name + ".json";
      std::string step = b.CurrentFile() + " object '" + entry.value("name", name) + "'";
      b.prefabStep =
          &b.prefabSteps.emplace_back(PrefabStep{std::move(path), std::move(step), b.prefabStep});
    }
    PrefabFile(const PrefabFile&) = delete;
    PrefabFile& operator=(const PrefabFile&) = delete;
    ~PrefabFile() { b.prefabStep = b.prefabStep->outer; }

   private:
    Builder& b;
  };

  const std::string& CurrentFile() const { return prefabStep ? prefabStep->file : File(); }
  // The prefabs on the way to the fault, outermost first, as its chain. A prefab instantiated on
  // its own is the builder's file already and needs no step.
  std::string WithPrefabChain(std::string message, const PrefabStep* innermost) const {
    for (const PrefabStep* s = innermost; s; s = s->outer)
      if (s->outer || s->file != File()) message = detail::NestFault(s->step, message);
    return message;
  }

  World& world;
  Scene& scene;
  std::vector<GameObject*> built;
  std::vector<std::string> errors;

 private:
  // What the field pass needs of a component, and what names it in an error; the texts stay in
  // the builder and the data trees, so that a component costs no copies of them.
  struct Pending {
    Component* component;
    const Json* fields;
    GameObject* object;
    GameObject* prefabRoot;
    const std::string* where;      // "object '/Family/Pup_03'"
    const std::string* type;       // as the data names it
    const std::string* file;       // the scene part or prefab that holds the entry
    const PrefabStep* prefabStep;  // how the build got there, innermost first
  };
  // A prefab instance being built: the prefab's own keys with the entry's over them (all but
  // "components" and "children"), its components (the prefab's read in place; a merged copy for
  // each the entry overrides, then the entry's own) and the prefab file's children.
  struct MergedPrefab {
    Json keys = Json::object();
    std::vector<const Json*> components;
    const Json* children = nullptr;
  };

  GameObject* FindAbsolute(std::string_view path) const {
    // This file's objects first, then the scenes already loaded.
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    const size_t slash = p.find('/');
    const std::string_view rootName = p.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : p.substr(slash + 1);
    for (Transform* root : scene.Roots())
      if (root->GetGameObject().Name() == rootName)
        if (Transform* t = FindRelative(*root, rest)) return &t->GetGameObject();
    return world.FindObjectByPath(path);
  }

  bool ReadVec3(const Json& obj, const char* key, Vec3& out, const std::string& where) {
    if (!obj.contains(key)) return false;
    const Json& a = obj[key];
    if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number()) {
      Fail(where + ": \"" + key + "\" must be three numbers");
      return false;
    }
    for (int i = 0; i < 3; ++i)
      if (!detail::NumberToFloat(a[i], out[i])) {
        Fail(where + ": \"" + key + "\" number out of range: " + a[i].dump());
        return false;
      }
    return true;
  }

  // Checks the shape of an object's "components" before anything reads them, so a malformed
  // entry is a load error naming its component rather than a JSON type error.
  bool CheckComponents(const Json& obj, const std::string& where) {
    if (!obj.contains("components")) return true;
    const Json& comps = obj["components"];
    if (!comps.is_array()) return Fail(where + ": \"components\" must be a list"), false;
    for (size_t i = 0; i < comps.size(); ++i) {
      const Json& c = comps[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return Fail(where + ": every component needs a \"type\" (component " +
                    std::to_string(i + 1) + " has none)"),
               false;
      // Named only when it is at fault: every object of every load passes through here.
      const auto component = [&] {
        return where + ": component '" + c["type"].get<std::string>() + "'";
      };
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
          return Fail(component() + ": unknown key '" + it.key() + "'"), false;
      if (c.contains("enabled") && !c["enabled"].is_boolean())
        return Fail(component() + ": \"enabled\" must be true or false"), false;
      if (c.contains("fields") && !c["fields"].is_object())
        return Fail(component() + ": \"fields\" must be an object"), false;
    }
    return true;
  }

  // The prefab file's tree with the instance's entry over it. Only what the entry overrides is
  // copied; the rest is read in place from the file's tree.
  bool MergePrefab(const Json& entry, MergedPrefab& out) {
    if (!entry["prefab"].is_string()) return Fail("\"prefab\" must be a name"), false;
    const std::string name = entry["prefab"].get<std::string>();
    if (!Assets::IsSafeName(name)) return Fail("prefab name '" + name + "' is not a plain name"), false;
    if (std::find(prefabChain.begin(), prefabChain.end(), name) != prefabChain.end())
      return Fail("prefab '" + name + "' contains itself: " + ChainText(prefabChain, name)), false;
    std::string error;
    const std::string prefabFile = Assets::DataRoot() + "/prefabs/" + name + ".json";
    const Json* doc = PrefabDocument(prefabFile, error);
    if (!doc) return Fail(error), false;
    if (!doc->is_object()) return Fail("prefab '" + name + "' must be an object"), false;
    const std::string instance = entry.contains("name") && entry["name"].is_string()
                                     ? entry["name"].get<std::string>()
                                     : name;
    if (!CheckComponents(*doc, prefabFile + ": prefab '" + name + "'") ||
        !CheckComponents(entry, "object '" + instance + "'"))
      return false;
    if (doc->contains("children") && !(*doc)["children"].is_array())
      return Fail(prefabFile + ": prefab '" + name + "': \"children\" must be a list"), false;
    out.children = doc->contains("children") ? &(*doc)["children"] : nullptr;
    if (doc->contains("components"))
      for (const Json& c : (*doc)["components"]) out.components.push_back(&c);
    for (auto it = doc->begin(); it != doc->end(); ++it)
      if (it.key() != "children" && it.key() != "components") out.keys[it.key()] = *it;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      if (key == "prefab" || key == "children") continue;
      if (key == "components") {
        // Same type: the instance's fields replace the prefab's, key by key. Each prefab
        // component takes at most one override; the rest are components of their own.
        const size_t prefabCount = out.components.size();
        std::vector<bool> used(prefabCount, false);
        for (const Json& oc : *it) {
          size_t i = 0;
          while (i < prefabCount && (used[i] || (*out.components[i])["type"] != oc["type"])) ++i;
          if (i == prefabCount) {
            out.components.push_back(&oc);
            continue;
          }
          used[i] = true;
          // Kept for the whole build: the field pass reads the merged fields later.
          Json& bc = mergedComponents.emplace_back(*out.components[i]);
          out.components[i] = &bc;
          for (auto f = oc.begin(); f != oc.end(); ++f) {
            if (f.key() == "fields" && bc.contains("fields")) {
              for (auto ff = f->begin(); ff != f->end(); ++ff) bc["fields"][ff.key()] = *ff;
            } else {
              bc[f.key()] = *f;
            }
          }
        }
      } else {
        out.keys[key] = *it;
      }
    }
    return true;
  }

  // Each prefab file is read once per build, however many instances it has: instances only read
  // its tree, which stays until the build ends (the field pass reads from it). The next build
  // reads the file again, so a file edited between two loads is seen.
  const Json* PrefabDocument(const std::string& path, std::string& error) {
    if (auto found = prefabDocuments.find(path); found != prefabDocuments.end())
      return &found->second;
    Json doc;
    if (!ReadJsonFile(path, doc, error)) return nullptr;
    return &prefabDocuments.emplace(path, std::move(doc)).first->second;
  }

  std::vector<Pending> pending;
  std::unordered_map<std::string, const Json> prefabDocuments;  // by path
  std::vector<std::string> prefabChain;  // the prefabs being built, outermost first
  // Every prefab step, scene part and object of the build, kept to name the field pass's errors.
  std::deque<PrefabStep> prefabSteps;
  const PrefabStep* prefabStep = nullptr;  // the innermost prefab being built
  std::deque<std::string> files;
  std::deque<std::string> places;
  std::deque<Json> mergedComponents;
  const Pending* current = nullptr;
};

}  // namespace

namespace {
// A scene file may pull in parts: "include" names other scene files, "includeFolder" takes every
// .json in a folder under data/scenes in name order. Parts come after the file's own objects, so
// a part can hang objects under what came before ("parent": "/HUD").
bool CollectParts(Json&& read, const std::string& file, std::vector<std::string>& chain,
                  std::deque<Json>& parts, std::deque<std::string>& files, std::string& error) {
  // Moved, not copied: a part is only read from here on, and a deque keeps it in place while
  // later parts are added.
  parts.push_back(std::move(read));
  files.push_back(file);
  const Json& doc = parts.back();
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = file + ": a scene needs an \"objects\" list";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "name" && it.key() != "include" && it.key() != "includeFolder") {
      error = file + ": unknown key '" + it.key() + "'";
      return false;
    }
  if (parts.size() > 256) {
    error = file + ": too many scene parts (an include loop?)";
    return false;
  }
  std::vector<std::string> names;
  if (doc.contains("include")) {
    if (!doc["include"].is_array()) return error = file + ": \"include\" must be a list", false;
    for (const Json& n : doc["include"]) {
      if (!n.is_string() || !Assets::IsSafeName(n.get<std::string>()))
        return error = file + ": include " + n.dump() + " is not a plain scene name", false;
      names.push_back(n.get<std::string>());
    }
  }
  if (doc.contains("includeFolder")) {
    const Json& f = doc["includeFolder"];
    if (!f.is_string() || !Assets::IsSafeName(f.get<std::string>()))
      return error = file + ": \"includeFolder\" must be a plain folder name", false;
    const std::filesystem::path dir = std::filesystem::path(Assets::DataRoot()) / "scenes" / f.get<std::string>();
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().extension() == ".json")
        found.push_back(f.get<std::string>() + "/" + e.path().stem().string());
    if (ec) return error = file + ": cannot read scene folder " + dir.string(), false;
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
  }
  for (const std::string& n : names) {
    if (std::find(chain.begin(), chain.end(), n) != chain.end())
      return error = file + ": scene '" + n + "' includes itself: " + ChainText(chain, n), false;
    const std::string partFile = Assets::DataRoot() + "/scenes/" + n + ".json";
    Json part;
    if (!ReadJsonFile(partFile, part, error)) return false;
    const ChainLink inPart(chain, n);
    if (!CollectParts(std::move(part), partFile, chain, parts, files, error)) return false;
  }
  return true;
}
}  // namespace

bool SceneBuilder::BuildScene(World& world, Scene& scene, const std::string& name,
                              std::vector<GameObject*>& built, std::string& error) {
  const std::string file = Assets::DataRoot() + "/scenes/" + name + ".json";
  if (!Assets::IsSafeName(name)) {
    error = "scene name '" + name + "' is not a plain name";
    return false;
  }
  Json doc;
  if (!ReadJsonFile(file, doc, error)) return false;
  Builder b(world, scene, file);
  std::deque<Json> parts;  // kept alive: fields are read from them after every part is built
  std::deque<std::string> partFiles;
  std::vector<std::string> chain{name};
  if (!CollectParts(std::move(doc), file, chain, parts, partFiles, error)) return false;
  for (size_t i = 0; i < parts.size() && b.errors.empty(); ++i) {
    b.SetFile(partFiles[i]);
    for (const Json& obj : parts[i]["objects"])
      if (!b.BuildObject(obj, nullptr, nullptr, "")) break;
  }
  if (b.errors.empty()) b.ReadFields();
  built = b.built;
  if (!b.errors.empty()) {
    error = b.errors.front();
    Discard(world, built);
    return false;
  }
  return true;
}

GameObject* SceneBuilder::BuildPrefab(World& world, Scene& scene, const std::string& name,
                                      Transform* parent, std::vector<GameObject*>& built,
                                      std::string& error) {
  Builder b(world, scene, Assets::DataRoot() + "/prefabs/" + name + ".json");
  Json entry = Json::object();
  entry["prefab"] = name;
  const std::string parentPath = parent ? PathOf(parent->GetGameObject()) : std::string();
  GameObject* root = b.BuildObject(entry, parent, nullptr, parentPath);
  if (root && b.errors.empty()) b.ReadFields();
  built = b.built;
  if (!b.errors.empty()) {
    error = b.errors.front();
    Discard(world, built);
    return nullptr;
  }
  return root;
}

void SceneBuilder::Discard(World& world, std::vector<GameObject*>& built) {
  world.DiscardUnbuilt(built);
  built.clear();
}

}  // namespace engine
