// CSMFrameProcessor: the base of everything time-driven a layer carries
// (animations, animation files, animation effects, particle engines). The
// layer owns its processors: it updates them with the game time every frame,
// draws them, rewinds them on request and deletes a processor whose finished
// flag is set after its update. A processor reports to its layer and its
// screen with the NotifyEvent codes.
#pragma once

#include <cstdint>

class CSMLayer;
class CSMScreenManager;

// Kinds as bits, so that a set of kinds is a mask.
enum FrameProcessorKind : int {
  kProcessorAnimation = 1,
  kProcessorAnimationEffect = 2,
  kProcessorAnimationFile = 4,
  kProcessorParticleEngine = 8,
  kProcessorCountdown = 16,
};

class CSMFrameProcessor {
 public:
  CSMFrameProcessor() = default;
  // Copies the base fields of a template (owner included).
  CSMFrameProcessor(const CSMFrameProcessor& other) = default;
  CSMFrameProcessor& operator=(const CSMFrameProcessor&) = delete;
  virtual ~CSMFrameProcessor();

  // Explicit pause: the processor's clock stops while paused.
  virtual void Pause(bool paused) = 0;
  // Whether the processor marks itself finished when it ends or is stopped
  // (and is then deleted) instead of rewinding.
  virtual bool RemoveWhenDone();
  // Once the owner is set.
  virtual void OnAttach();
  // Advance to the game time `now`; true when something visible changed.
  virtual bool Update(int now) = 0;
  // How long Update has nothing to do from the game time `now` on, in ms:
  // 0 (the default) when it has work every frame, UINT32_MAX while it stands.
  virtual uint32_t RestMs(int now) const {
    (void)now;
    return 0;
  }
  // Draw into the owner layer.
  virtual void Draw() = 0;
  // The owner layer stopped (true) or runs again (false): the clock stops
  // as for a pause.
  virtual void Suspend(bool suspended) = 0;
  // The layer's rewind (CSMLayer::ResetFrameProcessors) of a processor that
  // is not removed when done: back to its start, not playing. Nothing by
  // default; animations, effects, particle engines and countdowns rewind.
  virtual void Rewind();

  // Reports an event without values: to the screen, then to the layer, as
  // the notify flags say; then the start sound and the start voice-over
  // (each only once when asked). The owner may be deleted by the screen's
  // handler: the layer is then not told.
  void Notify(int event);
  // Reports an event with values (a key frame, a cycle's end), to the
  // screen and then the layer as the notify flags say; no sounds.
  void NotifyValues(int event, int value1, intptr_t value2);
  // The owner's screen manager, or the program's (null before there is one).
  CSMScreenManager* Manager() const;
  // An image's size as the owner layer sees it (packed images too).
  struct ImageInfo ImageSizeOf(int image_id) const;
  // The grid of a sprite sheet of `cells` (at least 1) with 2-pixel gaps
  // between them; `columns` of 0 or less put every cell in one row. The
  // gaps of a sheet the renderer holds are filled for the grid.
  struct SheetGrid {
    int columns, rows, cell_width, cell_height;
  };
  SheetGrid CutSheet(int image_id, int cells, int columns) const;
  // The screen manager's game time, the clock processors run on (0 before
  // there is a manager).
  int GameTimeNow() const;
  // Sets a pause or suspension flag (`other` is the other one). The clock a
  // processor keeps while either is set stops or runs again (nothing before
  // its first update): answers the span it stood when it runs again, by
  // which the processor moves its start time on, else 0. Clearing a flag
  // asks for a redraw.
  int SetHeld(bool& flag, bool value, bool other, int& pause_start, bool& clock_running) const;

  CSMLayer* owner_ = nullptr;
  int id_ = -1;
  bool drawn_by_owner_ = false;
  bool notify_screen_ = false;
  bool notify_layer_ = false;
  int param_ = 0;
  bool just_started_ = true;
  bool finished_ = false;
  int kind_ = 0;
  bool start_sound_once_ = true;
  int start_sound_id_ = -1;
  bool start_voice_over_once_ = true;
  int start_voice_over_id_ = -1;
};

// Processors are deleted while code of theirs may still be on the stack: a
// handler that a processor's report reached may delete that processor, a
// neighbour or the whole layer. While a walk is under way anywhere,
// DisposeFrameProcessor only queues the processor; the last walk to end
// deletes what was queued. Layers open a walk around every pass over their
// processors and timers, and Notify opens one around its calls.
class FrameProcessorWalk {
 public:
  FrameProcessorWalk();
  ~FrameProcessorWalk();
  FrameProcessorWalk(const FrameProcessorWalk&) = delete;
  FrameProcessorWalk& operator=(const FrameProcessorWalk&) = delete;
};

// Deletes the processor now, or when the last walk ends.
void DisposeFrameProcessor(CSMFrameProcessor* processor);
