// CSMLayer: the node of a screen's layer tree and the base of every layer and
// widget of the game. The input flags and hooks the screen manager uses come
// from CSMLayerBase; this class adds the tree, its flags and their
// propagation, registration on the manager's lists, drawing (images, packed
// images, fills, lines, text through the fonts), hit tests, the layer clock,
// timers, frame processors, the alpha fade, and the hooks game layers
// override.
//
// Argument orders in this class and in CSMScreen are the ones game code
// follows: AttachTo(manager, x, y, screen, parent); FillRectAlpha(rect,
// alpha, colour); HitTestImagePixel(id, x, y, threshold, radius);
// CreateButton(layer id, image id, state count, orientation);
// CSMScreen::SetActive(dimmed, active). AddTimer answers its timer.
//
// Flags propagate as an AND: a child's inherited visibility (and enabled
// state) is its parent's own flag and the parent's inherited flag, so a
// layer hidden or disabled in its own right keeps its whole subtree out of
// drawing, input and ticks whatever its ancestors do.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "platform/rect.h"
#include "runtime/screen/layer_base.h"
#include "runtime/text/image_text.h"
#include "ui/animation/frame_processor.h"

class CSMButtonLayer;
class CSMImage;
class CSMLayerContent;
class CSMLayerItemText;
class CSMMatrix3;
class CSMRenderer;
class CSMScreen;
class CSMScreenManager;
struct AnimationKeyFrame;
struct ImageInfo;

// Event codes of CSMLayer::OnNotify and CSMScreen::OnNotify. Game screens and
// dialogs also send 0, a plain message of a child or dialog.
enum NotifyEvent : int {
  kNotifyMessage = 0,
  kNotifyTextChanged = 1,   // value 2: the entry's text (a pointer)
  kNotifySliderValue = 2,   // value 1: 0..100; value 2: 0 pressed, 1 dragged, 2 released
  kNotifyStarted = 3,       // an effect or animation file, after its start delay
  kNotifyKeyFrame = 4,      // value 1: the key frame; value 2: 1 at the last one
  kNotifyCycleStarted = 5,  // an animation
  kNotifyCycleEnded = 6,
  kNotifyParticlesFinished = 7,
};

// One timer of a layer, counted in layer time.
struct LayerTimer {
  int id = 0;           // passed to OnTimer; a sound entry's sample
  int start = 0;        // layer time at which the current interval began
  int interval = 0;     // ms between firings (a sound entry's delay)
  int remaining = 0;    // firings left; a count of 0 or less never reaches 0
  int count = 0;        // as created
  int firings_per_step = 1;
  bool sound = false;   // plays the sample instead of calling OnTimer
  int param = 0;
  bool removed = false;  // taken off while the list was walked
};

class CSMLayer : public CSMLayerBase, public CSMTextCanvas {
 public:
  CSMLayer();
  // A layer on the shared, cached content of a layer file; a file that
  // cannot be loaded leaves the layer without content.
  explicit CSMLayer(const char* layer_file);
  // Frees what the layer still owns when it was not released first.
  ~CSMLayer() override;

  // ---- Hooks (empty or false in the base) -----------------------------------

