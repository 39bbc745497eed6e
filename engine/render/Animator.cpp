/*
 * Reads and writes animator states and transitions as JSON, and plays them on a transform and its
 * children. Step drives playback: it captures rest poses the first time, takes at most one
 * transition, advances time and evaluates the current state's tracks into offsets per target.
 * Apply then blends from the previous pose and writes the result to the transforms, relative to
 * rest. Play, triggers and bools only change state that the next Step picks up. m_targetPaths and
 * m_targets are parallel, so an index into one must stay valid for the other.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {

// The result says whether the key was present, not whether it parsed; a parse failure only clears
// `ok`. An absent key leaves `out` as it was, so defaults survive.
template <class T>
bool ReadKey(const nlohmann::json& j, const char* key, T& out, FieldReadContext& ctx, bool& ok) {
  if (!j.contains(key)) return false;
  // Read stands left of && so that it still runs after an earlier failure and later errors get
  // reported too.
  ok = FieldCodec<T>::Read(out, j[key], ctx) && ok;
  return true;
}

// Expects an object, which callers check first. It goes on after an unknown key, so one pass
// reports them all.
bool CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> known, const char* what, FieldReadContext& ctx) {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (const char* k : known) found = found || it.key() == k;
    if (!found) {
      ctx.Error(std::string("unknown ") + what + " key \"" + it.key() + "\"");
      ok = false;
    }
  }
  return ok;
}

// Each key is a Vec4 holding time in x and the value in y, z, w.
bool ReadTrack(AnimationTrack& tr, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an animation track object, got " + j.dump());
    return false;
  }
  bool ok = CheckKeys(j, {"path", "property", "smooth", "keys"}, "track", ctx);
  ReadKey(j, "path", tr.path, ctx, ok);
  ReadKey(j, "smooth", tr.smooth, ctx, ok);
  if (j.contains("property")) {
    const auto& p = j["property"];
    if (p == "position") tr.property = AnimationTrack::Property::Position;
    else if (p == "rotation") tr.property = AnimationTrack::Property::Rotation;
    else if (p == "scale") tr.property = AnimationTrack::Property::Scale;
    else { ctx.Error("track property must be \"position\", \"rotation\" or \"scale\", got " + p.dump()); ok = false; }
  }
  if (!ReadKey(j, "keys", tr.keys, ctx, ok) || tr.keys.empty()) {
    ctx.Error("a track needs \"keys\": [[time, x, y, z], ...]");
    return false;
  }
  // Equal times are allowed and make a jump: with keys at 0, 1, 1, 2, Evaluate gives the first
  // key's value at exactly 1 and starts from the second just after.
  for (size_t i = 1; i < tr.keys.size(); ++i)
    if (tr.keys[i].x < tr.keys[i - 1].x) {
      ctx.Error("track keys must be in time order (key " + std::to_string(i) + ")");
      ok = false;
    }
  return ok;
}

}  // namespace

bool FieldCodec<AnimatorState>::Read(AnimatorState& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an animator state object, got " + j.dump());
    return false;
  }
  bool ok = CheckKeys(j, {"name", "length", "loop", "next", "tracks"}, "state", ctx);
  if (!ReadKey(j, "name", v.name, ctx, ok) || v.name.empty()) {
    ctx.Error("an animator state needs a \"name\"");
    ok = false;
  }
  ReadKey(j, "length", v.length, ctx, ok);
  ReadKey(j, "loop", v.loop, ctx, ok);
  ReadKey(j, "next", v.next, ctx, ok);
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) {
      ctx.Error("\"tracks\" must be a list");
      return false;
    }
    v.tracks.clear();
    for (const auto& t : j["tracks"]) {
      AnimationTrack tr;
      // A track that fails is still appended; the caller learns of it through the result.
      ok = ReadTrack(tr, t, ctx) && ok;
      v.tracks.push_back(std::move(tr));
    }
  }
  // Checked on the final value, so a missing "length" is judged by its default. Step uses length
  // as the divisor of fmod, where zero would give NaN.
  if (v.length <= 0) {
    ctx.Error("state \"" + v.name + "\": length must be positive");
    ok = false;
  }
  return ok;
}

nlohmann::json FieldCodec<AnimatorState>::Write(const AnimatorState& v) {
  // Indexed by the numeric value of Property, so the order must match that enum.
  static const char* props[] = {"position", "rotation", "scale"};
  auto tracks = nlohmann::json::array();
  for (auto& t : v.tracks)
    tracks.push_back({{"path", t.path}, {"property", props[int(t.property)]}, {"smooth", t.smooth},
                      {"keys", FieldCodec<std::vector<Vec4>>::Write(t.keys)}});
  return {{"name", v.name}, {"length", v.length}, {"loop", v.loop}, {"next", v.next}, {"tracks", tracks}};
}

bool FieldCodec<AnimatorTransition>::Read(AnimatorTransition& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an animator transition object, got " + j.dump());
    return false;
  }
  bool ok = CheckKeys(j, {"from", "to", "trigger", "bool", "value"}, "transition", ctx);
  ReadKey(j, "from", v.from, ctx, ok);
  if (!ReadKey(j, "to", v.to, ctx, ok) || v.to.empty()) {
    ctx.Error("a transition needs \"to\"");
    ok = false;
  }
  ReadKey(j, "trigger", v.trigger, ctx, ok);
  ReadKey(j, "bool", v.boolName, ctx, ok);
  ReadKey(j, "value", v.boolValue, ctx, ok);
  // The two sides are equal when both names are empty or both are set, which are the two cases to
  // reject.
  if (v.trigger.empty() == v.boolName.empty()) {
    ctx.Error("a transition needs exactly one of \"trigger\" and \"bool\"");
    ok = false;
  }
  return ok;
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& v) {
  nlohmann::json j = {{"from", v.from}, {"to", v.to}};
  if (!v.trigger.empty()) j["trigger"] = v.trigger;
  else { j["bool"] = v.boolName; j["value"] = v.boolValue; }
  return j;
}

GAPCAR_REFLECT(engine::Animator, engine::Behaviour) {
  t.Field("states", &Animator::states);
  t.Field("transitions", &Animator::transitions);
  t.Field("defaultState", &Animator::defaultState);
  t.Field("speed", &Animator::speed);
  t.Field("transitionDuration", &Animator::transitionDuration);
  t.Method("Play", &Animator::Play);
  t.Method("SetTrigger", &Animator::SetTrigger);
  t.Method("ResetTrigger", &Animator::ResetTrigger);
}

// Times outside the keys hold the first or last value; no keys gives the neutral offset, one for
// scale and zero otherwise. For keys of value 0 at time 1 and 10 at time 3, t = 1.5 gives u =
// 0.25, so 2.5 linearly, or about 1.56 when smooth.
Vec3 AnimationTrack::Evaluate(float t) const {
  if (keys.empty()) return property == Property::Scale ? Vec3::One() : Vec3{};
  auto v = [](const Vec4& k) { return Vec3{k.y, k.z, k.w}; };
  if (t <= keys.front().x) return v(keys.front());
  if (t >= keys.back().x) return v(keys.back());
  size_t i = 1;
  while (i < keys.size() && keys[i].x < t) ++i;
  const Vec4 &a = keys[i - 1], &b = keys[i];
  float u = b.x > a.x ? (t - a.x) / (b.x - a.x) : 1.0f;
  if (smooth) u = u * u * (3 - 2 * u);
  return Lerp(v(a), v(b), u);
}

void Animator::OnEnable() {
  if (auto* w = RenderWorld::Get()) w->animators.Add(this);
}
// Only the registration is dropped; the state, its time and the captured rest poses stay for a
// later Step.
void Animator::OnDisable() {
  if (auto* w = RenderWorld::Get()) w->animators.Remove(this);
}

// With duplicate names the first state wins.
int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return m_state >= 0 && m_state < int(states.size()) ? states[size_t(m_state)].name : none;
}

// Null also when the path is known but its transform could not be found or is gone.
Animator::Target* Animator::TargetFor(const std::string& path) {
  for (size_t i = 0; i < m_targetPaths.size(); ++i)
    if (m_targetPaths[i] == path) return m_targets[i].t.Get() ? &m_targets[i] : nullptr;
  return nullptr;
}

// Entering the current state again restarts it.
void Animator::Enter(int state) {
  // Blend from the pose shown now, even when a blend is still under way.
  for (auto& t : m_targets) {
    t.fromPos = Lerp(t.fromPos, t.pos, m_blend);
    t.fromEuler = Lerp(t.fromEuler, t.euler, m_blend);
    t.fromScale = Lerp(t.fromScale, t.scale, m_blend);
  }
  m_state = state;
  m_time = 0;
  // Before the first Step there is no pose to blend from, so the first state shows at full weight
  // at once.
  m_blend = transitionDuration > 0 && m_ready ? 0.0f : 1.0f;
}

void Animator::Play(std::string name) {
  int s = FindState(name);
  if (s < 0) {
    spdlog::warn("{}: Animator has no state \"{}\"", gameObject() ? gameObject()->Path() : "?", name);
    return;
  }
  Enter(s);
}

// A trigger is pending or not, never counted: setting it twice before a transition takes it fires
// once. It waits until taken or reset.
void Animator::SetTrigger(std::string name) {
  if (std::find(m_triggers.begin(), m_triggers.end(), name) == m_triggers.end()) m_triggers.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string name) { std::erase(m_triggers, name); }

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [n, v] : m_bools)
    if (n == name) { v = value; return; }
  m_bools.emplace_back(std::string(name), value);
}

// A bool that was never set reads as false, so a transition with value false can fire on it.
bool Animator::GetBool(std::string_view name) const {
  for (auto& [n, v] : m_bools)
    if (n == name) return v;
  return false;
}

void Animator::Step(float dt) {
  if (!m_ready) {
    // Rest poses are read on the first step, after content and Awake have placed everything.
    for (auto& s : states)
      for (auto& tr : s.tracks) {
        // Tracks sharing a path share one target, across states too. A path that names no child
        // still gets an entry, so it is warned about once.
        if (std::find(m_targetPaths.begin(), m_targetPaths.end(), tr.path) != m_targetPaths.end()) continue;
        Transform* t = tr.path.empty() ? transform() : transform()->Find(tr.path);
        if (!t) spdlog::warn("{}: Animator track path \"{}\" names no child", gameObject()->Path(), tr.path);
        Target tg;
        tg.t = t;
        if (t) {
          tg.restPos = t->localPosition();
          tg.restRot = t->localRotation();
          tg.restScale = t->localScale();
        }
        tg.scale = tg.fromScale = Vec3::One();
        m_targetPaths.push_back(tr.path);
        m_targets.push_back(tg);
      }
    // A Play made before the first Step has already set m_state and wins over the default.
    if (m_state < 0 && !defaultState.empty()) {
      int s = FindState(defaultState);
      if (s < 0) spdlog::warn("{}: Animator default state \"{}\" does not exist", gameObject()->Path(), defaultState);
      else Enter(s);
    }
    m_ready = true;
  }

  // List order is priority: the first transition that applies ends the search. A trigger is used
  // up only by the transition that takes it.
  for (const auto& tr : transitions) {
    bool fromOk = tr.from.empty() || tr.from == "Any" || tr.from == currentStateName();
    if (!fromOk) continue;
    int to = FindState(tr.to);
    if (to < 0) continue;
    if (!tr.trigger.empty()) {
      auto it = std::find(m_triggers.begin(), m_triggers.end(), tr.trigger);
      if (it == m_triggers.end()) continue;
      m_triggers.erase(it);
      Enter(to);
      break;
    }
    // Without the m_state test, a bool that keeps its value would restart the state on every Step.
    if (GetBool(tr.boolName) == tr.boolValue && m_state != to) {
      Enter(to);
      break;
    }
  }

  if (m_state < 0) return;
  m_time += dt * speed;
  const AnimatorState* st = &states[size_t(m_state)];
  if (!st->loop && m_time >= st->length && !st->next.empty()) {
    int n = FindState(st->next);
    if (n >= 0) {
      // The overshoot carries over: at time 1.25 in a state of length 1, the next one starts at
      // 0.25. Only one such hop is made per Step.
      float over = m_time - st->length;
      Enter(n);
      m_time = over;
      st = &states[size_t(m_state)];
    }
  }
  // With length 2, time 4.5 plays at 0.5 when looping and holds at 2 otherwise.
  float t = st->loop ? std::fmod(m_time, st->length) : std::min(m_time, st->length);
  // Targets the current state has no track for go back to neutral, and so blend to their rest
  // pose.
  for (auto& tg : m_targets) {
    tg.pos = tg.euler = Vec3{};
    tg.scale = Vec3::One();
  }
  for (const auto& tr : st->tracks) {
    Target* tg = TargetFor(tr.path);
    if (!tg) continue;
    Vec3 v = tr.Evaluate(t);
    if (tr.property == AnimationTrack::Property::Position) tg->pos = v;
    else if (tr.property == AnimationTrack::Property::Rotation) tg->euler = v;
    else tg->scale = v;
  }
  m_blend = transitionDuration > 0 ? std::min(1.0f, m_blend + dt * speed / transitionDuration) : 1.0f;
  Apply();
}

// Position offsets are added to rest, rotations applied after the rest rotation, scales
// multiplied. All three are written for every live target, even if only one is animated, so other
// changes to them are overwritten. Euler angles blend per component: 350 to 10 passes through 180.
void Animator::Apply() {
  for (auto& tg : m_targets) {
    Transform* t = tg.t.Get();
    if (!t) continue;
    Vec3 p = Lerp(tg.fromPos, tg.pos, m_blend);
    Vec3 e = Lerp(tg.fromEuler, tg.euler, m_blend);
    Vec3 s = Lerp(tg.fromScale, tg.scale, m_blend);
    t->SetLocalPosition(tg.restPos + p);
    t->SetLocalRotation(tg.restRot * Quat::Euler(e));
    t->SetLocalScale(Scale(tg.restScale, s));
  }
  if (m_blend >= 1)
    for (auto& tg : m_targets) {
      tg.fromPos = tg.pos;
      tg.fromEuler = tg.euler;
      tg.fromScale = tg.scale;
    }
}

}  // namespace engine
