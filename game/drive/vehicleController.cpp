/*
 * Builds a separate physics rig for a car and drives it with forces, while the visible car
 * follows. Awaker creates the body, wheel holder and suspension; until the rig exists, the
 * per-frame methods return at once. Update derives contact counts and air time from touch flags
 * set by the wheel components, FixedUpdate uses them to decide on thrust and grip, and LateUpdate
 * copies the resulting pose to the visible objects. A speed boost replaces the throttle input
 * until it has faded.
 */
#include "game/drive/vehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/drive/wheel.h"

using engine::Vec3;

GAPCAR_REFLECT(vehicleController, engine::Behaviour) {
  t.Field("vehicleBody", &vehicleController::vehicleBody);
  t.Field("_wheelsMeshes", &vehicleController::_wheelsMeshes);
  t.Field("tirePhysicsMat", &vehicleController::tirePhysicsMat);
  t.Field("bodyPhysicsMat", &vehicleController::bodyPhysicsMat);
  t.Field("horsepower", &vehicleController::horsepower);
  t.Field("steering", &vehicleController::steering);
  t.Field("tireGrip", &vehicleController::tireGrip);
  t.Field("wheelHangDistance", &vehicleController::wheelHangDistance);
  t.Field("wheelTiltWithBody", &vehicleController::wheelTiltWithBody);
  t.Field("suspensionLengths", &vehicleController::suspensionLengths);
  t.Field("suspensionTension", &vehicleController::suspensionTension);
  t.Field("tireTrailWidth", &vehicleController::tireTrailWidth);
  t.Field("autoCorrectRot", &vehicleController::autoCorrectRot);
  t.Field("brakelights", &vehicleController::brakelights);
  t.Field("headlights", &vehicleController::headlights);
  t.Field("indicatorLEFT", &vehicleController::indicatorLEFT);
  t.Field("indicatorRIGHT", &vehicleController::indicatorRIGHT);
  t.Field("brakelightON", &vehicleController::brakelightON);
  t.Field("brakelightOFF", &vehicleController::brakelightOFF);
  t.Field("headlightsON", &vehicleController::headlightsON);
  t.Field("headlightsOFF", &vehicleController::headlightsOFF);
  t.Field("indicatorON", &vehicleController::indicatorON);
  t.Field("indicatorOFF", &vehicleController::indicatorOFF);
  t.Field("buildOnStart", &vehicleController::buildOnStart);
  t.Field("inputX", &vehicleController::inputX);
  t.Field("inputY", &vehicleController::inputY);
  t.Field("xVel", &vehicleController::xVel);
  t.Field("zVel", &vehicleController::zVel);
  t.Field("tiresOnGround", &vehicleController::tiresOnGround);
  t.Field("airTime", &vehicleController::airTime);
  t.Field("unstableTime", &vehicleController::unstableTime);
  t.Field("headsON", &vehicleController::headsON);
  t.Field("brakesON", &vehicleController::brakesON);
  t.Field("boundSize", &vehicleController::boundSize);
  t.Method("Awaker", &vehicleController::Awaker);
}

namespace {

// Gives null for a missing object, filter or mesh, which getDiameter accepts.
const engine::MeshData* MeshOf(engine::GameObject* go) {
  auto* f = go ? go->GetComponent<engine::MeshFilter>() : nullptr;
  return f ? f->sharedMesh.get() : nullptr;
}

// Triangle wave from 0 up to `length` and back: with length 1, t = 0.5 gives 0.5, t = 1 gives 1
// and t = 1.5 gives 0.5. A negative t would give a negative result, since fmod keeps the sign.
float PingPong(float t, float length) {
  const float m = std::fmod(t, 2 * length);
  return length - std::fabs(m - length);
}

// An unassigned material leaves the renderer with the one it has.
void SetMaterial(const engine::Ref<engine::Renderer>& r, const engine::MaterialPtr& m) {
  if (engine::Renderer* renderer = r.Get(); renderer && m) renderer->SetMaterial(m);
}

}  // namespace

void vehicleController::Start() {
  inputX = inputY = xVel = zVel = 0;
  if (buildOnStart) Awaker();
}

