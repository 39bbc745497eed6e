/*
 * Holds the parts shared by all joint kinds: registration with the physics world, change detection
 * for the joint frame, and the JSON codecs of the setting types. A joint registers on enable and
 * leaves on disable or destruction, while the world keeps its constraint and bodies. Since
 * settings are public fields without setters, edits are found by comparing snapshots. The codecs
 * share one strict reader that reports each bad entry and carries on with the rest.
 */
#include "engine/physics/Joint.h"

#include <initializer_list>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

Joint::~Joint() {
  // Unregistering comes first, while the constraint that the world may still hold exists.
  if (m_world) m_world->impl().UnregisterJoint(this);
  delete m_constraint;
  delete m_feedback;
}

void Joint::Awake() {
  // A joint needs a body on its own object.
  if (!GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
}

void Joint::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->impl().RegisterJoint(this);
}

void Joint::OnDisable() {
  // Uses the world it was registered with, which need not be the current one.
  if (m_world) m_world->impl().UnregisterJoint(this);
}

Vec3 Joint::SecondaryAxis() const {
  Vec3 a = axis.Normalized();
  // The second axis must not be nearly parallel to the main one, or no frame could be built from
  // them. Up serves until the axis comes within about 26 degrees of vertical: (1, 0, 0) gets Up,
  // (0, 1, 0) gets Forward.
  return std::fabs(a.y) < 0.9f ? Vec3::Up() : Vec3::Forward();
}

Joint::Snapshot Joint::TakeSnapshot() const {
  Snapshot s;
  s.connected = connectedBody.GetHandle();
  s.anchor = anchor;
  s.axis = axis;
  s.secondary = SecondaryAxis();
  s.autoConfigure = autoConfigureConnectedAnchor;
  // An automatic anchor ignores the field, so it is blanked here; otherwise editing an unused
  // value would look like a change and re-make the joint.
  s.connectedAnchor = autoConfigureConnectedAnchor ? Vec3{} : connectedAnchor;
  return s;
}

namespace {

// Reads the listed number fields of a value object; unknown keys and wrong types are content errors.
bool ReadFloats(const nlohmann::json& j, FieldReadContext& ctx, std::initializer_list<std::pair<const char*, float*>> fields,
                const char* what) {
  // Nothing is written when the value is not an object.
  if (!j.is_object()) {
    ctx.Error(std::string("expected ") + what + " as an object, got " + j.dump());
    return false;
  }
  // Errors do not stop the loop, and good fields are stored even when the result is false: {"min":
  // 5, "max": "x"} sets min, reports max and leaves it as it was. Absent keys also keep their
  // current value.
  bool ok = true;
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (auto& f : fields)
      if (key == f.first) {
        known = true;
        if (!value.is_number()) {
          ctx.Error(std::string(what) + " field \"" + key + "\": expected a number, got " + value.dump());
          ok = false;
        } else {
          *f.second = value.get<float>();
        }
      }
    // freeSpin is a boolean, which this number reader cannot store; it is let through for the
    // motor codec to read itself.
    if (!known && key != "freeSpin") {
      ctx.Error(std::string(what) + " has no field \"" + key + "\"");
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool FieldCodec<JointLimits>::Read(JointLimits& v, const nlohmann::json& j, FieldReadContext& ctx) {
  return ReadFloats(j, ctx,
                    {{"min", &v.min}, {"max", &v.max}, {"bounciness", &v.bounciness},
                     {"bounceMinVelocity", &v.bounceMinVelocity}, {"contactDistance", &v.contactDistance}},
                    "joint limits");
}
nlohmann::json FieldCodec<JointLimits>::Write(const JointLimits& v) {
  // The writers put out every field, defaults included, under the same keys the readers accept.
  return {{"min", v.min}, {"max", v.max}, {"bounciness", v.bounciness}, {"bounceMinVelocity", v.bounceMinVelocity},
          {"contactDistance", v.contactDistance}};
}

bool FieldCodec<JointSpring>::Read(JointSpring& v, const nlohmann::json& j, FieldReadContext& ctx) {
  return ReadFloats(j, ctx, {{"spring", &v.spring}, {"damper", &v.damper}, {"targetPosition", &v.targetPosition}},
                    "joint spring");
}
nlohmann::json FieldCodec<JointSpring>::Write(const JointSpring& v) {
  return {{"spring", v.spring}, {"damper", v.damper}, {"targetPosition", v.targetPosition}};
}

bool FieldCodec<JointMotor>::Read(JointMotor& v, const nlohmann::json& j, FieldReadContext& ctx) {
  bool ok = ReadFloats(j, ctx, {{"targetVelocity", &v.targetVelocity}, {"force", &v.force}}, "joint motor");
  // The object check is repeated because ReadFloats reports a wrong type but does not end this
  // method.
  if (j.is_object() && j.contains("freeSpin")) {
    if (!j["freeSpin"].is_boolean()) {
      ctx.Error("joint motor field \"freeSpin\": expected true or false, got " + j["freeSpin"].dump());
      return false;
    }
    v.freeSpin = j["freeSpin"].get<bool>();
  }
  // A valid freeSpin does not hide an earlier number error.
  return ok;
}
nlohmann::json FieldCodec<JointMotor>::Write(const JointMotor& v) {
  return {{"targetVelocity", v.targetVelocity}, {"force", v.force}, {"freeSpin", v.freeSpin}};
}

bool FieldCodec<SoftJointLimit>::Read(SoftJointLimit& v, const nlohmann::json& j, FieldReadContext& ctx) {
  return ReadFloats(j, ctx, {{"limit", &v.limit}, {"bounciness", &v.bounciness}, {"contactDistance", &v.contactDistance}},
                    "soft joint limit");
}
nlohmann::json FieldCodec<SoftJointLimit>::Write(const SoftJointLimit& v) {
  return {{"limit", v.limit}, {"bounciness", v.bounciness}, {"contactDistance", v.contactDistance}};
}

bool FieldCodec<SoftJointLimitSpring>::Read(SoftJointLimitSpring& v, const nlohmann::json& j, FieldReadContext& ctx) {
  return ReadFloats(j, ctx, {{"spring", &v.spring}, {"damper", &v.damper}}, "soft joint limit spring");
}
nlohmann::json FieldCodec<SoftJointLimitSpring>::Write(const SoftJointLimitSpring& v) {
  return {{"spring", v.spring}, {"damper", v.damper}};
}

GAPCAR_REFLECT(engine::Joint, engine::Component) {
  // Plain fields suffice here, without setters, because changes are picked up by comparison.
  t.Field("connectedBody", &Joint::connectedBody);
  t.Field("anchor", &Joint::anchor);
  t.Field("axis", &Joint::axis);
  t.Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor);
  t.Field("connectedAnchor", &Joint::connectedAnchor);
  t.Field("breakForce", &Joint::breakForce);
  t.Field("breakTorque", &Joint::breakTorque);
  t.Field("enableCollision", &Joint::enableCollision);
  t.Field("massScale", &Joint::massScale);
  t.Field("connectedMassScale", &Joint::connectedMassScale);
}

}  // namespace engine
