/*
 * Keeps the players in list order together with the id of the current one, and stores them in one
 * file with a checksum. Load either takes over a list that passed its checks or sets the file
 * aside and rebuilds the list from the player files. A save counts as done only when the archive
 * closes without error, and until then SaveIfUnsaved tries again. The entries belong to the list,
 * so a pointer from FindPlayer ends with its entry.
 */
#include "gamedata/players/user_list_data.h"

#include <algorithm>
#include <charconv>

#include "gamedata/players/player_files.h"
#include "gamedata/players/record_fields.h"
#include "gamedata/players/user_data.h"
#include "platform/files.h"
#include "platform/service.h"

namespace {

constexpr int32_t kUserListMagic = 0x4C49;  // "LI"
constexpr int32_t kUserListVersion = 1;
// List values and the count travel in 16 signed bits.
constexpr size_t kMaxEntries = 32767;

}  // namespace

void CUserListData::Serialize(CSMArchive& archive) {
  if (archive.IsStoring()) {
    // Only storing sets these two. Loading fills them from the stream, and ReadValidList compares
    // them with the constants.
    magic_ = kUserListMagic;
    version_ = kUserListVersion;
  }
  SerializeInt16(archive, magic_);
  SerializeInt8(archive, version_);
  SerializeInt16(archive, CurrentPlayerId);
  int32_t count = static_cast<int32_t>(Entries.size());
  SerializeInt16(archive, count);
  if (archive.IsStoring()) {
    for (const std::unique_ptr<UserListEntry>& entry : Entries) {
      SerializeInt16(archive, entry->PlayerId);
      SerializeInt16(archive, entry->ListValue);
      archive.SerializeString(entry->Name);
    }
  } else if (archive.IsLoading()) {
    if (count < 0) archive.MarkCorrupt();
    // Entries are appended to what is there, so loading needs an empty list, which ReadValidList
    // provides.
    for (int32_t i = 0; i < count && !archive.AtEnd(); ++i) {
      auto entry = std::make_unique<UserListEntry>();
      SerializeInt16(archive, entry->PlayerId);
      SerializeInt16(archive, entry->ListValue);
      archive.SerializeString(entry->Name);
      Entries.push_back(std::move(entry));
    }
  }
  // The checksum has to stay behind the last field so that it covers them all.
  archive.SerializeChecksum();
}

// Reads into a local list and takes it over only after every check, so a bad stream leaves this
// list as it was. Whether CurrentPlayerId names an entry is not tested here; GetCurrentPlayerId
// does that.
bool CUserListData::ReadValidList(CSMArchive& archive) {
  CUserListData list;
  list.Serialize(archive);
  bool valid = archive.GetValid() && list.magic_ == kUserListMagic && list.version_ == kUserListVersion;
  for (const std::unique_ptr<UserListEntry>& entry : list.Entries) valid = valid && entry->PlayerId >= 0;
  if (!valid) return false;
  magic_ = list.magic_;
  version_ = list.version_;
  CurrentPlayerId = list.CurrentPlayerId;
  Entries = std::move(list.Entries);
  return true;
}

bool CUserListData::Load() {
  CSMString path = GetUserListPath();
  {
    // The block ends the archive's life before the file is renamed below, which a file still open
    // could prevent.
    CSMArchive archive;
    if (archive.OpenRead(path) && ReadValidList(archive)) return true;
  }
  // Without a list file this does nothing, and the rebuild still finds the player files that
  // exist.
  SetAsideFile(path);
  Rebuild();
  return false;
}

// The new list exists only in memory until Save is called.
void CUserListData::Rebuild() {
  CurrentPlayerId = -1;
  Entries.clear();
  for (const std::string& name : platform::Use<platform::Files>().FindFiles(GetUserFilePattern().view())) {
    int32_t id = PlayerIdFromFileName(name);
    // The pattern also matches "list.usr", which gives -1 here. The second test keeps an id from
    // being entered twice.
    if (id < 0 || FindPlayer(id) != nullptr) continue;
    CUserData player;
    if (!player.Load(id)) {
      // Load leaves a damaged file where it is. Left there, it would keep its id taken in
      // AddPlayer and turn up again at the next rebuild.
      SetAsidePlayerFiles(id);
      continue;
    }
    auto entry = std::make_unique<UserListEntry>();
    entry->PlayerId = id;
    entry->ListValue = player.ListValue;
    entry->Name = player.Name;
    Entries.push_back(std::move(entry));
  }
  if (!Entries.empty()) CurrentPlayerId = Entries.front()->PlayerId;
}

