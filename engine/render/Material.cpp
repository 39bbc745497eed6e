/*
 * Builds materials from JSON files, inline JSON objects or built-in presets, and writes them back
 * as JSON. Find looks in a shared cache, then for a file under the assets folder, then among the
 * built-ins, so a file replaces a built-in of the same name. FromJson starts from the defaults of
 * Material, overwrites what the object names, and gathers problems in a list instead of stopping
 * at the first; Find rejects a file with any problem. Cached materials are shared pointers, so a
 * change through one holder is seen by the others.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Collects codec errors of one material key as "/key: problem".
class KeyContext final : public FieldReadContext {
 public:
  // Keeps a reference to the caller's list, so the context must not outlive it.
  KeyContext(std::vector<std::string>& out, std::string key) : m_out(out), m_key(std::move(key)) {}
  void Error(const std::string& problem) override { m_out.push_back("/" + m_key + ": " + problem); }
  // The callback is dropped without being called; the error is the only result.
  void ResolveLater(const nlohmann::json&, std::function<void(GameObject*)>) override {
    Error("materials cannot refer to objects");
  }
  bool CheckPrefab(const std::string&) override {
    Error("materials cannot refer to prefabs");
    return false;
  }

 private:
  std::vector<std::string>& m_out;
  std::string m_key;
};

// A missing key counts as success and leaves out at its default. A value that is not a string, or
// matches no name, also leaves out untouched and adds a problem listing the accepted names.
// Matching is case-sensitive, so "opaque" is refused where "Opaque" is read.
template <class E>
bool ReadEnum(const nlohmann::json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names, E& out,
              std::vector<std::string>& problems) {
  if (!j.contains(key)) return true;
  const auto& v = j[key];
  if (v.is_string())
    for (auto& [n, e] : names)
      if (v.get<std::string>() == n) { out = e; return true; }
  std::string list;
  for (auto& [n, e] : names) list += std::string(list.empty() ? "" : ", ") + n;
  problems.push_back(std::string("/") + key + ": expected one of " + list + ", got " + v.dump());
  return false;
}

// Guards the map in Cache(). Find takes it for the lookup and again for the store, and does not
// hold it while reading a file.
std::mutex g_mutex;
std::map<std::string, MaterialPtr>& Cache() {
  static std::map<std::string, MaterialPtr> c;
  return c;
}

// Makes a new object at each call; sharing comes from Find, which caches the result. An unknown
// name gives nullptr, which Find reports.
MaterialPtr Builtin(const std::string& name) {
  auto m = std::make_shared<Material>();
  m->name = name;
  if (name == "Default") return m;
  if (name == "Unlit") { m->shader = ShaderKind::Unlit; return m; }
  if (name == "Particle") {
    m->shader = ShaderKind::Particle;
    m->renderMode = BlendMode::Transparent;
    m->mainTexture = TextureLibrary::Find("SoftDot");
    return m;
  }
  if (name == "Water") {
    m->shader = ShaderKind::Water;
    m->color = Color::Hex(0x3fa9e8);
    m->mainTexture = TextureLibrary::Find("Water");
    m->mainTextureScale = {0.25f, 0.25f};
    m->smoothness = 0.8f;
    return m;
  }
  return nullptr;
}

}  // namespace

void Material::SetColor(std::string_view p, Color c) {
  if (p == "_Color" || p == "_BaseColor") color = c;
  else if (p == "_EmissionColor") emissionColor = c;
  else spdlog::warn("material \"{}\": no colour property \"{}\"", name, p);
}

// An unknown name gives black, which is also the default emission colour, so the result alone does
// not show that the lookup failed.
Color Material::GetColor(std::string_view p) const {
  if (p == "_Color" || p == "_BaseColor") return color;
  if (p == "_EmissionColor") return emissionColor;
  spdlog::warn("material \"{}\": no colour property \"{}\"", name, p);
  return Color::Black();
}

void Material::SetFloat(std::string_view p, float v) {
  if (p == "_Glossiness" || p == "_Smoothness") smoothness = v;
  else if (p == "_Cutoff") alphaCutoff = v;
  else spdlog::warn("material \"{}\": no float property \"{}\"", name, p);
}

MaterialPtr MaterialLibrary::FromJson(const nlohmann::json& j, const std::string& name, std::vector<std::string>& problems) {
  if (!j.is_object()) {
    problems.push_back(": expected a material object, got " + j.dump());
    return nullptr;
  }
  static const char* known[] = {"shader", "color", "texture", "tiling", "offset", "emission",
                                "renderMode", "smoothness", "alphaCutoff", "doubleSided"};
  // An unknown key is reported but reading goes on, so one pass can show several mistakes.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) problems.push_back("/" + it.key() + ": unknown material key");
  }
  auto m = std::make_shared<Material>();
  m->name = name;
  ReadEnum(j, "shader",
           {{"Standard", ShaderKind::Standard}, {"Unlit", ShaderKind::Unlit}, {"Water", ShaderKind::Water},
            {"Particle", ShaderKind::Particle}},
           m->shader, problems);
  ReadEnum(j, "renderMode",
           {{"Opaque", BlendMode::Opaque}, {"Cutout", BlendMode::Cutout}, {"Transparent", BlendMode::Transparent},
            {"Additive", BlendMode::Additive}},
           m->renderMode, problems);
  // Picks the codec from the member's own type, so m->color goes through FieldCodec<Color>. A
  // missing key leaves the default from Material in place.
  auto field = [&](const char* key, auto& value) {
    if (!j.contains(key)) return;
    KeyContext ctx(problems, key);
    FieldCodec<std::decay_t<decltype(value)>>::Read(value, j[key], ctx);
  };
  field("color", m->color);
  field("texture", m->mainTexture);
  field("tiling", m->mainTextureScale);
  field("offset", m->mainTextureOffset);
  field("emission", m->emissionColor);
  field("smoothness", m->smoothness);
  field("alphaCutoff", m->alphaCutoff);
  field("doubleSided", m->doubleSided);
  // The test is on the key, so the soft dot stands in only when the object says nothing of a
  // texture.
  if (m->shader == ShaderKind::Particle && !j.contains("texture")) m->mainTexture = TextureLibrary::Find("SoftDot");
  return m;
}

nlohmann::json MaterialLibrary::ToJson(const Material& m) {
  // Both tables are indexed by the enum's integer value, so they must keep the order of ShaderKind
  // and BlendMode. A new enumerator needs an entry here and in FromJson.
  static const char* shaders[] = {"Standard", "Unlit", "Water", "Particle"};
  static const char* modes[] = {"Opaque", "Cutout", "Transparent", "Additive"};
  nlohmann::json j;
  j["shader"] = shaders[int(m.shader)];
  j["color"] = FieldCodec<Color>::Write(m.color);
  if (m.mainTexture) j["texture"] = m.mainTexture->name;
  j["tiling"] = FieldCodec<Vec2>::Write(m.mainTextureScale);
  j["offset"] = FieldCodec<Vec2>::Write(m.mainTextureOffset);
  j["emission"] = FieldCodec<Color>::Write(m.emissionColor);
  j["renderMode"] = modes[int(m.renderMode)];
  j["smoothness"] = m.smoothness;
  j["alphaCutoff"] = m.alphaCutoff;
  j["doubleSided"] = m.doubleSided;
  return j;
}

MaterialPtr MaterialLibrary::Default() {
  // Looked up once; the static pointer keeps that first result, even nullptr, for the rest of the
  // run.
  static MaterialPtr d = Find("Default");
  return d;
}

MaterialPtr MaterialLibrary::Find(const std::string& name) {
  {
    std::lock_guard lock(g_mutex);
    if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  }
  MaterialPtr m;
  std::filesystem::path assets = Engine::Current() ? Engine::Current()->assetsDir() : std::filesystem::path("assets");
  std::filesystem::path file = assets / "materials" / (name + ".json");
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file);
    // With exceptions turned off, bad syntax gives a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
      spdlog::error("{}: not valid JSON", file.string());
      return nullptr;
    }
    std::vector<std::string> problems;
    m = FromJson(j, name, problems);
    if (!problems.empty()) {
      for (auto& p : problems) spdlog::error("{}:{}", file.string(), p);
      return nullptr;
    }
  } else {
    m = Builtin(name);
    if (!m) {
      spdlog::error("material \"{}\": no file {} and no built-in material of that name", name, file.string());
      return nullptr;
    }
  }
  std::lock_guard lock(g_mutex);
  // Failures have returned by now, so a bad name is not cached: the next call tries it again and
  // logs again.
  Cache()[name] = m;
  return m;
}

}  // namespace engine
