// The hint gnome at the left end of the bar (its picture, glow, shade and
// caption, and where it takes clicks) and the arc flights of the bar: a
// hint from the gnome to what it points at, and the flights of other
// layers' effects along the same arcs.
#include <cmath>
#include <cstring>

#include "gamedata/resource_name_table.h"
#include "play/bar/base_ui_layer.h"
#include "play/layer/zandric_layer.h"
#include "runtime/core/matrix.h"
#include "runtime/draw/draw_state.h"
#include "runtime/render/renderer.h"
#include "runtime/screen/screen_manager.h"
#include "runtime/text/image_text.h"
#include "ui/animation/animation_effect.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr float kCaptionScale = 0.6f;
constexpr int kCaptionDx = 35;
constexpr int kCaptionDy = 110;
constexpr int kGnomeAlphaThreshold = 10;
// The glow under the gnome while the pointer is on him, and the shade over
// him while the hint recharges.
constexpr uint32_t kGlowColour = 0xFFFFFF;
constexpr int kGlowSize = 10;
constexpr int kGlowWeight = 4;
constexpr int kShadeWeight = 5;
constexpr int kShadeInnerGlow = 50;

}  // namespace

// ---- The gnome ---------------------------------------------------------------------------

POINT CGameBaseUILayer::GetGnomeTopLeft() {
  const POINT origin = owner_ != nullptr ? owner_->GetHintOrigin() : POINT{0, 0};
  const POINT screen = GetScreenPosition();
  const ImageInfo size = GetImageInfo(rid::IMG_HINT_GNOME);
  return POINT{origin.x - screen.x - size.width / 2, origin.y - rest_y_ - size.height / 2};
}

void CGameBaseUILayer::SetGnomeNotReady(bool not_ready) {
  if (gnome_not_ready_ == not_ready) return;
  gnome_not_ready_ = not_ready;
  RedrawNeeded = 1;
}

bool CGameBaseUILayer::GnomeHit(int x, int y) {
  if (!gnome_shown_) return false;
  const POINT corner = GetGnomeTopLeft();
  return HitTestImagePixel(rid::IMG_HINT_GNOME, x - corner.x, y - corner.y, kGnomeAlphaThreshold, 0);
}

void CGameBaseUILayer::DrawGnome() {
  if (!gnome_shown_) return;
  const POINT corner = GetGnomeTopLeft();
  if (gnome_hovered_ && !gnome_not_ready_) {
    if (gnome_glow_ == nullptr) {
      gnome_glow_.reset(CreateHaloImageById(rid::IMG_HINT_GNOME, kGlowColour, kGlowSize, kGlowWeight, 0));
    }
    if (gnome_glow_ != nullptr) DrawImage(255, corner.x - kGlowSize, corner.y - kGlowSize, gnome_glow_.get());
  }
  DrawImageById(rid::IMG_HINT_GNOME, corner.x, corner.y);
  if (gnome_not_ready_) {
    if (gnome_shade_ == nullptr) {
      gnome_shade_.reset(CreateHaloImageById(rid::IMG_HINT_GNOME, 0, 0, kShadeWeight, kShadeInnerGlow));
    }
    if (gnome_shade_ != nullptr) DrawImage(255, corner.x, corner.y, gnome_shade_.get());
  }
  CSMScreenManager* manager = manager_ != nullptr ? manager_ : ScreenManager;
  CSMImageText* font = manager != nullptr ? manager->Renderer->GetFont(rid::FONT_MENU_MOUSEOVER) : nullptr;
  if (font == nullptr || caption_.IsEmpty()) return;
  CSMMatrix3 transform;
  transform.Scale(kCaptionScale, kCaptionScale);
  transform.Translate(static_cast<float>(corner.x + kCaptionDx), static_cast<float>(corner.y + kCaptionDy));
  // The font draws at most its longest text and a character more.
  const std::string_view caption = caption_.view().substr(0, CSMImageText::kMaxTextLength);
  font->DrawTextWithMatrix(this, transform, ALIGN_CENTER, std::string(caption).c_str(), 255);
}