// The suspension body is not part of this test, so LateUpdate checks it separately.
bool vehicleController::HasRig() const { return physicsBody && rbody && wheels; }

// Two equal extents are taken as the round face and give the diameter; with no equal pair the
// largest extent is used. A size of (0.2, 0.6, 0.6) gives 0.6. The comparison is exact. Without a
// mesh the last stored boundSize is returned, which may come from the previous wheel.
float vehicleController::getDiameter(const engine::MeshData* mesh) {
  if (!mesh) return boundSize;
  const Vec3 s = mesh->bounds.size();
  if (s.z == s.x || s.z == s.y)
    boundSize = s.z;
  else if (s.x == s.y)
    boundSize = s.x;
  else
    boundSize = std::max({s.x, s.y, s.z});
  return boundSize;
}

// Each call makes a new set of scene objects and points the references at it without removing an
// earlier set, so call it once per car. The body is not a child of the visible car, so placing the
// car in LateUpdate does not move the physics.
void vehicleController::Awaker() {
  _colliders.clear();
  engine::Scene* scene = gameObject()->scene();
  const std::string& name = gameObject()->name();
  Vec3 centre{};
  int count = 0;
  for (const auto& m : _wheelsMeshes)
    if (m) {
      centre = centre + m->transform()->position();
      ++count;
    }
  // The average of the wheel positions. With no wheel meshes the centre stays at the world origin,
  // and the car is moved there.
  if (count > 0) centre = centre * (1.0f / float(count));
  const engine::Quat rot = transform()->rotation();

  engine::GameObject* body = engine::GameObject::Create(name + " physics", scene);
  body->transform()->SetPositionAndRotation(centre, rot);
  transform()->SetPosition(centre);
  engine::GameObject* holder = engine::GameObject::Create(name + " wheels", scene);
  holder->transform()->SetPositionAndRotation(centre, rot);
  physicsBody = body;
  wheels = holder;

  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  rb->SetMass(100);
  rb->SetAngularDrag(5);
  rbody = rb;

  float lastRadius = 0;
  for (const auto& m : _wheelsMeshes) {
    engine::GameObject* mesh = m.Get();
    if (!mesh) continue;
    engine::Transform* mt = mesh->transform();
    // The first child, where there is one, supplies the mesh and scale in place of the listed
    // object.
    engine::GameObject* first = mt->childCount() > 0 ? mt->GetChild(0)->gameObject() : nullptr;
    const engine::MeshData* wheelMesh = MeshOf(first ? first : mesh);
    // Called for its side effect: boundSize sets the radius below.
    getDiameter(wheelMesh);
    engine::GameObject* col = engine::GameObject::Create("colliders" + std::to_string(_colliders.size()), scene);
    _colliders.push_back(col);
    const float scaleY = (first ? first->transform() : mt)->lossyScale().y;
    Vec3 at = mt->position();
    // Without a child, the object's pivot may lie off the middle of the wheel, so the mesh's
    // bounds centre shifts the collider.
    if (!first)
      if (const engine::MeshData* md = MeshOf(mesh)) at = at + md->bounds.center;
    col->transform()->SetPosition(at);
    col->transform()->SetParent(body->transform(), true);
    auto* cap = col->AddComponent<engine::CapsuleCollider>();
    cap->SetDirection(0);
    // A boundSize of 0.6 at scale 1 gives 0.3. The value left by the last wheel also sizes the
    // body boxes after the loop.
    lastRadius = boundSize * 0.5f * scaleY;
    cap->SetRadius(lastRadius);
    // As wide as the wheel (a sphere when narrower than it is round), so neighbouring wheels stay apart.
    const float width = wheelMesh ? wheelMesh->bounds.size().x * (first ? first->transform() : mt)->lossyScale().x : 0;
    // Radius 0.3 with width 0.2 gives height 0.6, a sphere; width 0.8 gives a capsule 0.8 long.
    cap->SetHeight(std::max(2 * lastRadius, width));
    cap->SetCenter({});
    cap->SetSharedMaterial(tirePhysicsMat);
    auto* w = col->AddComponent<wheel>();
    w->vehicleObj = gameObject();
    w->wheelObj = mesh;
    w->wheelLB = true;
    w->wheelHangDistance = wheelHangDistance;
    w->tireTrailWidth = tireTrailWidth;
    // With a controller set, the wheel keeps the mesh given above as the object it moves, and
    // reports its ground contacts back here.
    w->_controller = this;
    // Comes after the collider has been placed from the mesh's pose; from here on the mesh follows
    // the holder.
    mt->SetParent(holder->transform(), true);
  }

  // A light second body without gravity, tied to the main one by a sprung joint. Its rotation is
  // what tilts the visible body mesh in LateUpdate.
  engine::GameObject* susp = engine::GameObject::Create(name + " suspension", scene);
  susp->transform()->SetPositionAndRotation(centre, rot);
  suspensionBody = susp;
  auto* jb = susp->AddComponent<engine::Rigidbody>();
  jb->SetUseGravity(false);
  jb->SetMass(10);
  jb->SetDrag(1);
  jb->SetAngularDrag(2);
  jb->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  jbody = jb;
  auto* joint = susp->AddComponent<engine::CharacterJoint>();
  joint->connectedBody = rb;
  joint->axis = {1, 0, 0};
  joint->swingAxis = {1, 0, 0};
  joint->enableProjection = true;
  const engine::SoftJointLimitSpring spring{suspensionTension * 400, 0.4f};
  joint->twistLimitSpring = spring;
  joint->swingLimitSpring = spring;
  // The three suspensionLengths feed different limits: x the twist both ways, a tenth of y the
  // first swing, z the second. The defaults give -0.4 to 0.4, 0 and 0.4.
  joint->lowTwistLimit = {-suspensionLengths.x, 1, 0};
  joint->highTwistLimit = {suspensionLengths.x, 1, 0};
  joint->swing1Limit = {suspensionLengths.y * 0.1f, 1, 0};
  joint->swing2Limit = {suspensionLengths.z, 1, 0};

  const float r = lastRadius;
  engine::GameObject* cs = engine::GameObject::Create("colSuspension", scene);
  cs->transform()->SetParent(susp->transform(), false);
  auto* boxS = cs->AddComponent<engine::BoxCollider>();
  // With r = 0.3 the box is 0.7 wide, 0.15 high and 1.6 long, centred 0.3 above the origin. The
  // width stays positive only while r is below 1.
  boxS->SetSize({1 - r, 0.5f * r, 2 * r + 1});
  boxS->SetCenter({0, r, 0});
  boxS->SetSharedMaterial(bodyPhysicsMat);
  colSuspension = boxS;
  // With r = 0.3 the suspension's centre of mass sits at height 0.45 and the main body's at 0.15,
  // which keeps the heavier body's weight low.
  jb->SetCenterOfMass(boxS->center() + Vec3{0, 0.5f * r, 0});
  rb->SetCenterOfMass(boxS->center() - Vec3{0, 0.5f * r, 0});
  // Kept so that Update can restore it after lowering the centre of mass to right the car.
  defaultCOG = rb->centerOfMass();
  engine::GameObject* cb = engine::GameObject::Create("colBody", scene);
  cb->transform()->SetParent(body->transform(), false);
  auto* boxB = cb->AddComponent<engine::BoxCollider>();
  boxB->SetSize({1 - r, 0.5f * r, 1});
  boxB->SetCenter({0, r, 0});
  boxB->SetSharedMaterial(bodyPhysicsMat);
  colBody = boxB;
}

