// The scripts of the sixteen lab visits. Each visit's script is one file,
// lab/visits/lab_visit_NN.cc (NN the visit's number, 01 to 16, one more than
// its index), which defines that visit's LabVisitNNScript() below and is
// entered in the visit table (visit_table.cc). A visit without a script has
// the empty script: nothing is set up or started, no click is
// handled and every grab is allowed.
//
// Scripts act only through the lab layer: the scripting operations, the
// lab's own operations and the commands (CGameLabLayer::OnGameCommand).
#pragma once

#include "play/layer/script_records.h"
#include "runtime/core/string.h"

class CGameLabLayer;

struct LabVisitScript {
  // At the end of the adventure's set-up, and again after every reset.
  void (*set_up)(CGameLabLayer& lab) = nullptr;
  // When the adventure starts, and again after every reset.
  void (*start)(CGameLabLayer& lab) = nullptr;
  // A click on an object (empty for none) with the held item (empty for
  // none); `probing` while the lab only asks whether the click would act.
  // True when handled.
  bool (*on_object_click)(CGameLabLayer& lab, const CSMString& object, const CSMString& held_item,
                          bool probing) = nullptr;
  void (*on_script_event)(CGameLabLayer& lab, const ScriptEvent& event) = nullptr;
  // Asked while probing whether the cursor object may be taken; true
  // allows it.
  bool (*can_grab)(CGameLabLayer& lab, const CSMString& cursor_object) = nullptr;
};

// The script of a lab visit index (0..15); the empty script outside.
const LabVisitScript& LabVisitScriptFor(int visit_index);
// A test's own script in place of a visit's (null gives the game's back).
void SetLabVisitScriptForTest(int visit_index, const LabVisitScript* script);

// The entry of each visit's file.
const LabVisitScript& LabVisit01Script();
const LabVisitScript& LabVisit02Script();
const LabVisitScript& LabVisit03Script();
const LabVisitScript& LabVisit04Script();
const LabVisitScript& LabVisit05Script();
const LabVisitScript& LabVisit06Script();
const LabVisitScript& LabVisit07Script();
const LabVisitScript& LabVisit08Script();
const LabVisitScript& LabVisit09Script();
const LabVisitScript& LabVisit10Script();
const LabVisitScript& LabVisit11Script();
const LabVisitScript& LabVisit12Script();
const LabVisitScript& LabVisit13Script();
const LabVisitScript& LabVisit14Script();
const LabVisitScript& LabVisit15Script();
const LabVisitScript& LabVisit16Script();
