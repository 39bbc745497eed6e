#pragma once
/// A pointer listener: entries of (event type, callback) added in content or at run time, each run when its event
/// reaches the object. Like every handler it takes the events it lists away from the objects above it.
///
/// Content form:
///   "triggers": [ {"eventID": "PointerDown", "callback": [ {"target": {"ref": "HUD"}, "method": "Finisher"} ]} ]
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
};

template <> struct EnumNames<EventTriggerType> {
  static constexpr EnumName<EventTriggerType> kItems[] = {
      {EventTriggerType::PointerEnter, "PointerEnter"}, {EventTriggerType::PointerExit, "PointerExit"},
      {EventTriggerType::PointerDown, "PointerDown"},   {EventTriggerType::PointerUp, "PointerUp"},
      {EventTriggerType::PointerClick, "PointerClick"}, {EventTriggerType::Drag, "Drag"},
      {EventTriggerType::InitializePotentialDrag, "InitializePotentialDrag"},
      {EventTriggerType::BeginDrag, "BeginDrag"},       {EventTriggerType::EndDrag, "EndDrag"}};
};
template <> struct FieldCodec<EventTriggerType> : NamedEnumCodec<EventTriggerType> {};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    UIEvent<PointerEventData&> callback;
  };
  /// Entries are shared so a listener can hold its own entry (to remove its listeners later).
  std::vector<std::shared_ptr<Entry>> triggers;

  /// Appends an entry for `type` and returns it.
  std::shared_ptr<Entry> AddEntry(EventTriggerType type);

  void OnPointerEnter(PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Execute(EventTriggerType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }

 private:
  void Execute(EventTriggerType type, PointerEventData& e);
};

template <>
struct FieldCodec<std::shared_ptr<EventTrigger::Entry>> {
  static std::string Name() { return "event trigger entry"; }
  static bool Read(std::shared_ptr<EventTrigger::Entry>& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const std::shared_ptr<EventTrigger::Entry>& v);
};

}  // namespace engine