  // value2 can carry a pointer (a text entry's text).
  virtual void OnNotify(int source_id, int event, int value1, intptr_t value2, int param);
  virtual void OnDraw();
  // After the frame processors and the children.
  virtual void OnDrawOver();
  // First step of Start; widgets register for input here.
  virtual void OnStart();
  // Last step of attaching, after the layer file's children were built.
  virtual void OnCreate();
  // First step of Release.
  virtual void OnRelease();
  virtual bool OnCommand(int command_id);
  virtual bool OnDoubleClickCommand(int command_id);
  // The mouse, key and character hooks and OnCaptureLost are CSMLayerBase's.
  // Last step of the per-frame update; true asks for a redraw.
  virtual bool OnTick();
  // How long OnTick has nothing to do, in ms (0: it has work every frame).
  // A layer whose OnTick is this class's rests for good; one with its own
  // OnTick ticks every frame unless it says otherwise here.
  virtual uint32_t TickRestMs() const;
  // A timer fired (firing counts from 0); false stops the timer.
  virtual bool OnTimer(int timer_id, int firing, int param);
  virtual void OnVisibleChanged();
  virtual void OnEnabledChanged();
  virtual void OnFadeDone();
  // Picture coordinates: the drawn bounds, or the hit mask image.
  bool HitTest(int x, int y) override;
  // The factory of the layer file's buttons; the button class overrides
  // what the base makes.
  virtual CSMButtonLayer* CreateButton(int layer_id, int image_id, int state_count, int orientation);
  // The text a static text item of the layer's file shows: the item's own,
  // unless the layer shows one of its own in its place (a question's
  // title). Every layer of a file shares its items, so none writes there.
  virtual const CSMString& ItemText(const CSMLayerItemText& item) const;

  // ---- Tree -------------------------------------------------------------------

  void AttachTo(CSMScreenManager* manager, int x, int y, CSMScreen* screen, CSMLayer* parent);
  // Tears the tree down below the layer and takes it off every list; the
  // owner deletes it afterwards.
  void Release();
  // The first direct child with the id, or null.
  CSMLayer* FindChild(int id);
  CSMFrameProcessor* FindFrameProcessor(int id);
  POINT GetScreenPosition() override;
  // The union of the drawn bounds of the layer and its descendants.
  void GetTreeBounds(RECT& out) const;

  // ---- Flags and registration -------------------------------------------------

  void SetVisible(bool visible);
  void SetParentVisible(bool visible);
  void SetEnabled(bool enabled);
  void SetParentEnabled(bool enabled);

  // Each joins one list once (its flag tells that it is on it).
  void RegisterHover();
  void RegisterCommands();
  void RegisterMouse();
  void RegisterMouseMoves();
  void RegisterKeys();
  void RegisterChars();
  void RegisterUpdate();
  // The cursor shown while the layer is hovered; switched at once when it is.
  void ChangeCursorShape(int shape);

  // ---- Clock, update, timers, processors, fade --------------------------------

  void Start(int time);
  // Layer time: 0 before the start, frozen while disabled (own or inherited)
  // unless the clock always runs.
  int GetTime() const;
  void SuspendClock(bool freeze);
  bool Update(int now) override;
  // Nothing to do until the next timer, or for good when no timer, processor,
  // fade or tick has work.
  uint32_t RestMs(int now) override;
  void CatchUpRest(int now, int period) override;
  LayerTimer* AddTimer(int id, int interval, int count, int param);
  void PlaySoundDelayed(int sample_id, int delay);
  // The layer owns the processor from then on.
  void AddFrameProcessor(CSMFrameProcessor* processor);
  void InsertFrameProcessor(CSMFrameProcessor* processor, CSMFrameProcessor* before);
  void DeleteFrameProcessor(CSMFrameProcessor* processor);
  // Animations, effects, particle engines and countdowns: deleted when they
  // are removed when done, else rewound.
  void ResetFrameProcessors();
  // The alpha from `from` (0 counts as 1) to `to` over the duration in layer
  // time; a fade to 0 ends with the layer hidden.
  void FadeAlpha(int from, int to, int duration);
  // A drag of this layer by the manager, the pointer clamped to the limit.
  void BeginDrag(const RECT& limit);

  // ---- Drawing (layer coordinates) --------------------------------------------

