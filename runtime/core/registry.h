// The shell's settings in the settings store (the registry of the original
// platform): the application key "Software\<company>\<product key>" under
// the user root (read and written) or the machine root (read only), with an
// optional subkey such as "3DSettings".
#pragma once

#include "runtime/core/string.h"

enum class RegistryRoot { kCurrentUser, kLocalMachine };

// The application key, followed by "\subkey" when one is given.
CSMString AppRegistryKey(const char* subkey);

// The stored number, or `default_value` when the defaults mode is on, the
// company name is empty, the key or value is missing, or the value is not a
// number.
int ReadRegistryDword(RegistryRoot root, const char* subkey, const char* name, int default_value);
// The stored text, empty under the same conditions.
CSMString ReadRegistryString(RegistryRoot root, const char* subkey, const char* name);
// A text of the "3DSettings" subkey of the user root; ignores the defaults
// mode (the crash report reads what was stored).
bool Read3DSettingsString(const char* name, CSMString* out);

// Writes into the user root; skipped when the company name is empty. Write
// failures are not reported to the player: the game goes on.
void WriteRegistryDword(const char* subkey, const char* name, int value);
void WriteRegistryBool(const char* subkey, const char* name, bool flag);
// A text in the "3DSettings" subkey.
void WriteRegistryString(const char* name, const char* text);
