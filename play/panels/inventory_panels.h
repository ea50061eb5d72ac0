// The two panels of the play screen that show what the current activity
// asks for: the large panel lists the twelve objects of a hidden-object
// search, struck through and dimmed as they are found; the small panel
// shows the ingredient of an ingredient collection, its picture, its name
// and how many pieces are still to gather.
#pragma once

#include <array>
#include <cstdint>

#include "gamedata/scene/zandric_scene.h"
#include "play/panels/sliding_layer.h"
#include "runtime/core/string.h"

class CSMAnimationEffect;
class CGameBaseObject;

// The find list, as the play layer keeps it: empty entries stand for rows
// with nothing to find.
using FindList = std::array<CGameBaseObject*, kFindListSize>;

// What one row of the large panel says of its object.
struct FindRow {
  int total = 0;  // pieces to find; 0 for an empty row
  int left = 0;   // not found yet
  CSMString text;
};
// The row of an object: an adventure object counts itself, a collection
// object the pieces of its group (the leader and its members) with "%s (%d)"
// of the pieces left, or of all of them once every piece is found.
FindRow DescribeFindRow(const CGameBaseObject* object);

class CInventoryLargeLayer : public CSlidingLayer {
 public:
  CInventoryLargeLayer();

  // Fills the rows; they appear one after another.
  void SetFindList(const FindList& objects);
  // After a find: a group's count bumps, a found row dims and is struck.
  void UpdateFindList(const FindList& objects);
  // The first row's sound as it appears.
  void OnNotify(int source_id, int event, int value1, intptr_t value2, int param) override;

  // The text shown in a row (0-based), for the screen's readers.
  CSMString RowText(size_t row) const;
  bool IsRowStruck(size_t row) const { return row < kFindListSize && struck_[row]; }

 private:
  CSMAnimationEffect* TextEffect(size_t row);
  CSMAnimationEffect* LineEffect(size_t row);
  // The strike line drawn as wide as the text.
  void FitLine(CSMAnimationEffect* line, const CSMString& measured);

  std::array<CSMString, kFindListSize> texts_;
  std::array<bool, kFindListSize> struck_{};
};

class CInventorySmallLayer : public CSlidingLayer {
 public:
  CInventorySmallLayer();

  void SetIngredient(const CSMString& caption, int count, int icon) {
    caption_ = caption;
    count_ = count;
    if (icon != icon_) icon_loaded_ = false;
    icon_ = icon;
  }
  // The icon (loaded on first use), the count and the caption.
  void OnDraw() override;

  CSMString caption_;
  int count_ = 0;
  int icon_ = 0;  // resource id of the ingredient's picture, 0 none
  bool icon_loaded_ = false;
};