void vehicleController::Update() {
  if (!HasRig()) return;
  const float dt = engine::Time::deltaTime();
  tiresOnGround = int(touchLB) + int(touchLF) + int(touchRB) + int(touchRF);
  FtiresOnGround = int(touchLF) + int(touchRF);
  BtiresOnGround = int(touchLB) + int(touchRB);
  // One touching wheel resets airTime, while unstableTime runs on until all four touch flags are
  // set.
  airTime = tiresOnGround > 0 ? 0 : airTime + dt;
  unstableTime = tiresOnGround == 4 ? 0 : unstableTime + dt;

  engine::Rigidbody* rb = rbody.Get();
  engine::Transform* pb = physicsBody->transform();
  if (autoCorrectRot) {
    // The ray follows the body's own up axis, which points at the ground when the car lies
    // overturned. The rig's two boxes sit above the origin and can account for two hits, so a
    // third is required.
    roofOnGround = engine::Physics::RaycastAll(pb->position(), pb->up(), 5.0f).size() > 2;
    const Vec3 low{0, -5 * transform()->localScale().y, 0};
    // A centre of mass far below the wheels lets gravity roll the car upright; the normal one
    // returns once at least three wheels touch.
    if (tiresOnGround == 0 && roofOnGround) rb->SetCenterOfMass(low);
    if (tiresOnGround > 2) rb->SetCenterOfMass(defaultCOG);
    // A nearly still car gets the low centre after 5 seconds and, after 10, is turned level by
    // force, which also resets its heading. The timer goes back to 6, not 0, so another forced
    // turn can follow about 4 seconds later.
    if (unstableTime > 5 && rb->velocity().Length() < 2) {
      rb->SetCenterOfMass(low);
      if (unstableTime > 10) {
        pb->SetRotation(engine::Quat::Identity());
        unstableTime = 6;
      }
    }
  }
  Lights();
  if (speedboostON) {
    // The boost runs in two stages: full strength until its life is used up, then a fade of 10 per
    // second. At horsepower 220 the strength starts near 4.5, so the fade takes about 0.45 s.
    if (speedboostLife > 0)
      speedboostLife -= dt;
    else if (speedboostStrength > 0)
      speedboostStrength -= 10 * dt;
    else
      speedboostON = false;
  }
}

