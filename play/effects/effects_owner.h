// What the effects layer asks of the layer that owns it. A play screen's
// effects layer belongs to the play layer (CGameZandricLayer, also in the
// lab), the map screen's to the map layer (CMapLayer); each implements the
// interface of its form, and the effects layer calls nothing else of it.
#pragma once

#include "runtime/core/string.h"

class CSMLayerContent;

// The scene form's owner: the play layer.
class CSceneEffectsOwner {
 public:
  virtual ~CSceneEffectsOwner() = default;

  // The last line of the conversation was advanced away (also at once for
  // an id the story file does not hold).
  virtual void OnConversationComplete(const CSMString& conversation_id) = 0;
  // A pausing line shows; `pause_number` counts the pausing lines of the
  // conversation met so far, from 1.
  virtual void OnConversationPaused(const CSMString& conversation_id, int pause_number) = 0;
  // The quick-continue button was pressed.
  virtual void OnQuickContinue() = 0;
  // The glint timer fired while no conversation line shows: the owner moves
  // the glint on. False stops the timer.
  virtual bool NextGlintTarget() = 0;
  // The scene index of the owner (29 in the lab).
  virtual int GetSceneIndex() const = 0;
  // The owner's layer content, which takes over the effects layer's packed
  // images; null when the owner has none.
  virtual CSMLayerContent* GetOwnerContent() = 0;
  // The play screen's no-save flag: the visit is ending.
  virtual bool IsVisitEnding() const = 0;
};

// The map form's owner: the map layer.
class CMapEffectsOwner {
 public:
  virtual ~CMapEffectsOwner() = default;

  virtual void OnConversationDone(const CSMString& conversation_id) = 0;
  // The same order as the scene form: the conversation, then the number of
  // the pause.
  virtual void OnConversationLine(const CSMString& conversation_id, int pause_number) = 0;
  // The quick-continue button was pressed.
  virtual void FinishBugMovers() = 0;
};