// SerializeInt16 would cut larger numbers silently: an id of 40000 would read back as -25536,
// which ReadValidList refuses along with the whole list.
bool CUserListData::IsStorable() const {
  if (Entries.size() > kMaxEntries || CurrentPlayerId < -32768 || CurrentPlayerId > kMaxPlayerId) return false;
  for (const std::unique_ptr<UserListEntry>& entry : Entries) {
    if (entry->PlayerId < 0 || entry->PlayerId > kMaxPlayerId) return false;
    if (entry->ListValue < -32768 || entry->ListValue > 32767) return false;
  }
  return true;
}

bool CUserListData::Save() {
  // Set before the first return, so that each way of failing leaves the list marked.
  unsaved_ = true;
  if (!IsStorable()) return false;
  CSMArchive archive;
  if (!archive.OpenWriteOwnerOnly(GetUserListPath())) return false;
  Serialize(archive);
  unsaved_ = !archive.Close();
  return !unsaved_;
}

bool CUserListData::SaveIfUnsaved() {
  return !unsaved_ || Save();
}

// Takes the smallest id free in both the list and the folder: with 0 and 1 listed and a "2.usr" on
// disk, the answer is 3. The look at the folder keeps a new player from taking over the file of
// one who is not listed. Names are not compared here; NameExists answers that.
int32_t CUserListData::AddPlayer(const CSMString& name) {
  if (Entries.size() >= kMaxEntries) return -1;
  platform::Files& files = platform::Use<platform::Files>();
  for (int32_t id = 0; id <= kMaxPlayerId; ++id) {
    if (FindPlayer(id) != nullptr || files.Exists(GetUserFilePath(id).view())) continue;
    auto entry = std::make_unique<UserListEntry>();
    entry->PlayerId = id;
    entry->Name = name;
    Entries.push_back(std::move(entry));
    return id;
  }
  return -1;
}

// Only the entry goes: the player's files stay, and CurrentPlayerId may still hold the id until
// GetCurrentPlayerId turns it into -1.
void CUserListData::RemovePlayer(int32_t id) {
  auto found = std::find_if(Entries.begin(), Entries.end(),
                            [id](const std::unique_ptr<UserListEntry>& entry) { return entry->PlayerId == id; });
  if (found != Entries.end()) Entries.erase(found);
}

const UserListEntry* CUserListData::FindPlayer(int32_t id) const {
  for (const std::unique_ptr<UserListEntry>& entry : Entries) {
    if (entry->PlayerId == id) return entry.get();
  }
  return nullptr;
}

int32_t CUserListData::GetCurrentPlayerId() {
  if (FindPlayer(CurrentPlayerId) == nullptr) CurrentPlayerId = -1;
  return CurrentPlayerId;
}

int32_t CUserListData::GetCurrentPlayerIndex() const {
  for (size_t i = 0; i < Entries.size(); ++i) {
    if (Entries[i]->PlayerId == CurrentPlayerId) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CUserListData::SelectFirstPlayer() {
  CurrentPlayerId = Entries.empty() ? -1 : Entries.front()->PlayerId;
  return CurrentPlayerId;
}

bool CUserListData::NameExists(const CSMString& name) const {
  for (const std::unique_ptr<UserListEntry>& entry : Entries) {
    if (entry->Name.CompareNoCase(name) == 0) return true;
  }
  return false;
}

CSMString GetPlayerName(int32_t id) {
  const UserListEntry* entry = UserList.FindPlayer(id);
  return entry != nullptr ? entry->Name : CSMString("Player 1");
}

int32_t GetPlayerValue(int32_t id) {
  const UserListEntry* entry = UserList.FindPlayer(id);
  return entry != nullptr ? entry->ListValue : 0;
}

int32_t PlayerIdFromFileName(std::string_view name) {
  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  // "007.usr" is refused because GetUserFilePath(7) names "7.usr" and would not find it; "0.usr"
  // passes.
  if (digits == 0 || (digits > 1 && name[0] == '0')) return -1;
  if (!EqualsNoCase(name.substr(digits), ".usr")) return -1;
  int32_t id = -1;
  auto [end, error] = std::from_chars(name.data(), name.data() + digits, id);
  // A number too long for 32 bits is reported as an error, while "40000.usr" converts and then
  // fails the limit.
  if (error != std::errc() || id > kMaxPlayerId) return -1;
  return id;
}