void vehicleController::Lights() {
  using engine::Input;
  using engine::KeyCode;
  const float dt = engine::Time::deltaTime();
  // GetKeyDown holds for a single frame, so this runs from Update; a fixed step could miss the
  // press or see it twice.
  if (Input::GetKeyDown(KeyCode::L)) {
    headsON = !headsON;
    SetMaterial(headlights, headsON ? headlightsON : headlightsOFF);
  }
  // Shared by both sides. Once lit, an indicator blinks on even if the steering returns, and goes
  // out at a dim moment with inputX within 0.3. That steering test also keeps it from ending on
  // its dim first frame.
  auto indicator = [&](bool& on, float& time, bool wants, bool otherOn, const engine::Ref<engine::Renderer>& r) {
    if (!on && wants && !otherOn) {
      on = true;
      time = 0;
      SetMaterial(r, indicatorON);
    }
    if (!on) return;
    time += dt;
    // Doubling the time makes one full blink per second, brightest at 0.5 s.
    const float brightness = PingPong(2 * time, 1);
    if (indicatorON) indicatorON->emissionColor = engine::Color(brightness, brightness * 0.6f, 0, 1);
    if (brightness <= 0.1f && std::fabs(inputX) <= 0.3f) {
      on = false;
      SetMaterial(r, indicatorOFF);
    }
  };
  indicator(indLeftON, indLtime, inputX < -0.3f, indRightON, indicatorLEFT);
  indicator(indRightON, indRtime, inputX > 0.3f, indLeftON, indicatorRIGHT);
  const bool braking = Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S) || Input::GetAxis("Vertical") < 0;
  if (braking) {
    // Lit while slowing from forward motion and dark while reversing. Between 0 and 0.01 the last
    // state holds, so the lights do not flicker near a standstill.
    if (zVel > 0.01f)
      brakesON = true;
    else if (zVel < 0)
      brakesON = false;
  } else {
    brakesON = false;
  }
  SetMaterial(brakelights, brakesON ? brakelightON : brakelightOFF);
}