  void Draw();
  // The content's static items before or after OnDraw, as "PaintFirst" says.
  void DrawSelfAndContent();
  void DrawImage(int alpha, int x, int y, CSMImage* image, const RECT* source = nullptr,
                 const CSMMatrix3* transform = nullptr, const RECT* extra_clip = nullptr);
  void DrawImageById(int id, int x, int y, const RECT* source = nullptr, const CSMMatrix3* transform = nullptr,
                     int alpha = 255, const RECT* extra_clip = nullptr);
  bool DrawPackedImageById(int id, int x, int y, const RECT* source = nullptr,
                           const CSMMatrix3* transform = nullptr, int alpha = 255,
                           const RECT* extra_clip = nullptr);
  // Colours 0x00BBGGRR. The layer's own alpha does not apply to fills.
  void FillRect(const RECT& rect, uint32_t colour);
  void FillRectAlpha(const RECT& rect, int alpha, uint32_t colour);
  // Horizontal and vertical lines only; others draw nothing.
  void DrawLine(uint32_t colour, int x1, int y1, int x2, int y2);
  // The outline's right and bottom edges lie on the right and bottom.
  void DrawFrame(const RECT& rect, uint32_t colour);
  // A copy of the rectangle (null: no clip) becomes the clip; with `save`
  // the current clip comes back at the pop.
  void PushClipRect(const RECT* rect, bool save);
  void PopClipRect();
  // The layer alpha combined with the screen alpha.
  int GetEffectiveAlpha() const;

  // Text canvas: glyphs and glyph pages through the layer's image drawing.
  void DrawTextImage(CSMImage* image, const RECT& source, const CSMMatrix3& transform, int alpha) override;
  void DrawTextImageById(int image_id, const RECT& source, const CSMMatrix3& transform, int alpha) override;

  // ---- Images and hit tests -----------------------------------------------------

  // x and y relative to the image (or the packed rectangle).
  bool HitTestImagePixel(int id, int x, int y, int threshold, int radius);
  ImageInfo GetImageInfo(int id);
  // The renderer's image (packed false) or the packed image (packed true)
  // with the rectangle that stands for the id; null when neither.
  CSMImage* ResolveImage(int id, RECT& out_rect, bool& out_packed);
  void BlitImageById(CSMImage* destination, int id, const CSMMatrix3* transform, const RECT* source, int alpha);
  void BlitImageByIdAt(CSMImage* destination, int id, int x, int y);
  // New images the caller owns: a halo of the image's opaque pixels in the
  // colour, `size` pixels wider on every side (the source is not copied in;
  // callers blit it at (size, size)).
  CSMImage* CreateHaloImageById(int id, uint32_t colour, int size, int weight, int inner_glow);
  CSMImage* CreateHaloImage(CSMImage* source, uint32_t colour, int size, int weight, int inner_glow);
  // A soft shadow of the image's (or rectangle's) alpha, 14 pixels larger.
  CSMImage* CreateShadowImage(CSMImage* source, const RECT* source_rect);
  // A hit mask image over a rectangle given as the layer file gives it,
  // relative to the parent's origin; it becomes picture coordinates when
  // the layer is attached (at once when it already is).
  void SetHitMask(int image_id, const RECT& rect_in_parent);

  // ---- Constants (the layer's content, "Data\Global.xml" first) ----------------

  RECT GetRectConstant(int id) const;
  POINT GetPointConstant(int id) const;
  // The key frames of a key-frame array constant, or null with count 0.
  const AnimationKeyFrame* GetAnimationSequence(int id, int& count) const;

  // ---- Fields -----------------------------------------------------------------

