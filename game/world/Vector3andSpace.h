#pragma once
// A 3-vector with the space it is meant in (the object's own axes or the world's), as designers set rates of
// movers. AutoMoveAndRotate2 carries its own record of the same shape; both read from content alike:
//   {"value": [0, 90, 0], "space": "Self"}
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

struct Vector3andSpace {
  engine::Vec3 value{};
  engine::Space space = engine::Space::Self;
};

namespace vector3andspace_detail {

template <class R>
bool Read(R& v, const nlohmann::json& j, engine::FieldReadContext& ctx, const char* type) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected a ") + type + " object {\"value\": [x, y, z], \"space\": \"Self\"}, got " + j.dump());
    return false;
  }
  bool ok = true;
  for (auto& [k, x] : j.items()) {
    if (k == "value") ok = engine::FieldCodec<engine::Vec3>::Read(v.value, x, ctx) && ok;
    else if (k == "space") ok = engine::FieldCodec<engine::Space>::Read(v.space, x, ctx) && ok;
    else {
      ctx.Error("unknown member \"" + k + "\" of " + type);
      ok = false;
    }
  }
  return ok;
}

template <class R>
nlohmann::json Write(const R& v) {
  return {{"value", engine::FieldCodec<engine::Vec3>::Write(v.value)},
          {"space", engine::FieldCodec<engine::Space>::Write(v.space)}};
}

}  // namespace vector3andspace_detail

template <>
struct engine::FieldCodec<Vector3andSpace> {
  static std::string Name() { return "Vector3andSpace"; }
  static bool Read(Vector3andSpace& v, const nlohmann::json& j, FieldReadContext& ctx) {
    return vector3andspace_detail::Read(v, j, ctx, "Vector3andSpace");
  }
  static nlohmann::json Write(const Vector3andSpace& v) { return vector3andspace_detail::Write(v); }
};
