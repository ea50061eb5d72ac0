// The screen manager's display seam on the renderer: the mode, the frame and
// the present are the renderer's.
#include "runtime/screen/screen_manager_renderer.h"

#include "runtime/draw/image_draw.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"

// Only stores the pointers. window_ stays null until SetWindow is called, so an InitDevice before
// that hands the renderer a null window.
RendererScreenDevice::RendererScreenDevice(CSMRenderer* renderer, CSMScreenManager* owner)
    : renderer_(renderer), owner_(owner) {}

// Reads window_ afresh on each call, so a window set later takes effect at the next InitDevice.
// The renderer's code comes back unchanged.
int32_t RendererScreenDevice::InitDevice(bool full_screen, bool use_desktop_depth, bool recreate_window) {
  return renderer_->InitDevice(full_screen, use_desktop_depth, owner_, window_, recreate_window);
}

void RendererScreenDevice::ReportError(int32_t code) { renderer_->ReportError(code); }

int32_t RendererScreenDevice::GetRefreshRate() { return renderer_->GetRefreshRate(); }

bool RendererScreenDevice::Passed3DTest() { return renderer_->passed_3d_test(); }

void RendererScreenDevice::ClearPassed3DTest() { renderer_->set_passed_3d_test(false); }

// Full screen is the desktop's own: there is no exclusive use to give up.
void RendererScreenDevice::ReleaseExclusive() {}

// Answers true on every call, since no result is taken from the renderer here; EndRecord is the
// half of the pair that passes one on.
bool RendererScreenDevice::BeginRecord() {
  renderer_->BeginRecord();
  return true;
}

bool RendererScreenDevice::EndRecord() { return renderer_->EndRecord(); }

bool RendererScreenDevice::BeginFrame() { return renderer_->BeginFrame(true); }

void RendererScreenDevice::EndFrame() { renderer_->EndFrame(); }

void RendererScreenDevice::Present() { renderer_->Present(); }

bool RendererScreenDevice::WaitForVBlank() { return renderer_->wait_for_vblank(); }

void RendererScreenDevice::SetWaitForVBlank(bool wait) { renderer_->set_wait_for_vblank(wait); }

// The :: picks the global function over this member of the same name. The global takes the colour
// first and the rectangle by pointer.
void RendererScreenDevice::FillScreenRect(const RECT& rect, uint32_t colour) { ::FillScreenRect(colour, &rect); }

// The argument order changes on the way: alpha goes first and colour last. Both are integers, so
// swapping them would still compile.
void RendererScreenDevice::FadeScreenRect(const RECT& rect, uint32_t colour, int alpha) {
  ::FadeScreenRect(alpha, &rect, colour);
}

void RendererScreenDevice::DrawImage(int image_id, int x, int y, bool clip) {
  // The 1024 x 768 picture area, passed only when clip is true; a null pointer stands for no clip
  // rectangle.
  const RECT picture{0, 0, 1024, 768};
  renderer_->DrawImageById(x, y, image_id, clip ? &picture : nullptr);
}

bool RendererScreenDevice::LoadImageFromResource(int image_id) {
  return renderer_->LoadImageFromResource(image_id) != nullptr;
}

// Without the :: the name would mean this method and not the global flag.
bool RendererScreenDevice::LetterboxActive() { return ::LetterboxActive != 0; }

RECT RendererScreenDevice::ViewportRect() { return ::ViewportRect; }

POINT RendererScreenDevice::VirtualScreenExtent() { return GetVirtualScreenExtent(); }

bool RendererScreenDevice::DrawsCursor() { return true; }

void RendererScreenDevice::SetCursorImage(const RECT& rect, int image_id) { renderer_->SetCursorImage(rect, image_id); }

void RendererScreenDevice::EraseCursor() { renderer_->EraseCursor(); }

// With no renderer device the pointer is dropped, not kept for later, so the device must exist
// before this call.
void CSMScreenManager::SetRendererWindow(CSMRendererWindow* window) {
  if (renderer_device_ != nullptr) renderer_device_->SetWindow(window);
}
