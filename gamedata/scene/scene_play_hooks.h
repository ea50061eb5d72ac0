// What a scene's object list asks of the screens that show it. The play
// layer of a scene (and the lab's) implements CScenePlayHooks: its images
// (renderer images and the packed images of its layer files), its halo
// settings and close-up panel, the glow and popup effects it carries, and
// the probes into its click handling. The inventory bar implements
// CInventoryBarHooks. Both live in the game's screens, above this library.
#pragma once

#include <cstdint>

#include "platform/rect.h"
#include "runtime/core/string.h"

class CSMAnimationEffect;
class CSMImage;

// How the play layer draws the halo around a glowing object.
struct SceneHaloSettings {
  uint32_t colour = 0xFFFFFF;
  // Pixels by which a halo image exceeds its object's image on each side.
  int32_t size = 0;
  int32_t weight = 0;
  int32_t inner_glow = 0;
};

class CScenePlayHooks {
 public:
  // The "Index" of the close-up panel on screen; -1 for the main picture.
  virtual int32_t GetCurrentZoom() const = 0;
  virtual SceneHaloSettings GetHaloSettings() const = 0;

  // Images by resource id: the renderer's image, else a packed image of the
  // layer's files.
  // Copies the image into `target` with its corner at (x, y), full alpha.
  virtual void BlitImageByIdAt(CSMImage* target, int32_t id, int32_t x, int32_t y) = 0;
  // False (and 0 x 0) when the id names no image.
  virtual bool GetImageSize(int32_t id, int32_t& width, int32_t& height) = 0;
  // The image holding the id's pixels; for a packed image `packed` is set and
  // `rect` is the id's rectangle in it. Null when there is none.
  virtual CSMImage* ResolveImage(int32_t id, RECT& rect, bool& packed) = 0;
  // Whether a pixel of the square (x - radius, y - radius) to
  // (x + radius - 1, y + radius - 1) of the id's image has an alpha above the
  // threshold (radius 0: the pixel itself).
  virtual bool HitTestImagePixel(int32_t id, int32_t x, int32_t y, int32_t threshold, int32_t radius) = 0;
  // A new image, owned by the caller: the id's image grown by `size` on every
  // side, holding a halo of the colour around its solid pixels. Null when the
  // id names no image.
  virtual CSMImage* CreateHaloImageById(int32_t id, uint32_t colour, int32_t size, int32_t weight,
                                        int32_t inner_glow) = 0;

  // The layer's glow effect shows the id's image, or an image it does not
  // own, with its corner at (x, y).
  virtual void ShowEffectImageById(CSMAnimationEffect* effect, int32_t image_id, int32_t x, int32_t y) = 0;
  virtual void ShowEffectImage(CSMAnimationEffect* effect, CSMImage* image, int32_t x, int32_t y) = 0;
  // An effect let go by its object: it plays the fade-out key frames of its
  // layer ("AS_TEXTPOPUP_FADEOUT") from the start, unpaused; its layer keeps
  // it until it ends.
  virtual void FadeOutEffect(CSMAnimationEffect* effect) = 0;

  // Probes: whether a click on the object with the held item (0 for none),
  // or the potion used on it, would make any scripting operation act. Nothing
  // changes in the scene.
  virtual bool TestObjectClick(int32_t object_id, int32_t held_item, int32_t x, int32_t y) = 0;
  virtual bool TestPotionOnObject(int32_t object_id, int32_t potion, int32_t x, int32_t y) = 0;

 protected:
  ~CScenePlayHooks() = default;
};

class CInventoryBarHooks {
 public:
  // Puts the item into the first free slot of the bar; answers the slot (-1
  // when the bar is full). The item waits for its flight into the bar, has
  // a halo for it, or stays at the screen point (x, y) of the scene, as the
  // flags say.
  virtual int AddItem(int32_t object_id, int32_t rotation, float scale, const CSMString& display_name,
                      bool wait_for_flight, bool halo, bool at_point, int32_t x, int32_t y) = 0;

 protected:
  ~CInventoryBarHooks() = default;
};