  CSMScreenManager* manager_ = nullptr;
  CSMScreen* screen_ = nullptr;
  CSMLayer* parent_ = nullptr;
  int id_ = -1;
  bool notify_screen_ = false;
  bool notify_parent_ = false;
  int tag_ = 0;
  // x_, y_ and started_ are CSMLayerBase's.
  RECT drawn_bounds_{};                // picture rectangle drawn since the last Draw
  std::optional<RECT> clip_;           // layer coordinates
  bool saved_clip_valid_ = false;
  RECT saved_clip_{};
  bool track_bounds_ = true;
  std::vector<CSMLayer*> children_;    // owned, drawn in order
  std::list<CSMFrameProcessor*> frame_processors_;  // owned; null entries while walked
  bool draw_self_over_processors_ = false;  // false: own drawing first, processors over it
  // The visible and enabled flags are CSMLayerBase's.
  int alpha_ = 255;
  int start_time_ = 0;
  int pause_time_ = 0;
  bool clock_paused_ = false;
  int delta_ = 0;
  int last_time_ = 0;
  bool registered_hover_ = false;
  bool registered_commands_ = false;
  bool registered_mouse_ = false;
  bool registered_mouse_moves_ = false;
  bool registered_keys_ = false;
  bool registered_chars_ = false;
  bool registered_update_ = false;
  bool on_tick_idle_ = false;  // OnTick is this class's: nothing each frame
  bool clock_always_runs_ = false;
  bool draw_on_top_ = false;
  int fade_from_ = 0;
  int fade_to_ = 0;
  int fade_duration_ = 0;  // 0: no fade running
  int fade_start_ = 0;     // layer time
  int hit_mask_image_ = 0;  // 0: the hit area is the drawn bounds
  RECT hit_rect_{};         // picture rectangle of the hit mask image
  std::list<LayerTimer> timers_;  // newest first
  CSMLayerContent* content_ = nullptr;  // shared through the document cache

 protected:
  // Tells code on the stack whether the layer was deleted by a handler it
  // called (a screen's notify handler may take its widget away): the
  // layer's destructor marks every guard of it dead.
  struct Guard {
    // Out of line: where a guard is used, the compiler is not to judge the
    // layer's pointer to it, which the layer's deletion makes dead.
    explicit Guard(CSMLayer* layer);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    CSMLayer* layer;
    bool alive = true;
    Guard* next;
  };

 private:
  // One pass over the processors or timers. Handlers called from it may
  // delete processors, timers or the layer itself: processors are deleted
  // when the last processor walk ends, entries taken off the lists are
  // swept when the layer's last pass ends, and `gone()` tells that the
  // layer was deleted, after which nothing of it may be touched.
  class Walk {
   public:
    explicit Walk(CSMLayer* layer) : guard_(layer) { ++layer->walks_; }
    ~Walk() {
      if (guard_.alive && --guard_.layer->walks_ == 0) guard_.layer->Sweep();
    }
    bool gone() const { return !guard_.alive; }

   private:
    FrameProcessorWalk processors_;  // ends last: deletes after the sweep
    Guard guard_;
  };

  int Now() const;
  CSMRenderer* Renderer() const;
  CSMImage* GetRendererImage(int id) const;
  // The packed entry of the id: "Data\Global.xml" first, then the content.
  bool FindPacked(int id, int* packed_image_id, RECT* rect) const;
  // One due check of a timer: false when its handler stops it. The layer
  // may be gone afterwards (a walk's guard tells); nothing of it may be read
  // then, the timer included.
  bool FireTimer(LayerTimer& timer);
  void ApplyEnabledChange(bool was_running);
  void UnregisterAll();
  void DropProcessors();
  void Sweep();
  void FillPictureRect(RECT rect, int alpha, uint32_t colour);

  Guard* guards_ = nullptr;
  int walks_ = 0;  // passes over the processors and timers under way
  bool hit_rect_pending_ = false;  // hit_rect_ is still relative to the parent
};

// Draws the source rectangle (null: the whole source) of one image into
// another's pixels through the transform (null: none); nothing when either
// is null.
void BlitImage(CSMImage* destination, CSMImage* source, const RECT* source_rect, const CSMMatrix3* transform,
               int alpha);
void BlitImageAt(CSMImage* destination, int x, int y, CSMImage* source);
// The cell of a grid with 2-pixel gaps between cells; the index is clamped
// to the grid.
RECT GetGridCellRect(int index, int columns, int rows, int width, int height);
