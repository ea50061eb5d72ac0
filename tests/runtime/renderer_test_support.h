// Shared set-up of the renderer tests: the shell's globals as a start leaves
// them, and a 3D test outcome remembered from an earlier start.
#pragma once

#include "platform/display.h"
#include "runtime/app_globals.h"

inline void ResetRendererGlobals() {
  ResetAppGlobals();
  VersionText = "v.1.0.0.0";
  AppTitle = "Zandric";
  CompanyName = "Marrowick";
  ProductKeyName = "Zandric";
  DesktopBitsPerPixel = 32;
  MinVideoMemory = 6;
  GoodVideoMemory = 16;
  TextureManageVideoMemory = 150;
}

// The 3D test ran for this version, depth and desktop and passed or failed.
inline void RememberTestOutcome(const platform::DisplayMode& desktop, bool passed) {
  LastTestVersion = VersionText;
  LastTestBitCount = DesktopBitsPerPixel;
  LastResolution = (desktop.height << 16) | (desktop.width & 0xFFFF);
  Init3DError = passed ? "" : "DXError: 0x0 earlier failure";
}