// ---- Arcs --------------------------------------------------------------------------------

void CGameBaseUILayer::SetArcPath(AnimationKeyFrame* frames, bool arc, int a, int b, int c, int d) {
  const int lo = std::min(b, d);
  const int hi = std::max(b, d);
  const double across = std::abs(c - a) + 200.0;
  const double length = std::sqrt(across * across + static_cast<double>(hi - lo) * (hi - lo));
  const int total = 400 + static_cast<int>(2.0 * length);
  const double m = std::sqrt(20.0 * (hi - lo + 100)) / 15.0;
  const double t = m / (std::sqrt(10.0) + m);
  // A flight down to a lower end peaks early, one up to a higher end late.
  const double u = b < d ? 1.0 - t : t;
  AnimationKeyFrame& apex = frames[1];
  AnimationKeyFrame& end = frames[2];
  end.x = c;
  end.y = d;
  if (arc) {
    apex.x = a + static_cast<int>(u * (c - a));
    apex.y = lo - 100;
    apex.duration = static_cast<int>(u * total);
    end.duration = total - apex.duration;
  } else {
    apex.x = c;
    apex.y = d;
    apex.duration = static_cast<int>(total * u);
    end.duration = 1;
  }
}

AnimationKeyFrame* CGameBaseUILayer::NewArcFrames(int count) {
  auto* frames = new AnimationKeyFrame[static_cast<size_t>(count)];
  // Rising slows down toward an apex, falling speeds up toward an end; the
  // first and the closing frame are hidden.
  for (int i = 0; i < count; ++i) {
    frames[i].ease_y = i == 0 || i == count - 1 ? 0 : (i % 2 == 1 ? -10 : 10);
    frames[i].visible = i == 0 || i == count - 1 ? 0 : 1;
  }
  return frames;
}

void CGameBaseUILayer::CloseArc(AnimationKeyFrame* frames, int count) {
  frames[count - 1].x = frames[count - 2].x;
  frames[count - 1].y = frames[count - 2].y;
  frames[count - 1].duration = 0;
}

void CGameBaseUILayer::RestartEmitter(CSMParticleEngine* engine) {
  if (engine == nullptr) return;
  engine->SetRunning(false);
  engine->SetRunning(true);
  engine->emitting_ = true;
  engine->alpha_ = 255;
}

void CGameBaseUILayer::FlyHintTo(int32_t param, int start_x, int start_y, int end_x, int end_y) {
  if (hint_animation_ == nullptr) return;
  const POINT screen = GetScreenPosition();
  hint_animation_->base_x_ = start_x - screen.x;
  hint_animation_->base_y_ = start_y - rest_y_;
  AnimationKeyFrame* frames = NewArcFrames(4);
  SetArcPath(frames, end_y >= kArcLowestEndY, 0, 0, end_x - start_x, end_y - start_y);
  CloseArc(frames, 4);
  hint_animation_->SetKeyFrames(frames, 4, true, true);
  hint_animation_->notify_layer_ = true;
  hint_animation_->param_ = param;
  hint_animation_->Start();
  RestartEmitter(hint_emitter_);
  PlaySound(rid::IDR_OGG_HINT_CLICK);
}

void CGameBaseUILayer::FlyEffect(CSMAnimationEffect* effect, int32_t param, CSMParticleEngine* emitter, int start_x,
                                 int start_y, int end_x, int end_y) {
  if (effect == nullptr) return;
  effect->base_x_ = start_x;
  effect->base_y_ = start_y;
  AnimationKeyFrame* frames = NewArcFrames(4);
  SetArcPath(frames, end_y >= kArcLowestEndY, 0, 0, end_x - start_x, end_y - start_y);
  CloseArc(frames, 4);
  effect->SetKeyFrames(frames, 4, true, true);
  effect->notify_layer_ = true;
  effect->param_ = param;
  effect->Start();
  RestartEmitter(emitter);
  PlaySound(rid::IDR_OGG_HINT_CLICK);
}
