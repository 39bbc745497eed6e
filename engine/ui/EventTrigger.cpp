/*
 * Runs the callbacks that match a pointer event's type and converts their entries to and from
 * JSON. The header's handler overrides all end in Execute, which scans the list in order, so two
 * PointerDown entries both run on one press.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflection.h"

namespace engine {

GAPCAR_REFLECT(engine::EventTrigger, engine::Behaviour) { t.Field("triggers", &EventTrigger::triggers); }

std::shared_ptr<EventTrigger::Entry> EventTrigger::AddEntry(EventTriggerType type) {
  auto e = std::make_shared<Entry>();
  e->eventID = type;
  triggers.push_back(e);
  return e;
}

void EventTrigger::Execute(EventTriggerType type, PointerEventData& e) {
  // A copy: callbacks may add or remove entries.
  std::vector<std::shared_ptr<Entry>> now = triggers;
  // An entry removed by an earlier callback still runs in this pass, kept alive by the copied
  // pointer; one added waits for the next event.
  for (const auto& entry : now)
    if (entry && entry->eventID == type) entry->callback.Invoke(e);
}

bool FieldCodec<std::shared_ptr<EventTrigger::Entry>>::Read(std::shared_ptr<EventTrigger::Entry>& v,
                                                            const nlohmann::json& j, FieldReadContext& ctx) {
  // Replaced before validation, so a failed read leaves a default or partly filled entry, and
  // other holders of the old one see no change.
  v = std::make_shared<EventTrigger::Entry>();
  if (!j.is_object() || !j.contains("eventID")) {
    ctx.Error("expected an entry {\"eventID\": \"PointerDown\", \"callback\": [calls]}, got " + j.dump());
    return false;
  }
  // A misspelt key such as "callbacks" fails the read instead of being silently dropped.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "eventID" && it.key() != "callback") {
      ctx.Error("unknown key \"" + it.key() + "\" in an event trigger entry (expected eventID, callback)");
      return false;
    }
  if (!FieldCodec<EventTriggerType>::Read(v->eventID, j["eventID"], ctx)) return false;
  if (j.contains("callback")) return FieldCodec<UIEvent<PointerEventData&>>::Read(v->callback, j["callback"], ctx);
  return true;
}

nlohmann::json FieldCodec<std::shared_ptr<EventTrigger::Entry>>::Write(const std::shared_ptr<EventTrigger::Entry>& v) {
  // Null slots can occur, as Execute also allows for; the lines below would dereference them.
  if (!v) return nullptr;
  return {{"eventID", FieldCodec<EventTriggerType>::Write(v->eventID)},
          {"callback", FieldCodec<UIEvent<PointerEventData&>>::Write(v->callback)}};
}

}  // namespace engine
