/*
 * Turns typed settings calls into reads and writes of the platform settings service, which is
 * looked up anew on each call. Both directions pass through a helper that gives up when the
 * service is absent or the company name is empty, and both build their path with AppRegistryKey.
 * Readers then check the type of the value and fall back when it does not fit.
 */
#include "runtime/core/registry.h"

#include "platform/service.h"
#include "platform/settings.h"
#include "runtime/core/app_globals.h"

namespace {

platform::SettingsRoot ToRoot(RegistryRoot root) {
  return root == RegistryRoot::kCurrentUser ? platform::SettingsRoot::kUser
                                            : platform::SettingsRoot::kMachine;
}

// Nothing is returned when the service or company name is missing; a null value name is read as
// the empty name.
std::optional<platform::SettingValue> ReadValue(RegistryRoot root, const char* subkey, const char* name) {
  platform::Settings* settings = platform::Find<platform::Settings>();
  if (settings == nullptr || CompanyName.IsEmpty()) return std::nullopt;
  return settings->Read(ToRoot(root), AppRegistryKey(subkey).view(), name ? name : "");
}

void WriteValue(const char* subkey, const char* name, const platform::SettingValue& value) {
  platform::Settings* settings = platform::Find<platform::Settings>();
  if (settings == nullptr || CompanyName.IsEmpty()) return;
  settings->Write(AppRegistryKey(subkey).view(), name, value);
}

}  // namespace

CSMString AppRegistryKey(const char* subkey) {
  CSMString key = "Software\\";
  key += CompanyName;
  key += "\\";
  key += ProductKeyName;
  // Without a subkey the path ends at the product key with no trailing backslash. Company "A",
  // product "B" and subkey "C" give Software\A\B\C.
  if (subkey != nullptr && *subkey != 0) {
    key += "\\";
    key += subkey;
  }
  return key;
}

int ReadRegistryDword(RegistryRoot root, const char* subkey, const char* name, int default_value) {
  // Tested before the store is consulted, so the defaults mode hides stored values without
  // changing them.
  if (RegistryDefaultsMode) return default_value;
  auto value = ReadValue(root, subkey, name);
  if (!value || value->type != platform::SettingValue::Type::kNumber) return default_value;
  return static_cast<int>(value->number);
}

CSMString ReadRegistryString(RegistryRoot root, const char* subkey, const char* name) {
  if (RegistryDefaultsMode) return CSMString();
  auto value = ReadValue(root, subkey, name);
  if (!value || value->type != platform::SettingValue::Type::kText) return CSMString();
  return CSMString(std::string_view(value->text));
}

bool Read3DSettingsString(const char* name, CSMString* out) {
  // Cleared first, so a failed read leaves no old text behind. The result tells a stored empty
  // text from a missing one.
  out->Empty();
  auto value = ReadValue(RegistryRoot::kCurrentUser, "3DSettings", name);
  if (!value || value->type != platform::SettingValue::Type::kText) return false;
  *out = CSMString(std::string_view(value->text));
  return true;
}

void WriteRegistryDword(const char* subkey, const char* name, int value) {
  // A negative number is stored as its unsigned 32-bit pattern, -1 as 4294967295; the cast in
  // ReadRegistryDword restores the sign.
  WriteValue(subkey, name, platform::SettingValue::Number(static_cast<uint32_t>(value)));
}

void WriteRegistryBool(const char* subkey, const char* name, bool flag) {
  WriteValue(subkey, name, platform::SettingValue::Number(flag ? 1 : 0));
}

void WriteRegistryString(const char* name, const char* text) {
  WriteValue("3DSettings", name, platform::SettingValue::Text(text ? text : ""));
}
