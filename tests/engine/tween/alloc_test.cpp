// The steady state of the tween update allocates nothing: every allocation in this program is counted, per
// thread, so the test reads only its own thread's (the engine's and the runtime's other threads allocate freely).
#include <cstdlib>
#include <new>

#include "TweenTestSupport.h"

namespace {
// Constant-initialised, so reading it never allocates (a dynamic thread_local would, on first use).
thread_local long t_allocations = 0;
}

void* operator new(std::size_t n) {
  ++t_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Every form is replaced, so that no allocation pairs our free with another operator new.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++t_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++t_allocations;
  std::size_t al = std::size_t(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tween_test {
namespace {

using namespace engine;

TEST_F(TweenTest, SteadyUpdateAllocatesNothing) {
  std::vector<GameObject*> boxes;
  float values[50] = {};
  int counter = 0;
  for (int i = 0; i < 50; ++i) {
    GameObject* go = Spawn("Box");
    Transform* t = go->transform();
    DOLocalMove(t, {1, 2, 3}, 0.3f + 0.01f * float(i))->SetLoops(-1, LoopType::Yoyo)->OnStepComplete([&] {
      ++counter;
    });
    DOLocalRotate(t, {0, 90, 0}, 0.5f)->SetLoops(-1, LoopType::Restart);
    DOPunchScale(t, {0.4f, 0.4f, 0.4f}, 0.3f)->SetLoops(-1);
    DOTween::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1.0f, 0.2f)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetTarget(go);
    Sequence s = DOTween::Sequence();
    s.Append(DOShakePosition(t, 0.4f, 0.5f)).AppendInterval(0.1f).AppendCallback([&] { ++counter; }).SetLoops(-1);
  }
  auto& m = manager();
  for (int i = 0; i < 10; ++i) m.Update(UpdateType::Normal, 1.0f / 60.0f, 1.0f / 60.0f);
  const long before = t_allocations;
  for (int i = 0; i < 300; ++i) m.Update(UpdateType::Normal, 1.0f / 60.0f, 1.0f / 60.0f);
  EXPECT_EQ(t_allocations - before, 0);
  EXPECT_GT(counter, 100);
}

}  // namespace
}  // namespace tween_test
