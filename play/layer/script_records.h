// The records that pass between the play layer and the scene scripts: an
// event the layer tells a script about, and a command a script sends the
// layer.
#pragma once

#include <cstdint>

#include "runtime/core/string.h"

// What an event is about (an animation, object, callback, conversation or
// item name, perhaps empty), its kind ("ANI_COMPLETE", "CALLBACK",
// "ROLLOVER" ...) and a second text (an object name, a number, a potion).
struct ScriptEvent {
  CSMString name;
  CSMString kind;
  CSMString extra;
};

// A command name ("NEXT_ACTIVITY" ...), its argument text and two numbers.
struct GameCommand {
  CSMString name;
  CSMString argument;
  int32_t value1 = 0;
  int32_t value2 = 0;
};

// The event kinds the play layer sends itself.
namespace script_event {
inline constexpr const char* kAnimationComplete = "ANI_COMPLETE";
inline constexpr const char* kAnimationStart = "ANI_START";
inline constexpr const char* kCustom = "CUSTOM";
inline constexpr const char* kCallback = "CALLBACK";
inline constexpr const char* kRollover = "ROLLOVER";
inline constexpr const char* kDroppedItem = "DROPPED_ITEM";
}  // namespace script_event
