// The play screens' part of the interrupted-scene save: written when an
// unfinished visit's screen closes (or the display goes away under it),
// read back when a screen opened to resume it is created.
#include <vector>

#include "gamedata/players/player_files.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "platform/files.h"
#include "platform/service.h"
#include "play/layer/zandric_layer.h"
#include "play/save/game_save.h"
#include "play/screens/zandric_screen.h"
#include "runtime/core/archive.h"
#include "runtime/core/string.h"

namespace {

CSMString SavePath(const CGameBaseZandricScreen& screen) {
  return GetSaveFilePath(CurrentUser.PlayerId, screen.GetSceneIndex());
}

// The whole file, when it is there and no larger than a save can be.
bool ReadSaveFile(const CSMString& path, std::vector<uint8_t>& bytes) {
  std::unique_ptr<platform::FileReader> reader = platform::Use<platform::Files>().OpenRead(path.view());
  if (reader == nullptr) return false;
  const uint64_t size = reader->Size();
  if (size > scene_save::kMaxSaveBytes) return false;
  bytes.resize(static_cast<size_t>(size));
  return reader->Read(bytes.data(), bytes.size()) == bytes.size();
}

CGameSave HeaderOf(CGameBaseZandricScreen& screen) {
  CGameSave save;
  save.screen_kind = screen.GetScreenKind();
  save.player_id = CurrentUser.PlayerId;
  save.scene_index = screen.GetSceneIndex();
  save.visit_index = CurrentVisitIndex;
  save.activity_index = CurrentActivityIndex;
  save.body = &screen;
  return save;
}

}  // namespace

void CGameBaseZandricScreen::OnClose() {
  WriteInterruptedSave();
}

void CGameBaseZandricScreen::OnDisplayLost() {
  WriteInterruptedSave();
}

bool CGameBaseZandricScreen::WriteInterruptedSave() {
  // A visit that ended, and a game without a player, leave nothing to resume.
  if (no_save_ || main_layer_ == nullptr || !main_layer_->CanSave() || UserList.GetCurrentPlayerId() == -1)
    return false;
  CGameSave save = HeaderOf(*this);
  // The new save replaces the old one only once it is written whole.
  CSMArchive archive;
  if (!archive.OpenWriteOwnerOnly(SavePath(*this))) return false;
  save.Serialize(archive);
  return archive.Close();
}

bool CGameBaseZandricScreen::IsSaveValid() {
  if (main_layer_ == nullptr || main_layer_->scene() == nullptr) return false;
  std::vector<uint8_t> bytes;
  if (!ReadSaveFile(SavePath(*this), bytes)) return false;
  const SaveExpectation expected = ExpectSave(GetScreenKind(), CurrentUser.PlayerId, GetSceneIndex(),
                                              CurrentVisitIndex, *main_layer_->scene(), CurrentSceneVisit());
  if (!CheckSaveBytes(bytes, expected)) return false;
  // Checked whole: now it goes into the play layer and the bar.
  CGameSave save = HeaderOf(*this);
  CSMArchive archive;
  archive.OpenMemory(bytes.data(), static_cast<int>(bytes.size()));
  save.Serialize(archive);
  return archive.GetValid() != 0;
}
