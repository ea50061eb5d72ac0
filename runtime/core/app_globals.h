// The global settings, facts and paths of the application shell. They are
// built once at start (folders, registry, command line, display checks) and
// read across the engine; the options screen and the display switches change
// some of them while the game runs.
#pragma once

#include <cstdint>

#include "runtime/core/string.h"

// Paths keep their Windows form inside the engine: `AppFolder` and
// `SharedFolder` end in a backslash.
extern CSMString AppTitle;        // string 64, else ExeBaseName
extern CSMString ProductKeyName;  // AppTitle with only letters, digits and blanks
extern CSMString CompanyName;     // "Marrowick"
extern CSMString ExeBaseName;     // program file name without folder and extension
extern CSMString AppFolder;       // holds "Resources.mwr" and "Data"
extern CSMString SharedFolder;    // player files, saves and the crash log
extern CSMString VersionText;     // "v.1.0.0.0"

// Flags are 0 or 1, as stored.
extern uint8_t IsNT5OrLater;
extern uint8_t IsXPOrLater;
extern uint8_t RegistryDefaultsMode;
extern uint8_t SoundsOn;
extern uint8_t MusicOn;
extern uint8_t VoiceOverOn;
extern int SoundsVolume;
extern int MusicVolume;
extern int VoiceOverVolume;
extern int MinVideoMemory;
extern int GoodVideoMemory;
extern int TextureManageVideoMemory;
extern CSMString LastTestVersion;
extern CSMString Init3DError;
extern CSMString Init3DWarning;
extern CSMString DirectXVersion;
extern int LastTestBitCount;
extern int LastResolution;
extern int FreeVideoBlocks;
extern uint8_t UseDDTM;
extern int ScreenWidth;
extern int ScreenHeight;
extern uint8_t CustomScreenSize;
extern uint8_t WideScreenSwitch;
extern uint8_t WideScreenPossible;
extern uint8_t WideScreen;
extern int DesktopBitsPerPixel;
extern uint8_t WindowedPossible;
extern uint8_t FullScreenMode;
extern uint8_t HardwareAcceleration;
extern uint8_t Renderer3D;
extern uint8_t Renderer3DAtStart;
extern uint8_t CustomCursor;
extern uint8_t ActivateLinks;
extern uint8_t MusicProblemFlag;

// Puts every global of this file back to the value it has before the program
// runs (tests start each case from there).
void ResetAppGlobals();
