/*
 * Turns field values into JSON and back. The codecs check the JSON's shape first, report a
 * mismatch through the context and return false, otherwise they convert and store. Scalars,
 * strings and vectors leave the field as it was on failure. References and lists go through
 * type-erased helpers: the caller passes a void pointer and small functions that know the real
 * type. A reference is only queued while reading, and its target is assigned when the context runs
 * the resolver.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Object.h"

namespace engine {
namespace detail {

// Fills out one element at a time, so a bad element leaves the earlier ones already written. The
// vector codecs therefore read into a local array and copy it only on success. The length must
// match exactly: [1, 2, 3] is refused for a 2-vector.
bool ReadFloatArray(const nlohmann::json& j, float* out, size_t n, FieldReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.Error(std::string("expected ") + what + " as an array of " + std::to_string(n) + " numbers, got " + engine::JsonExcerpt(j));
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      ctx.Error(std::string("expected ") + what + " as an array of numbers, got " + engine::JsonExcerpt(j));
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

// Goes by how the number is stored, so 3 passes but 3.0 is an error.
bool ReadSigned(long long& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_number_integer()) { ctx.Error("expected an integer, got " + engine::JsonExcerpt(j)); return false; }
  v = j.get<long long>();
  return true;
}

bool ReadUnsigned(unsigned long long& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_number_integer()) { ctx.Error("expected an integer, got " + engine::JsonExcerpt(j)); return false; }
  v = j.get<unsigned long long>();
  return true;
}

nlohmann::json WriteSigned(long long v) { return v; }
nlohmann::json WriteUnsigned(unsigned long long v) { return v; }

// Integers are accepted too, so content may write 2 for 2.0.
template <class T>
static bool ReadNumberAs(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_number()) { ctx.Error("expected a number, got " + engine::JsonExcerpt(j)); return false; }
  v = j.get<T>();
  return true;
}
bool ReadNumber(float& v, const nlohmann::json& j, FieldReadContext& ctx) { return ReadNumberAs(v, j, ctx); }
bool ReadNumber(double& v, const nlohmann::json& j, FieldReadContext& ctx) { return ReadNumberAs(v, j, ctx); }
bool ReadNumber(long double& v, const nlohmann::json& j, FieldReadContext& ctx) { return ReadNumberAs(v, j, ctx); }
nlohmann::json WriteNumber(double v) { return v; }
nlohmann::json WriteNumber(long double v) { return v; }

bool ReadEnumValue(int& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_number_integer()) { ctx.Error("expected an enumeration value (integer), got " + engine::JsonExcerpt(j)); return false; }
  v = j.get<int>();
  return true;
}

// The pointer leads into j itself, so it is good only while j lives and is unchanged.
const std::string* StringOf(const nlohmann::json& j) { return j.get_ptr<const std::string*>(); }

// Reports nothing and leaves v alone on failure, so the caller can try another form or word its
// own error.
bool IntegerOf(const nlohmann::json& j, int& v) {
  if (!j.is_number_integer()) return false;
  v = j.get<int>();
  return true;
}

// The value is appended directly, so problem must end with its own space.
void EnumProblem(FieldReadContext& ctx, const char* problem, const nlohmann::json& j, const std::string* choices) {
  std::string s = problem + j.dump();
  if (choices) s += "; expected one of " + *choices;
  ctx.Error(s);
}

nlohmann::json WriteName(const char* name) { return name; }

// True means the JSON has the right form, not that the target was found. Both out and ctx are
// captured for the later call, so they must stay at the same address until references resolve.
// Null leaves out untouched; Ref's codec clears it beforehand.
bool ReadRef(const nlohmann::json& j, FieldReadContext& ctx, void* out, bool (*assign)(void* out, GameObject* go)) {
  if (j.is_null()) return true;
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
    ctx.Error("expected a reference {\"ref\": \"path\"} or null, got " + engine::JsonExcerpt(j));
    return false;
  }
  ctx.ResolveLater(j, [out, assign, &ctx](GameObject* go) {
    // The dangling path was already reported, so a second error here would only repeat it.
    if (!go) return;
    if (!assign(out, go)) ctx.Error("the referenced object has no component of the field's type");
  });
  return true;
}

nlohmann::json WriteRef(const Object* target) {
  if (!target) return nullptr;
  // The handle lets a copy of a live object find the exact target; content files only use the path.
  Handle h = target->GetHandle();
  // The outer braces become an object because each entry is a pair starting with a string; the two
  // handle numbers become an array.
  return {{"ref", ObjectPathForRef(target)}, {"handle", {h.index, h.generation}}};
}

bool ReadList(const nlohmann::json& j, FieldReadContext& ctx, void* list, void (*resize)(void* list, size_t n),
              bool (*item)(void* list, size_t i, const nlohmann::json& e, FieldReadContext& ctx)) {
  if (!j.is_array()) { ctx.Error("expected a list, got " + JsonKind(j)); return false; }
  resize(list, j.size());
  bool ok = true;
  // The item call stands before ok so that it runs even after a failure: in an integer list, [1,
  // "a", 2, "b"] reports both strings in one load.
  for (size_t i = 0; i < j.size(); ++i) ok = item(list, i, j[i], ctx) && ok;
  return ok;
}

nlohmann::json WriteList(size_t n, const void* list, nlohmann::json (*item)(const void* list, size_t i)) {
  // Starts as an explicit array, so an empty list is written as [] and not null, which ReadList
  // would refuse.
  auto a = nlohmann::json::array();
  for (size_t i = 0; i < n; ++i) a.push_back(item(list, i));
  return a;
}

}  // namespace detail

bool FieldCodec<bool>::Read(bool& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_boolean()) { ctx.Error("expected true or false, got " + engine::JsonExcerpt(j)); return false; }
  v = j.get<bool>();
  return true;
}
nlohmann::json FieldCodec<bool>::Write(bool v) { return v; }

bool FieldCodec<std::string>::Read(std::string& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_string()) { ctx.Error("expected a string, got " + engine::JsonExcerpt(j)); return false; }
  v = j.get<std::string>();
  return true;
}
nlohmann::json FieldCodec<std::string>::Write(const std::string& v) { return v; }

bool FieldCodec<Vec2>::Read(Vec2& v, const nlohmann::json& j, FieldReadContext& ctx) {
  float f[2];
  if (!detail::ReadFloats(j, f, ctx, "a 2-vector")) return false;
  v = {f[0], f[1]};
  return true;
}
nlohmann::json FieldCodec<Vec2>::Write(Vec2 v) { return {v.x, v.y}; }

bool FieldCodec<Vec3>::Read(Vec3& v, const nlohmann::json& j, FieldReadContext& ctx) {
  float f[3];
  if (!detail::ReadFloats(j, f, ctx, "a 3-vector")) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
nlohmann::json FieldCodec<Vec3>::Write(Vec3 v) { return {v.x, v.y, v.z}; }

bool FieldCodec<Vec4>::Read(Vec4& v, const nlohmann::json& j, FieldReadContext& ctx) {
  float f[4];
  if (!detail::ReadFloats(j, f, ctx, "a 4-vector")) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}
nlohmann::json FieldCodec<Vec4>::Write(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

bool FieldCodec<Quat>::Read(Quat& v, const nlohmann::json& j, FieldReadContext& ctx) {
  float f[3];
  if (!detail::ReadFloats(j, f, ctx, "Euler angles")) return false;
  v = Quat::Euler(f[0], f[1], f[2]);
  return true;
}
// The quaternion does not keep the angles as typed, so the ones written may differ from the
// content while meaning the same rotation.
nlohmann::json FieldCodec<Quat>::Write(Quat q) {
  Vec3 e = q.EulerAngles();
  return {e.x, e.y, e.z};
}

nlohmann::json FieldCodec<Color>::Write(Color c) { return {c.r, c.g, c.b, c.a}; }

// Null clears the reference without a lookup. A name is stored before it is checked, so an unknown
// one stays in v although Read returns false.
bool FieldCodec<PrefabRef>::Read(PrefabRef& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (j.is_null()) { v = {}; return true; }
  if (!j.is_string()) { ctx.Error("expected a prefab name, got " + engine::JsonExcerpt(j)); return false; }
  v.name = j.get<std::string>();
  return ctx.CheckPrefab(v.name);
}
// An empty name becomes null, which Read turns back into an empty reference.
nlohmann::json FieldCodec<PrefabRef>::Write(const PrefabRef& v) {
  return v.name.empty() ? nlohmann::json() : nlohmann::json(v.name);
}

}  // namespace engine
