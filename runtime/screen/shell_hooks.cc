/*
 * Supplies the shared default hooks and the windowed-mode test, which reads two desktop globals.
 */
#include "runtime/screen/shell_hooks.h"

#include "runtime/core/app_globals.h"

CSMShellHooks& CSMShellHooks::None() {
  static CSMShellHooks none;
  return none;
}

bool CSMShellHooks::WindowedModeUsable() { return CanUseWindowedMode(); }

bool CanUseWindowedMode() { return DesktopBitsPerPixel > 15 && WindowedPossible; }
