// The lab's dispatch table: by visit index, the script of the visit's file
// when the file is in the source tree (the build recompiles this table when
// the set of visit files changes, see cmake/layer_game.cmake), else the
// empty script.
#include <array>

#include "gamedata/tables/scene_codes.h"
#include "lab/visits/lab_visits.h"

namespace {

const LabVisitScript kEmptyScript{};

#if __has_include("lab/visits/lab_visit_01.cc")
#define LAB_VISIT_01 &LabVisit01Script
#else
#define LAB_VISIT_01 nullptr
#endif
#if __has_include("lab/visits/lab_visit_02.cc")
#define LAB_VISIT_02 &LabVisit02Script
#else
#define LAB_VISIT_02 nullptr
#endif
#if __has_include("lab/visits/lab_visit_03.cc")
#define LAB_VISIT_03 &LabVisit03Script
#else
#define LAB_VISIT_03 nullptr
#endif
#if __has_include("lab/visits/lab_visit_04.cc")
#define LAB_VISIT_04 &LabVisit04Script
#else
#define LAB_VISIT_04 nullptr
#endif
#if __has_include("lab/visits/lab_visit_05.cc")
#define LAB_VISIT_05 &LabVisit05Script
#else
#define LAB_VISIT_05 nullptr
#endif
#if __has_include("lab/visits/lab_visit_06.cc")
#define LAB_VISIT_06 &LabVisit06Script
#else
#define LAB_VISIT_06 nullptr
#endif
#if __has_include("lab/visits/lab_visit_07.cc")
#define LAB_VISIT_07 &LabVisit07Script
#else
#define LAB_VISIT_07 nullptr
#endif
#if __has_include("lab/visits/lab_visit_08.cc")
#define LAB_VISIT_08 &LabVisit08Script
#else
#define LAB_VISIT_08 nullptr
#endif
#if __has_include("lab/visits/lab_visit_09.cc")
#define LAB_VISIT_09 &LabVisit09Script
#else
#define LAB_VISIT_09 nullptr
#endif
#if __has_include("lab/visits/lab_visit_10.cc")
#define LAB_VISIT_10 &LabVisit10Script
#else
#define LAB_VISIT_10 nullptr
#endif
#if __has_include("lab/visits/lab_visit_11.cc")
#define LAB_VISIT_11 &LabVisit11Script
#else
#define LAB_VISIT_11 nullptr
#endif
#if __has_include("lab/visits/lab_visit_12.cc")
#define LAB_VISIT_12 &LabVisit12Script
#else
#define LAB_VISIT_12 nullptr
#endif
#if __has_include("lab/visits/lab_visit_13.cc")
#define LAB_VISIT_13 &LabVisit13Script
#else
#define LAB_VISIT_13 nullptr
#endif
#if __has_include("lab/visits/lab_visit_14.cc")
#define LAB_VISIT_14 &LabVisit14Script
#else
#define LAB_VISIT_14 nullptr
#endif
#if __has_include("lab/visits/lab_visit_15.cc")
#define LAB_VISIT_15 &LabVisit15Script
#else
#define LAB_VISIT_15 nullptr
#endif
#if __has_include("lab/visits/lab_visit_16.cc")
#define LAB_VISIT_16 &LabVisit16Script
#else
#define LAB_VISIT_16 nullptr
#endif

using ScriptEntry = const LabVisitScript& (*)();

constexpr std::array<ScriptEntry, kLabVisitCount> kVisitScripts = {
    LAB_VISIT_01, LAB_VISIT_02, LAB_VISIT_03, LAB_VISIT_04, LAB_VISIT_05, LAB_VISIT_06,
    LAB_VISIT_07, LAB_VISIT_08, LAB_VISIT_09, LAB_VISIT_10, LAB_VISIT_11, LAB_VISIT_12,
    LAB_VISIT_13, LAB_VISIT_14, LAB_VISIT_15, LAB_VISIT_16,
};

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
