/*
 * Defines the shell's global settings and can put them back to their start values. The
 * initialisers and ResetAppGlobals() state the same defaults separately, so a new global or a
 * changed default has to be entered in both places. Nothing here computes or checks a value.
 */
#include "runtime/core/app_globals.h"

CSMString AppTitle;
CSMString ProductKeyName;
CSMString CompanyName;
CSMString ExeBaseName;
CSMString AppFolder;
CSMString SharedFolder;
CSMString VersionText;

uint8_t IsNT5OrLater = 0;
uint8_t IsXPOrLater = 0;
uint8_t RegistryDefaultsMode = 0;
// The three switches start at 1 while their volumes below start at 0, so a switch that is on does
// not show that a volume has been set.
uint8_t SoundsOn = 1;
uint8_t MusicOn = 1;
uint8_t VoiceOverOn = 1;
int SoundsVolume = 0;
int MusicVolume = 0;
int VoiceOverVolume = 0;
int MinVideoMemory = 0;
int GoodVideoMemory = 0;
int TextureManageVideoMemory = 0;
CSMString LastTestVersion;
CSMString Init3DError;
CSMString Init3DWarning;
CSMString DirectXVersion;
int LastTestBitCount = 0;
int LastResolution = 0;
int FreeVideoBlocks = 0;
uint8_t UseDDTM = 1;
int ScreenWidth = 1024;
int ScreenHeight = 768;
uint8_t CustomScreenSize = 0;
uint8_t WideScreenSwitch = 0;
uint8_t WideScreenPossible = 0;
uint8_t WideScreen = 0;
int DesktopBitsPerPixel = 0;
uint8_t WindowedPossible = 1;
uint8_t FullScreenMode = 0;
uint8_t HardwareAcceleration = 1;
uint8_t Renderer3D = 0;
uint8_t Renderer3DAtStart = 0;
uint8_t CustomCursor = 1;
uint8_t ActivateLinks = 0;
uint8_t MusicProblemFlag = 0;

void ResetAppGlobals() {
  // A string missing from this list would carry its text over into the next test.
  for (CSMString* text : {&AppTitle, &ProductKeyName, &CompanyName, &ExeBaseName, &AppFolder, &SharedFolder,
                          &VersionText, &LastTestVersion, &Init3DError, &Init3DWarning, &DirectXVersion}) {
    text->Empty();
  }
  // Variables share a chained assignment only because their defaults are equal; one whose default
  // changes has to leave its chain.
  IsNT5OrLater = IsXPOrLater = RegistryDefaultsMode = 0;
  SoundsOn = MusicOn = VoiceOverOn = 1;
  SoundsVolume = MusicVolume = VoiceOverVolume = 0;
  MinVideoMemory = GoodVideoMemory = TextureManageVideoMemory = 0;
  LastTestBitCount = LastResolution = FreeVideoBlocks = 0;
  UseDDTM = 1;
  ScreenWidth = 1024;
  ScreenHeight = 768;
  CustomScreenSize = WideScreenSwitch = WideScreenPossible = WideScreen = 0;
  DesktopBitsPerPixel = 0;
  WindowedPossible = 1;
  FullScreenMode = 0;
  HardwareAcceleration = 1;
  Renderer3D = Renderer3DAtStart = 0;
  CustomCursor = 1;
  ActivateLinks = 0;
  MusicProblemFlag = 0;
}
