/*
 * Maps scene file words to object states, derives from the state whether an adventure object is
 * drawn or takes clicks, and saves the changing part of each kind. Each Serialize runs both ways,
 * the archive's mode deciding whether members are written or overwritten, so the order of its
 * one-byte fields is the save format.
 */
#include "gamedata/scene/scene_objects.h"

#include "runtime/image/image.h"

namespace {

// One flag as a byte: 1 or 0 when storing; only a 1 reads back as true.
void SerializeFlag(CSMArchive& archive, bool& flag) {
  if (archive.IsStoring()) {
    archive.WriteByte(flag ? 1 : 0);
  } else {
    flag = archive.ReadByte() == 1;
  }
}

}  // namespace

ObjectState ObjectStateFromWord(const char* word) {
  struct Word {
    const char* text;
    ObjectState state;
  };
  static constexpr Word kWords[] = {
      {"ACTIVE", kStateActive},     {"ACTIVE_MASK", kStateActiveMask}, {"ACTIVE_HIDDEN", kStateActiveHidden},
      {"INACTIVE", kStateInactive}, {"INVENTORY", kStateInventory},    {"VISIBLE", kStateVisible},
  };
  if (word == nullptr) return kStateNotInScene;
  for (const Word& w : kWords) {
    if (EqualsNoCase(w.text, word)) return w.state;
  }
  return kStateNotInScene;
}

CRolloverObject* AsRolloverObject(CGameBaseObject* object) {
  if (object == nullptr) return nullptr;
  const GameObjectKind kind = object->GetKind();
  // The kind is what makes the static_cast valid: these two kinds derive from CRolloverObject,
  // while collection and bonus objects do not.
  return kind == kAdventureObjectKind || kind == kHintObjectKind ? static_cast<CRolloverObject*>(object)
                                                                 : nullptr;
}

const CRolloverObject* AsRolloverObject(const CGameBaseObject* object) {
  return AsRolloverObject(const_cast<CGameBaseObject*>(object));
}

void CAdventureObject::Serialize(CSMArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteByte(static_cast<uint8_t>(state_));
  } else {
    // The cast to int8_t restores negative values: -1 is written as 255 and read back as -1.
    state_ = static_cast<int8_t>(archive.ReadByte());
  }
}

bool CAdventureObject::IsVisible() const {
  return state_ == kStateActive || state_ == kStateActiveNoGlow || state_ == kStateInactive ||
         state_ == kStateVisible;
}

bool CAdventureObject::IsActive() const {
  // Relies on the enum's order: states 0 to 3 are the clickable ones, and 4, kStateInactive, is
  // the first outside. A state inserted among them would change the answer.
  return state_ >= kStateActive && state_ <= kStateActiveNoGlow;
}

CHintObject::CHintObject() = default;
CHintObject::~CHintObject() = default;

void CHintObject::Serialize(CSMArchive& archive) {
  SerializeFlag(archive, visible_);
  SerializeFlag(archive, enabled_);
}

CSMImage* CHintObject::GetOverlayImage() const {
  return has_overlay_ ? overlay_image_.get() : nullptr;
}

void CCollectionObject::Serialize(CSMArchive& archive) {
  SerializeFlag(archive, visible_);
  SerializeFlag(archive, active_);
}
