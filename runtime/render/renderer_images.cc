// Decoding images into the renderer's registry.
#include "runtime/render/renderer.h"

CSMImage* CSMRenderer::LoadImageFromMemory(int id, const uint8_t* bytes, size_t size, int type,
                                           int32_t colour_key) {
  if (bytes == nullptr || size == 0) return nullptr;
  if (CSMImage* image = GetImage(id)) return image;
  auto* image = new CSMImage;
  image->renderer_ = this;
  // A failed load leaves the id unregistered, so a later call with other bytes can still fill it.
  if (!image->LoadFromMemory(bytes, size, type)) {
    delete image;
    return nullptr;
  }
  if (colour_key != -1) {
    uint32_t key = static_cast<uint32_t>(colour_key);
    image->colour_key_on_ = true;
    // The lowest and third bytes change places and the top byte is dropped: 0x112233 is stored as
    // 0x332211. A key of -1 means none.
    image->colour_key_ = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
  }
  images_[id] = image;
  return image;
}

CSMImage* CSMRenderer::LoadImageFromResource(int id) {
  if (CSMImage* image = GetImage(id)) return image;
  auto* image = new CSMImage;
  image->renderer_ = this;
  image->LoadFromResource(id);
  images_[id] = image;
  return image;
}
