// The game's headless play against Bullet alone, in one run, printed as ratios:
//  - level 3 driven by the bot with its proven build (2 platforms, tyres S S S): whole attempts through the game's
//    own components on fixed steps, against a Bullet world built from the same bodies read out of our physics
//    world mid-drive (shapes, poses, masses, damping, the car's tyre rays), stepped the same way;
//    our physics is timed inside that drive too (its steps, Bullet's step within them, the game's ray queries);
//  - `gapcar --headless --seconds T --level 3` in process, with the 2D list recorded and without;
//  - optionally the bot over levels 1-12 (`--bot`) and the whole gapcar process (`--gapcar`), as child processes.
// Pin it to one core (taskset -c N); figures are simulated seconds per wall second, min and median of --reps.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/LevelBot.h"
#include "app/bot/Search.h"
#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw2D.h"
#include "game/core/CarManager.h"
#include "game/drive/wheel.h"
#include "game/flow/LevelStart.h"

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

struct Figures {
  std::vector<double> v;
  void Add(double x) { v.push_back(x); }
  double Min() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
  double Median() const {
    if (v.empty()) return 0;
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s.size() % 2 ? s[s.size() / 2] : 0.5 * (s[s.size() / 2 - 1] + s[s.size() / 2]);
  }
  double Max() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

std::filesystem::path ScratchDir() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::exists("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
  std::random_device rd;
  std::filesystem::path p = base / ("gapcar-level-bench-" + std::to_string(rd()));
  std::filesystem::create_directories(p, ec);
  return p;
}

// ---- Bullet alone, on the bodies of our world

/// A copy of our Bullet world's objects in a plain Bullet world: the same shapes (shared, read only), poses,
/// masses, inertia, velocities, damping, gravity and filters, with Bullet's own defaults for the rest. The car is
/// moved along x each step as the game moves it (a pose set on a dynamic body, its tilt reset to a roll), and casts
/// one downward ray per tyre from the tyres' places on it, against everything (the game's tyre rays look for every
/// layer the car's own colliders are on).
class RawScene {
 public:
  RawScene(btDiscreteDynamicsWorld& ours, const btRigidBody* car, const std::vector<btVector3>& tyreOffsets,
           float dxPerStep)
      : m_dispatcher(&m_config),
        m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_config),
        m_tyres(tyreOffsets),
        m_dx(dxPerStep) {
    m_world.setGravity(ours.getGravity());
    m_world.getSolverInfo().m_solverMode = ours.getSolverInfo().m_solverMode;
    m_world.getSolverInfo().m_restitutionVelocityThreshold = ours.getSolverInfo().m_restitutionVelocityThreshold;
    m_world.setForceUpdateAllAabbs(false);
    btCollisionObjectArray& objects = ours.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* o = objects[i];
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
      const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
      if (const btRigidBody* rb = btRigidBody::upcast(o)) {
        const bool kinematic = rb->isKinematicObject() || rb->getInvMass() == 0;
        btVector3 inertia(0, 0, 0);
        const btVector3& inv = rb->getInvInertiaDiagLocal();
        if (!kinematic)
          for (int k = 0; k < 3; ++k) inertia[k] = inv[k] > 0 ? 1 / inv[k] : 0;
        btRigidBody::btRigidBodyConstructionInfo ci(kinematic ? 0 : 1 / rb->getInvMass(), nullptr,
                                                    const_cast<btCollisionShape*>(rb->getCollisionShape()), inertia);
        auto body = std::make_unique<btRigidBody>(ci);
        body->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        body->setCenterOfMassTransform(rb->getCenterOfMassTransform());
        body->setInterpolationWorldTransform(rb->getCenterOfMassTransform());
        body->setLinearVelocity(rb->getLinearVelocity());
        body->setAngularVelocity(rb->getAngularVelocity());
        body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
        body->setLinearFactor(rb->getLinearFactor());
        body->setAngularFactor(rb->getAngularFactor());
        body->setSleepingThresholds(rb->getLinearSleepingThreshold(), rb->getAngularSleepingThreshold());
        body->setCcdMotionThreshold(rb->getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
        body->setFlags(rb->getFlags());
        m_world.addRigidBody(body.get(), group, mask);
        body->setGravity(rb->getGravity());
        body->forceActivationState(rb->getActivationState());
        if (rb == car) m_car = body.get();
        m_bodies.push_back(std::move(body));
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
        copy->setWorldTransform(o->getWorldTransform());
        copy->setCollisionFlags(o->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        m_world.addCollisionObject(copy.get(), group, mask);
        m_statics.push_back(std::move(copy));
      }
    }
  }
  ~RawScene() {
    for (auto& b : m_bodies) m_world.removeRigidBody(b.get());
    for (auto& o : m_statics) m_world.removeCollisionObject(o.get());
  }
  bool ok() const { return m_car != nullptr; }
  size_t objects() const { return m_bodies.size() + m_statics.size(); }

  /// One step as the game runs it: the tyres' rays, the car's move, the simulation step.
  void Step(float dt) {
    const btTransform& t = m_car->getWorldTransform();
    for (const btVector3& offset : m_tyres) {
      const btVector3 from = t * offset;
      const btVector3 to = from - btVector3(0, 10, 0);
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      m_world.rayTest(from, to, ray);
      if (ray.hasHit()) m_hits += 1;
    }
    btTransform moved = t;
    moved.setOrigin(t.getOrigin() + btVector3(m_dx, 0, 0));
    btScalar yaw, pitch, roll;
    t.getBasis().getEulerZYX(yaw, pitch, roll);
    btQuaternion q;
    q.setEulerZYX(yaw, 0, 0);
    moved.setRotation(q);
    m_car->setWorldTransform(moved);
    m_car->setInterpolationWorldTransform(moved);
    m_car->activate(true);
    m_world.stepSimulation(dt, 0, dt);
  }
  size_t hits() const { return m_hits; }

 private:
  btDefaultCollisionConfiguration m_config;
  btCollisionDispatcher m_dispatcher;
  btDbvtBroadphase m_broadphase;
  btSequentialImpulseConstraintSolver m_solver;
  btDiscreteDynamicsWorld m_world;
  std::vector<std::unique_ptr<btRigidBody>> m_bodies;
  std::vector<std::unique_ptr<btCollisionObject>> m_statics;
  btRigidBody* m_car = nullptr;
  std::vector<btVector3> m_tyres;
  float m_dx = 0;
  size_t m_hits = 0;
};

/// Our globals that Bullet calls for every contact and compound child pair, off while Bullet runs alone.
struct BulletAlone {
  ContactAddedCallback contact = gContactAddedCallback;
  btShapePairCallback child = gCompoundChildShapePairCallback;
  btShapePairCallback childChild = gCompoundCompoundChildShapePairCallback;
  BulletAlone() {
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
  }
  ~BulletAlone() {
    gContactAddedCallback = contact;
    gCompoundChildShapePairCallback = child;
    gCompoundCompoundChildShapePairCallback = childChild;
  }
};

// ---- the bot's level 3

bot::Addition Level3Build() {
  bot::Addition build;
  build.platforms = 2;
  build.tyreButtons = {0, 0, 0};
  build.tyreSizes = {0, 0, 0};
  build.layout = bot::Layout::FirstFree;
  return build;
}

struct DriveRun {
  double simSeconds = 0, wallSeconds = 0;  // the attempt, without the raw steps run inside it
  double rawSimSeconds = 0, rawWallSeconds = 0;
  int steps = 0;
  double raysPerStep = 0, rawRaysPerStep = 0, rawHitsPerStep = 0;
  size_t rawObjects = 0;
  bool won = false, captured = false;
  int carColliders = 0, carCollidersOnMask = 0;  // the car's solid colliders, and those its tyres' rays look for
  // Our physics steps from the copy to the attempt's end: their wall time and Bullet's share of it.
  uint64_t physicsSteps = 0;
  double stepSeconds = 0, querySeconds = 0, bulletSeconds = 0;  // our steps, the game's ray queries, Bullet's step
  engine::PhysicsWorld::Stats at;  // counts when the copy was made
};

/// One winning attempt of level 3 by the bot. One second after the car sets off, its world is copied into a
/// plain Bullet world, which drives `rawSteps` steps from there (timed apart), after which the attempt goes on.
DriveRun DriveLevel3(engine::Engine& engine, bot::LevelBot& player, int rawSteps) {
  DriveRun run;
  double goAt = -1, lastX = 0, lastT = 0, speed = 0;
  uint64_t raysAtGo = 0;
  int stepsAtGo = 0;
  double rawWall = 0;
  auto steps = [&engine] { return int(std::lround(engine.fixedTime() / engine.fixedDeltaTime())); };
  player.SetFrameObserver([&] {
    CarManager* hub = CarManager::Instance();
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (!hub || !world || !hub->GoBool || !hub->MoveBool) return;
    const double t = engine.fixedTime();
    const double x = hub->transform()->position().x;
    if (goAt < 0) {
      goAt = t;
      raysAtGo = world->stats().raycasts;
      stepsAtGo = steps();
    } else if (t > lastT) {
      speed = (x - lastX) / (t - lastT);
    }
    lastX = x;
    lastT = t;
    if (run.captured || t - goAt < 1.0) return;
    run.captured = true;
    run.at = world->stats();
    run.raysPerStep = double(world->stats().raycasts - raysAtGo) / std::max(1, steps() - stepsAtGo);
    engine::Rigidbody* body = hub->Body();
    btDiscreteDynamicsWorld* ours = world->bulletWorld();
    if (!body || !ours) return;
    // The car's Bullet body: the one whose centre of mass sits where the hub's body has it.
    const btRigidBody* car = nullptr;
    const btVector3 com(body->worldCenterOfMass().x, body->worldCenterOfMass().y, body->worldCenterOfMass().z);
    float best = 1e30f;
    for (int i = 0; i < ours->getNumCollisionObjects(); ++i)
      if (const btRigidBody* rb = btRigidBody::upcast(ours->getCollisionObjectArray()[i])) {
        const float d = rb->getCenterOfMassPosition().distance2(com);
        if (d < best) best = d, car = rb;
      }
    if (!car) return;
    std::vector<btVector3> tyres;
    const btTransform inv = car->getWorldTransform().inverse();
    int mask = 0;
    for (wheel* w : hub->gameObject()->GetComponentsInChildren<wheel>()) {
      const engine::Vec3 p = w->transform()->position();
      tyres.push_back(inv * btVector3(p.x, p.y, p.z));
      mask |= w->_LayerMask;
    }
    run.carColliders = int(body->colliders().size());
    for (const engine::Collider* c : body->colliders())
      if ((mask >> c->gameObject()->layer()) & 1) ++run.carCollidersOnMask;
    const float dt = engine.fixedDeltaTime();
    RawScene raw(*ours, car, tyres, float(speed) * dt);
    if (!raw.ok()) return;
    run.rawObjects = raw.objects();
    BulletAlone alone;
    const auto t0 = Clock::now();
    for (int i = 0; i < rawSteps; ++i) raw.Step(dt);
    rawWall = Since(t0);
    run.rawSimSeconds = rawSteps * double(dt);
    run.rawWallSeconds = rawWall;
    run.rawRaysPerStep = double(tyres.size());
    run.rawHitsPerStep = double(raw.hits()) / rawSteps;
  });
  const auto t0 = Clock::now();
  const bot::AttemptResult r = player.Play({Level3Build()});
  run.wallSeconds = Since(t0) - rawWall;
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Current(); world && run.captured) {
    const engine::PhysicsWorld::Stats end = world->stats();
    run.physicsSteps = end.steps - run.at.steps;
    run.stepSeconds = end.stepSeconds - run.at.stepSeconds;
    run.querySeconds = end.querySeconds - run.at.querySeconds;
    run.bulletSeconds = end.bulletSeconds - run.at.bulletSeconds;
  }
  run.simSeconds = r.simSeconds;
  run.steps = r.trajectorySteps;
  run.won = r.kind == bot::AttemptResult::Kind::Won;
  player.SetFrameObserver({});
  return run;
}

