#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
struct Table {
  // Slot 0 stays unused so that index zero can mean null.
  std::vector<Slot> slots{Slot{}};
  uint32_t freeHead = 0;
  size_t live = 0;
};
// Never destroyed: an engine owned by a static (a tool's, a fuzz target's) is torn down after function-local
// statics are, and its objects still unregister here.
Table& table() {
  static Table* t = new Table;
  return *t;
}
}  // namespace

Handle ObjectDB::Register(Object* o) {
  Table& t = table();
  uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = uint32_t(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = o;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectDB::Unregister(Handle h) {
  Table& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return;
  Slot& s = t.slots[h.index];
  if (s.generation != h.generation) return;
  s.object = nullptr;
  ++s.generation;
  s.nextFree = t.freeHead;
  t.freeHead = h.index;
  --t.live;
}

Object* ObjectDB::Resolve(Handle h) {
  Table& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

size_t ObjectDB::LiveCount() { return table().live; }

Object::Object() : m_handle(ObjectDB::Register(this)) {}
Object::~Object() { ObjectDB::Unregister(m_handle); }

}  // namespace engine