void vehicleController::FixedUpdate() {
  if (!HasRig()) return;
  using engine::Input;
  const float dt = engine::Time::fixedDeltaTime();
  engine::Rigidbody* rb = rbody.Get();
  engine::Transform* pb = physicsBody->transform();

  // Smoothstep of the blend weight. With steering 70 and a 0.02 s step, 0.28 becomes about 0.19,
  // so inputX covers some 19% of the gap to the axis in each step.
  float s = std::clamp(steering * 0.2f * dt, 0.0f, 1.0f);
  s = 3 * s * s - 2 * s * s * s;
  inputX = Input::GetAxis("Horizontal") * s + inputX * (1 - s);
  // A boost ignores the vertical axis; the added 1 stands for full throttle.
  inputY = speedboostON ? speedboostStrength + 1 : Input::GetAxis("Vertical");

  // In the body's own axes x is sideways slip and z is forward speed.
  const Vec3 local = pb->InverseTransformDirection(rb->velocity());
  xVel = local.x;
  zVel = local.z;

  // Forward thrust needs a front wheel down or less than 0.6 s in the air; reverse needs a rear
  // wheel down. Full throttle at horsepower 220 and a 0.02 s step gives a force of 1760.
  if ((inputY > 0 && (FtiresOnGround > 0 || airTime < 0.6f)) || (inputY <= 0 && BtiresOnGround > 0))
    rb->AddForce(pb->forward() * (inputY * horsepower * 400 * dt));

  if (tiresOnGround > 0 || airTime < 0.3f) {
    // Grip pushes against the sideways slip in proportion to it, and the next force presses the
    // car down harder the faster it goes.
    rb->AddForce(pb->right() * (-140 * tireGrip * xVel * dt));
    rb->AddForce(pb->up() * (-5000 * std::fabs(zVel) * dt));
  } else if (airTime > 0.3f) {
    // Adds twice the body's weight, so longer jumps come down sooner.
    rb->AddForce(engine::Physics::gravity() * (2 * rb->mass()));
  }

  // The turn is capped by forward speed, so a standing car cannot spin on the spot. At speed 1 the
  // cap is 0.2, while full steering at 70 with a 0.02 s step asks for 1.4.
  const float limit = std::fabs(0.2f * zVel);
  float turn = std::clamp(inputX * dt * steering, -limit, limit);
  Vec3 w = rb->angularVelocity();
  // Clears spin about the vertical so that the heading comes from the Rotate below; pitch and roll
  // spin are kept.
  rb->SetAngularVelocity({w.x, 0, w.z});
  // In reverse the nose swings the other way for the same steering.
  if (zVel < 0) turn = -turn;
  turn *= tiresOnGround == 0 ? 1.5f : 2.0f;
  pb->Rotate({0, turn, 0}, true);
}

void vehicleController::LateUpdate() {
  if (!HasRig()) return;
  engine::Transform* pb = physicsBody->transform();
  // The visible car rides on the physics body; its body mesh tilts with the suspension body.
  transform()->SetPositionAndRotation(pb->position(), pb->rotation());
  if (engine::GameObject* vb = vehicleBody.Get())
    if (suspensionBody) vb->transform()->SetRotation(suspensionBody->transform()->rotation());
  engine::Transform* w = wheels->transform();
  // Reads the rotations set just above, so it must stay after them; otherwise the wheels would
  // trail the car by a frame.
  const engine::Quat r = (wheelTiltWithBody && vehicleBody) ? vehicleBody->transform()->rotation() : transform()->rotation();
  w->SetPositionAndRotation(transform()->position(), r);
}

void vehicleController::hitSpeedBoost(engine::GameObject* fireTrailL, engine::GameObject* fireTrailR) {
  speedboostON = true;
  speedboostLife = 0.5f;
  // Thrust multiplies by horsepower again, so the boost adds the same 1000 for every car.
  // Horsepower must not be zero.
  speedboostStrength = 1000 / horsepower;
  const size_t n = _colliders.size();
  auto wheelAt = [this](size_t i) -> wheel* {
    engine::GameObject* c = _colliders[i].Get();
    return c ? c->GetComponent<wheel>() : nullptr;
  };
  // The last collider gets the left trail and the one before it the right, so the order of
  // _wheelsMeshes decides which wheels burn.
  if (n >= 1)
    if (wheel* w = wheelAt(n - 1)) w->attachFireTrail(fireTrailL);
  if (n >= 2)
    if (wheel* w = wheelAt(n - 2)) w->attachFireTrail(fireTrailR);
}