// ---- `gapcar --headless --seconds T --level 3`, in process

/// Simulated seconds per wall second of the whole run, and the share of the wall time in physics (steps, queries).
double HeadlessLevel3(const std::filesystem::path& data, double seconds, bool record, double* physicsShare = nullptr) {
  engine::Draw2D::SetRecording(record);
  engine::EngineConfig cfg;
  cfg.assetsDir = GAPCAR_ASSETS_DIR;
  cfg.dataDir = data;
  cfg.headless = true;
  cfg.consoleLog = false;
  engine::Engine engine(std::move(cfg));
  std::string error;
  if (!StartLevelInPlayScene(engine, 3, error)) {
    std::fprintf(stderr, "level 3 did not start: %s\n", error.c_str());
    return 0;
  }
  const double start = engine.unscaledTime();
  engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
  const engine::PhysicsWorld::Stats before = world ? world->stats() : engine::PhysicsWorld::Stats{};
  const auto t0 = Clock::now();
  while (engine.unscaledTime() - start + 1e-9 < seconds && !engine.QuitRequested()) engine.Frame();
  const double wall = Since(t0);
  if (physicsShare && world) {
    const engine::PhysicsWorld::Stats after = world->stats();
    *physicsShare =
        (after.stepSeconds - before.stepSeconds + after.querySeconds - before.querySeconds) / std::max(wall, 1e-9);
  }
  engine::Draw2D::SetRecording(false);
  return (engine.unscaledTime() - start) / wall;
}

