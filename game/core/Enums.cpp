/*
 * Moves tyreTypes2 and BuiltTyre between memory and JSON objects. Each Read passes its member
 * names and a decoding callback to ReadRecord, which does the checking; each Write emits the same
 * keys, with enumerations as integers.
 */
#include "game/core/Enums.h"

namespace {
// Reads the named members of a record; unknown names are content errors.
template <class F>
bool ReadRecord(const nlohmann::json& j, engine::FieldReadContext& ctx, const char* type,
                std::initializer_list<const char*> names, F&& field) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected a ") + type + " object, got " + j.dump());
    return false;
  }
  bool ok = true;
  // A member missing from the object is no error and leaves the field at its earlier value. An
  // unknown name fails the read, but the loop goes on so that one pass reports them all.
  for (auto& [k, v] : j.items()) {
    bool known = false;
    for (const char* n : names) known = known || k == n;
    if (!known) {
      ctx.Error(std::string("unknown member \"") + k + "\" of " + type);
      ok = false;
      continue;
    }
    // The callback stands before ok so that it still runs after an earlier failure.
    ok = field(k, v) && ok;
  }
  return ok;
}
}  // namespace

bool engine::FieldCodec<tyreTypes2>::Read(tyreTypes2& v, const nlohmann::json& j, FieldReadContext& ctx) {
  return ReadRecord(j, ctx, "tyreTypes2", {"TyreEnumSize", "TyreEnumDesign", "counter"}, [&](const std::string& k, const nlohmann::json& x) {
    if (k == "TyreEnumSize") return FieldCodec<tyreEnumSize>::Read(v.TyreEnumSize, x, ctx);
    if (k == "TyreEnumDesign") return FieldCodec<tyreEnumDesign>::Read(v.TyreEnumDesign, x, ctx);
    // Only "counter" gets this far; a name added to the list without its own branch would be read
    // into counter too.
    return FieldCodec<int32_t>::Read(v.counter, x, ctx);
  });
}
nlohmann::json engine::FieldCodec<tyreTypes2>::Write(const tyreTypes2& v) {
  return {{"TyreEnumSize", int(v.TyreEnumSize)}, {"TyreEnumDesign", int(v.TyreEnumDesign)}, {"counter", v.counter}};
}
bool engine::FieldCodec<BuiltTyre>::Read(BuiltTyre& v, const nlohmann::json& j, FieldReadContext& ctx) {
  return ReadRecord(j, ctx, "BuiltTyre", {"_Size", "_Position"}, [&](const std::string& k, const nlohmann::json& x) {
    if (k == "_Size") return FieldCodec<tyreEnumSize>::Read(v._Size, x, ctx);
    return FieldCodec<int32_t>::Read(v._Position, x, ctx);
  });
}
nlohmann::json engine::FieldCodec<BuiltTyre>::Write(const BuiltTyre& v) {
  return {{"_Size", int(v._Size)}, {"_Position", v._Position}};
}
