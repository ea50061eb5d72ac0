// Resource names and ids. Layer files, scene files and code meet on ids: a
// name such as "BTN_CONTINUE" becomes its id once. The names code uses have
// fixed ids from the game's resource-name table; any other name gets the next
// id of a counter from 65536 the first time it is asked for (so its number
// changes from run to run). Names are compared with regard to case.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Read them freely; change them only through RegisterResourceName and
// ResetResourceNames, which also keep the hash index of the lookups.
extern std::map<std::string, int32_t> ResourceNameToId;
extern std::map<int32_t, std::string> ResourceIdToName;
// The last id the counter handed out; the first one is 65536.
extern int32_t LastResourceId;

inline constexpr int32_t kFirstCounterResourceId = 65536;

// Ids the engine fixes itself.
inline constexpr int32_t kButtonClickSoundId = 200;       // "IDR_WAVE_BUTTON_CLICK"
inline constexpr int32_t kHardware3DConfirmTextId = 201;  // "IDS_3DHARDWARE_CONFIRM"

// Records the pair in both maps, replacing what that name (or id) had.
void RegisterResourceName(int32_t id, std::string_view name);
// The name registered for `id`, or an empty string.
std::string GetResourceName(int32_t id);
// The next counter id, without a name (images registered without one).
int32_t NextResourceId();

// The game's table: fills a map name -> id. The game hands its generated
// FillResourceNameTable to the engine before the screen manager starts.
using ResourceNameTableFiller = void (*)(std::map<std::string, int32_t>& table);
void SetResourceNameTableFiller(ResourceNameTableFiller filler);

// Start-up: the game's table in ascending name order, then the engine's own
// 200 and 201. Without a table only the engine's own ids are registered.
void RegisterResourceNames();

// Puts the maps and the counter back to the state before start-up (tests).
void ResetResourceNames();