// ---- child processes

double TimeCommand(const std::string& command) {
  const auto t0 = Clock::now();
  const int status = std::system(command.c_str());
  const double wall = Since(t0);
  return status == 0 ? wall : -1;
}

/// `gapcar-bot --json 1-12`: simulated seconds per wall second of each level's search.
std::vector<double> BotSpeeds(const std::string& bot, const std::filesystem::path& out) {
  std::vector<double> speeds;
  const std::string cmd = "'" + bot + "' --json --assets '" GAPCAR_ASSETS_DIR "' 1-12 > '" + out.string() + "' 2>/dev/null";
  std::system(cmd.c_str());
  std::FILE* f = std::fopen(out.string().c_str(), "rb");
  if (!f) return speeds;
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array()) return speeds;
  for (const auto& level : j)
    if (level.contains("simulatedSeconds") && level.contains("searchSeconds") && level["searchSeconds"].get<double>() > 0)
      speeds.push_back(level["simulatedSeconds"].get<double>() / level["searchSeconds"].get<double>());
  return speeds;
}

void Print(const char* what, const Figures& f, double anchor) {
  std::printf("%-58s min %7.1f  median %7.1f  max %7.1f   median / raw %.2f\n", what, f.Min(), f.Median(), f.Max(),
              anchor > 0 ? f.Median() / anchor : 0.0);
}

}  // namespace

