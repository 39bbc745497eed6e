/*
 * Converts a _Tweens entry to and from a JSON object, handing the members to the codecs of their
 * own types. Read walks the members present in the JSON, so absent ones are left untouched in the
 * target. Write puts out all the members that Read accepts, so a new member has to be added to
 * both.
 */
#include "game/world/HurdleTweens.h"

#include <string_view>

bool engine::FieldCodec<_Tweens>::Read(_Tweens& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected a _Tweens object, got " + j.dump());
    return false;
  }
  bool ok = true;
  for (auto& [k, x] : j.items()) {
    const std::string_view key = k;
    // The Read call stands before "&& ok" on purpose: with the operands swapped, one failure would
    // short-circuit the later reads, and their errors would go unreported. Members read before or
    // after a failure still land in v, so a false result can leave it partly filled.
    if (key == "_TweenType") ok = FieldCodec<::_TweenType>::Read(v._TweenType, x, ctx) && ok;
    else if (key == "_value") ok = FieldCodec<Vec3>::Read(v._value, x, ctx) && ok;
    else if (key == "_duration") ok = FieldCodec<float>::Read(v._duration, x, ctx) && ok;
    else if (key == "delayFirstTime") ok = FieldCodec<float>::Read(v.delayFirstTime, x, ctx) && ok;
    else if (key == "delay1") ok = FieldCodec<float>::Read(v.delay1, x, ctx) && ok;
    else if (key == "delay2") ok = FieldCodec<float>::Read(v.delay2, x, ctx) && ok;
    else if (key == "_EaseType") ok = FieldCodec<Ease>::Read(v._EaseType, x, ctx) && ok;
    else if (key == "_LoopType") ok = FieldCodec<LoopType>::Read(v._LoopType, x, ctx) && ok;
    else if (key == "LoopCount") ok = FieldCodec<int32_t>::Read(v.LoopCount, x, ctx) && ok;
    else if (key == "OnComplete") ok = FieldCodec<ContentEvent>::Read(v.OnComplete, x, ctx) && ok;
    else {
      // An unknown name fails the read, so a misspelled member does not silently keep its default.
      ctx.Error("unknown member \"" + k + "\" of _Tweens");
      ok = false;
    }
  }
  return ok;
}

nlohmann::json engine::FieldCodec<_Tweens>::Write(const _Tweens& v) {
  return {{"_TweenType", FieldCodec<::_TweenType>::Write(v._TweenType)},
          {"_value", FieldCodec<Vec3>::Write(v._value)},
          {"_duration", v._duration},
          {"delayFirstTime", v.delayFirstTime},
          {"delay1", v.delay1},
          {"delay2", v.delay2},
          {"_EaseType", FieldCodec<Ease>::Write(v._EaseType)},
          {"_LoopType", FieldCodec<LoopType>::Write(v._LoopType)},
          {"LoopCount", v.LoopCount},
          {"OnComplete", FieldCodec<ContentEvent>::Write(v.OnComplete)}};
}
