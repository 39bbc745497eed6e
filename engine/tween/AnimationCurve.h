/*
 * Holds a keyed curve, evaluates it and converts it to and from JSON. Evaluate counts on keys
 * sorted by time, and the codec's Read enforces that for content; keys filled in by code are not
 * checked. Write produces the object form of the key list, which Read accepts back.
 */
#pragma once
/// A designer's curve: keys of (time, value) with in and out slopes, evaluated by cubic Hermite segments and
/// held flat before the first key and after the last. In content, a list of keys:
///   [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1}]  or  [[0, 0], [1, 1]]
/// Keys must be in rising time; the tangents default to 0.
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

// Tangents are slopes, in value per unit of time, not offsets of a handle.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

struct AnimationCurve {
  std::vector<CurveKey> keys;

  /// 0 for a curve without keys.
  float Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The checks above leave t strictly between the first and last key, so this scan stops at the
    // last key at the latest.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    // The slopes are multiplied by span because s runs from 0 to 1 whatever the length of the
    // segment. For keys (0, 0, out 2) and (1, 1, in 0) at t = 0.5, the terms are 0 + 0.125 * 2 +
    // 0.5 * 1 + 0 = 0.75.
    const float s = (t - a.time) / span, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * span * b.inTangent;
  }
};

template <>
struct FieldCodec<AnimationCurve> {
  static std::string Name() { return "AnimationCurve"; }
  static bool Read(AnimationCurve& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a curve as a list of keys, got " + j.dump());
      return false;
    }
    // Cleared before the keys are checked, so a failed read leaves the keys that came before the
    // bad one.
    v.keys.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      const nlohmann::json& k = j[i];
      // Members left out of a key object stay 0, the time included.
      CurveKey key;
      const std::string where = "key " + std::to_string(i) + ": ";
      if (k.is_array()) {
        if (k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
          ctx.Error(where + "expected [time, value], got " + k.dump());
          return false;
        }
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
      } else if (k.is_object()) {
        for (auto& [name, x] : k.items()) {
          float* f = name == "time"         ? &key.time
                     : name == "value"      ? &key.value
                     : name == "inTangent"  ? &key.inTangent
                     : name == "outTangent" ? &key.outTangent
                                            : nullptr;
          // An unknown name is an error, so a misspelt tangent cannot pass as a slope of 0.
          if (!f) {
            ctx.Error(where + "unknown member \"" + name + "\"");
            return false;
          }
          if (!x.is_number()) {
            ctx.Error(where + name + ": expected a number, got " + x.dump());
            return false;
          }
          *f = x.get<float>();
        }
      } else {
        ctx.Error(where + "expected a key object or [time, value], got " + k.dump());
        return false;
      }
      // Equal times fail too: [[0, 0], [0, 1]] is refused at key 1.
      if (!v.keys.empty() && key.time <= v.keys.back().time) {
        ctx.Error(where + "its time is not after the key before");
        return false;
      }
      v.keys.push_back(key);
    }
    return true;
  }
  static nlohmann::json Write(const AnimationCurve& v) {
    auto a = nlohmann::json::array();
    for (const CurveKey& k : v.keys)
      a.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    return a;
  }
};

}  // namespace engine