/// Each level's search by the bot, then its proven build played once more: the search's effort and the
/// trajectory hashes, to compare two builds of the engine (a speed-up must leave them as they were).
int PrintTrajectories(int levels) {
  const std::filesystem::path data = ScratchDir();
  auto makeEngine = [&data] {
    engine::EngineConfig cfg;
    cfg.assetsDir = GAPCAR_ASSETS_DIR;
    cfg.dataDir = data;
    cfg.headless = true;
    cfg.consoleLog = false;
    return std::make_unique<engine::Engine>(std::move(cfg));
  };
  for (int level = 1; level <= levels; ++level) {
    const bot::LevelReport report = bot::SearchLevel(makeEngine, level, {});
    auto engine = makeEngine();
    bot::LevelBot player(*engine, level);
    const bot::AttemptResult careless = player.Play({}, true);
    const bot::AttemptResult won = player.Play(report.build);
    std::printf("Level_%d: %d attempts, %.2f s simulated, %d timelines won%s; careless %016llx (%d steps); "
                "proven %016llx (%d steps)\n",
                level, report.attempts, report.simSeconds, report.timelinesWon,
                report.oneTrajectory ? ", one trajectory" : "", (unsigned long long)careless.trajectory,
                careless.trajectorySteps, (unsigned long long)won.trajectory, won.trajectorySteps);
    std::fflush(stdout);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return 0;
}

int main(int argc, char** argv) {
  int reps = 5, rawSteps = 300;
  int trajectories = 0;
  double seconds = 120;
  std::string botExe, gapcarExe;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--reps") reps = std::max(1, std::atoi(next().c_str()));
    else if (a == "--raw-steps") rawSteps = std::max(1, std::atoi(next().c_str()));
    else if (a == "--seconds") seconds = std::atof(next().c_str());
    else if (a == "--bot") botExe = next();
    else if (a == "--gapcar") gapcarExe = next();
    else if (a == "--trajectories") trajectories = std::max(1, std::atoi(next().c_str()));
    else {
      std::fprintf(stderr,
                   "usage: bench_level [--reps N] [--raw-steps N] [--seconds T] [--bot gapcar-bot] [--gapcar gapcar]\n"
                   "       bench_level --trajectories LEVELS\n");
      return 2;
    }
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::net::SetDefaultReach(engine::net::Reach::Nowhere);
  engine::Draw2D::SetRecording(false);
  if (trajectories) return PrintTrajectories(trajectories);
  const std::filesystem::path data = ScratchDir();

  Figures drive, raw, physics, steps, bullet, headlessDrawn, headlessBare, headlessPhysics, process, bot;
  engine::PhysicsWorld::Stats counts;
  double dt = 0.02;
  double raysPerStep = 0, rawRays = 0, rawHits = 0;
  int carColliders = 0, carOnMask = 0;
  size_t rawObjects = 0;
  int lost = 0;
  {
    engine::EngineConfig cfg;
    cfg.assetsDir = GAPCAR_ASSETS_DIR;
    cfg.dataDir = data;
    cfg.headless = true;
    cfg.consoleLog = false;
    engine::Engine engine(std::move(cfg));
    bot::LevelBot player(engine, 3);
    player.Play({}, true);  // the bot's careless attempt comes first on a level's engine
    for (int r = 0; r < reps; ++r) {
      const DriveRun run = DriveLevel3(engine, player, rawSteps);
      if (!run.won) ++lost;
      if (run.wallSeconds > 0) drive.Add(run.simSeconds / run.wallSeconds);
      if (run.rawWallSeconds > 0) raw.Add(run.rawSimSeconds / run.rawWallSeconds);
      const double sim = run.physicsSteps * double(engine.fixedDeltaTime());
      if (run.stepSeconds > 0) steps.Add(sim / run.stepSeconds);
      if (run.stepSeconds > 0) physics.Add(sim / (run.stepSeconds + run.querySeconds));
      if (run.bulletSeconds > 0) bullet.Add(sim / run.bulletSeconds);
      counts = run.at;
      dt = engine.fixedDeltaTime();
      raysPerStep = run.raysPerStep;
      carColliders = run.carColliders;
      carOnMask = run.carCollidersOnMask;
      rawRays = run.rawRaysPerStep;
      rawHits = run.rawHitsPerStep;
      rawObjects = run.rawObjects;
    }
  }
  for (int r = 0; r < reps; ++r) {
    headlessDrawn.Add(HeadlessLevel3(data, seconds, true));
    double share = 0;
    headlessBare.Add(HeadlessLevel3(data, seconds, false, &share));
    headlessPhysics.Add(share * 100);
  }
  if (!gapcarExe.empty())
    for (int r = 0; r < reps; ++r) {
      const double wall = TimeCommand("'" + gapcarExe + "' --headless --seconds " + std::to_string(seconds) +
                                      " --level 3 --assets '" GAPCAR_ASSETS_DIR "' --data-dir '" + data.string() +
                                      "' > /dev/null 2>&1");
      if (wall > 0) process.Add(seconds / wall);
    }
  if (!botExe.empty()) bot.v = BotSpeeds(botExe, data / "bot.json");
  std::error_code ec;
  std::filesystem::remove_all(data, ec);

  const double anchor = raw.Median();
  std::printf("simulated seconds per wall second; %d repetitions\n", reps);
  std::printf("raw Bullet: %zu objects of level 3 read out of our world 1 s after Go, %d steps, %.1f rays a step "
              "(%.1f hitting; the game cast %.1f a step)\n",
              rawObjects, rawSteps, rawRays, rawHits, raysPerStep);
  std::printf("the car: %d solid colliders, %d of them on the layers its tyres' rays look for\n",
              carColliders, carOnMask);
  std::printf("our world then: %d bodies, %d static colliders, %d triggers, %d trigger pairs, %d contact pairs; "
              "steps of %.3f s\n",
              counts.bodies, counts.staticColliders, counts.triggers, counts.triggerPairs, counts.contactPairs, dt);
  Print("raw Bullet, the same bodies and rays", raw, anchor);
  Print("our physics in the bot's drive (steps and the game's rays)", physics, anchor);
  Print("  our steps alone", steps, anchor);
  Print("  Bullet's own step within them", bullet, anchor);
  if (steps.Median() > 0 && bullet.Median() > 0)
    std::printf("  what our step adds around Bullet's: %.2f x Bullet's step\n", bullet.Median() / steps.Median() - 1);
  Print("bot: level 3 attempts, proven build (2D list off)", drive, anchor);
  if (lost) std::printf("  (%d of the attempts did not win)\n", lost);
  Print("in process: --headless --level 3, 2D list recorded", headlessDrawn, anchor);
  Print("in process: --headless --level 3, 2D list off", headlessBare, anchor);
  std::printf("  physics (steps and rays) %% of that run's wall time: min %.1f  median %.1f\n", headlessPhysics.Min(),
              headlessPhysics.Median());
  if (!process.v.empty()) Print("gapcar --headless --level 3 (whole process)", process, anchor);
  if (!bot.v.empty()) Print("gapcar-bot 1-12, per level (searches)", bot, anchor);
  return 0;
}
