// What changed on the picture since the last frame, found without drawing.
//
// The screen manager runs a frame's draw code twice. First every drawing
// primitive only records what it would draw: an op, the rectangle of the
// picture it can change and a key of everything that decides those pixels
// (its kind, the image's content stamp, the source rectangle, the transform,
// the alpha, the clip, the colour). The record is compared with the last
// frame's: a pixel stays the same when the ops that cover it are the same ones
// in the same order, so ops are matched in painting order, and an op without a
// partner, or whose partner comes out of order, adds its rectangle to the
// damage. Then, unless nothing changed, the draw code runs again and the
// primitives draw only inside the damage, each rectangle of it exactly as a
// whole frame would have drawn it there; the present shows only the damage.
//
// So a screen costs what changes on it, by itself: a new screen gets this by
// drawing through the primitives (the layers' image, text and fill calls) and
// by drawing the same things when nothing changed (drawing holds no state of
// its own: two runs of the draw code in one frame draw the same).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"

class CSMImage;
class CSMMatrix3;

// What a benchmark may watch: every draw of a frame's record pass with what
// decides its pixels, and the frame's damage once it is known.
class CSMDrawWatcher {
 public:
  virtual ~CSMDrawWatcher() = default;
  virtual void Image(const CSMImage& image, const RECT& source, const CSMMatrix3& transform, int alpha,
                     const RECT* clip) = 0;
  virtual void Fill(const RECT& rect, uint32_t colour) = 0;
  virtual void Fade(const RECT& rect, uint32_t colour, int alpha) = 0;
  // After the record pass: whether anything changed, and where.
  virtual void Recorded(bool changed, bool everything, const std::vector<RECT>& damage) = 0;
};

enum class DrawPass : uint8_t {
  kImmediate,  // primitives draw everything (a frame outside the damage tracking)
  kRecord,     // primitives record their op and draw nothing
  kPaint,      // primitives draw inside the damage only
};

// Everything that decides an op's pixels, compared word by word.
class DrawOpKey {
 public:
  static constexpr int kWords = 28;
  DrawOpKey& Add(uint32_t word);
  DrawOpKey& Add(int32_t word) { return Add(static_cast<uint32_t>(word)); }
  DrawOpKey& Add(uint64_t word) {
    return Add(static_cast<uint32_t>(word)).Add(static_cast<uint32_t>(word >> 32));
  }
  DrawOpKey& Add(float word);
  DrawOpKey& Add(const RECT& rect) { return Add(rect.left).Add(rect.top).Add(rect.right).Add(rect.bottom); }
  // A rectangle that may be absent (null).
  DrawOpKey& AddOptional(const RECT* rect);
  uint64_t Hash() const;
  bool operator==(const DrawOpKey& other) const;

 private:
  uint32_t words_[kWords] = {};
  int32_t count_ = 0;
};

// The damage: rectangles of the picture (its coordinates; the letterbox bars
// lie outside 0..1024 x 0..768).
using DamageRects = std::vector<RECT>;

// A rectangle that holds the whole picture and whatever lies around it.
inline constexpr RECT kEverywhere{-(1 << 20), -(1 << 20), 1 << 20, 1 << 20};

class CSMFrameDamage {
 public:
  DrawPass pass() const { return pass_; }

  // The record pass: primitives record from now on.
  void BeginRecord();
  // `black` marks an op that leaves nothing but black colour bytes where
  // it draws (a black fill).
  void Record(const RECT& bounds, const DrawOpKey& key, bool black = false);
  // An op that also writes every pixel of `cover` opaque, whatever lay
  // there before (an opaque image copied by whole pixels).
  void RecordCovering(const RECT& bounds, const DrawOpKey& key, const RECT& cover);
  // Ends the record pass: compares this frame with the last one and keeps
  // the damage for the paint pass (everything when the last frame is not
  // known); this frame becomes the last. True when anything changed.
  bool EndRecord();
  // The box of what this frame's ops recorded so far, but the black ones,
  // may have left inside `area`: outside it, `area` holds black colour
  // bytes only (the clear's and the black ops').
  RECT BoundsUnder(const RECT& area) const;
  // The paint pass: primitives draw inside the damage only.
  void BeginPaint();
  void EndPaint() { pass_ = DrawPass::kImmediate; }
  // The picture is no longer what the last record says (a frame drawn
  // outside the tracking, a new device): the next frame's damage is
  // everything.
  void Forget();

  // The picture holds nothing of the last frame (a new device): the frame
  // about to be painted is drawn whole.
  void DamageEverything();
  // The frame about to be painted draws nothing: its damage is emptied (a
  // frame whose picture no one looks at; see CSMRenderer::HoldPaint).
  void DamageNothing() {
    everything_ = false;
    damage_.clear();
    covered_.clear();
  }

  // The damage of the frame: for the paint pass and the present. The
  // rectangles never overlap.
  const DamageRects& damage() const { return damage_; }
  // Whether an op of this frame writes every pixel of damage rectangle
  // `index` opaque: what lay there before (a clear) is never seen.
  bool Covered(size_t index) const { return index < covered_.size() && covered_[index] != 0; }
  bool everything() const { return everything_; }
  // Calls `draw(limit)` for each damage rectangle that `bounds` (what the op
  // can change) reaches, with that part of it; outside a paint pass, or when
  // everything is damaged, once with no limit (null).
  template <class Draw>
  void ForEachLimit(const RECT& bounds, Draw draw) const {
    if (pass_ != DrawPass::kPaint || everything_) {
      draw(static_cast<const RECT*>(nullptr));
      return;
    }
    for (const RECT& rect : damage_) {
      RECT part;
      if (IntersectRect(&part, bounds, rect)) draw(static_cast<const RECT*>(&part));
    }
  }
  // Whether a paint pass draws inside a limit (not everything).
  bool limited() const { return pass_ == DrawPass::kPaint && !everything_; }

  // Ops recorded in the last frame (tests, benchmarks).
  int32_t op_count() const { return static_cast<int32_t>(last_.size()); }
  // The watcher of the record passes (null: none).
  void set_watcher(CSMDrawWatcher* watcher) { watcher_ = watcher; }
  CSMDrawWatcher* watcher() const { return pass_ == DrawPass::kRecord ? watcher_ : nullptr; }

 private:
  struct Op {
    RECT bounds;
    uint64_t hash;
    DrawOpKey key;
    bool black;
  };
  void CompareFrames();
  void AddDamage(const RECT& rect);
  void SimplifyDamage();
  void FindCovered();

  DrawPass pass_ = DrawPass::kImmediate;
  CSMDrawWatcher* watcher_ = nullptr;
  bool known_ = false;  // last_ holds what the picture shows
  std::vector<Op> last_;
  std::vector<Op> current_;
  DamageRects damage_;
  std::vector<uint8_t> covered_;  // by damage rectangle
  std::vector<RECT> covers_;      // the opaque covers of this frame's ops
  bool everything_ = true;
  // Scratch of the comparison, kept between frames.
  std::vector<int32_t> slots_;
  std::vector<int32_t> chain_;
  std::vector<uint8_t> matched_;
  std::vector<uint8_t> tiles_;
};

// The one the drawing primitives follow; the renderer drives it. It is never
// destroyed, so that a renderer that goes at the program's end (the
// application object's) may still tell it to forget the last frame.
extern CSMFrameDamage& FrameDamage;
