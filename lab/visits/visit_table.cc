// The lab's dispatch table: by visit index, the script of the visit's file
// (lab/visits/lab_visit_NN.cc); an index out of range gets the empty script.
#include <array>

#include "gamedata/tables/scene_codes.h"
#include "lab/visits/lab_visits.h"

namespace {

const LabVisitScript kEmptyScript{};

using ScriptEntry = const LabVisitScript& (*)();

// clang-format off
// One line a visit, so visits written side by side merge cleanly.
constexpr std::array<ScriptEntry, kLabVisitCount> kVisitScripts = {
    &LabVisit01Script,
    &LabVisit02Script,
    &LabVisit03Script,
    &LabVisit04Script,
    &LabVisit05Script,
    &LabVisit06Script,
    &LabVisit07Script,
    &LabVisit08Script,
    &LabVisit09Script,
    &LabVisit10Script,
    &LabVisit11Script,
    &LabVisit12Script,
    &LabVisit13Script,
    &LabVisit14Script,
    &LabVisit15Script,
    &LabVisit16Script,
};
// clang-format on

std::array<const LabVisitScript*, kLabVisitCount> test_scripts{};

}  // namespace

const LabVisitScript& LabVisitScriptFor(int visit_index) {
  if (visit_index < 0 || visit_index >= kLabVisitCount) return kEmptyScript;
  const size_t index = static_cast<size_t>(visit_index);
  if (test_scripts[index] != nullptr) return *test_scripts[index];
  return kVisitScripts[index] != nullptr ? kVisitScripts[index]() : kEmptyScript;
}

void SetLabVisitScriptForTest(int visit_index, const LabVisitScript* script) {
  if (visit_index >= 0 && visit_index < kLabVisitCount) test_scripts[static_cast<size_t>(visit_index)] = script;
}
