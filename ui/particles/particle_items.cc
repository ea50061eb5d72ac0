/*
 * Reads particle engines and emitters from layer files into items, then builds the running objects
 * from them. The readers fill an engine item, which owns its emitter items, and the setting
 * elements write into the emitter item they stand in. When a layer is built, BuildEngine turns the
 * engine item and its emitters into live objects, merging separate alpha, scale, rotation and
 * colour sequences into one visual sequence on the way. A later linking step ties animation
 * effects to the engines they carry. InstallParticleItems registers all of these functions and is
 * the way in.
 */
#include "ui/particles/particle_items.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/numbers.h"
#include "runtime/core/file_limits.h"
#include "runtime/core/string.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/xml/xml_attributes.h"
#include "ui/content/layer_content.h"
#include "ui/content/layer_extensions.h"
#include "ui/content/layer_readers.h"
#include "ui/animation/animation_effect.h"
#include "ui/animation/animation_items.h"
#include "ui/layers/layer.h"
#include "ui/particles/particle_engine.h"

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
// Also serves as the mask that keeps the 24 colour bits and drops the top byte.
constexpr uint32_t kWhite = 0xFFFFFF;

// ---- Reading ------------------------------------------------------------------

CSMLayerItem* ReadEngine(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem*) {
  const int id = CSMResourceManager::GetResourceId(element.GetAttribute("ID"));
  // An engine without a known id is dropped, and ReadEmitter refuses a null parent, so nothing is
  // built for emitters under it.
  if (id == -1) return nullptr;
  auto item = std::make_unique<CSMLayerItemParticleEngine>();
  item->id_ = id;
  ReadItemPosition(element, *item);
  XMLGetTimeAttribute(element, "EngineLifeMS", item->life_);
  XMLGetTimeAttribute(element, "FadeOutDurationMS", item->fade_out_);
  ReadClipRect(element, item->clip_);
  XMLGetTimeAttribute(element, "StartDelayMS", item->start_delay_);
  XMLGetBoolAttribute(element, "Running", item->running_);
  // Taken before the move: the content owns the item afterwards, and the pointer is still needed
  // as the parent of the emitters that follow.
  CSMLayerItemParticleEngine* engine = item.get();
  content.AddActiveItem(std::move(item));
  return engine;
}

CSMLayerItem* ReadEmitter(CSMLayerContent& content, const CSMXMLNode& element, CSMLayerItem* parent) {
  // The kind check is what makes the cast to an engine item further down valid.
  if (parent == nullptr || parent->kind_ != kItemParticleEngine) return nullptr;
  auto item = std::make_unique<CSMLayerItemParticleEmitter>();
  XMLGetCoordinateAttribute(element, "x", item->x_);
  XMLGetCoordinateAttribute(element, "y", item->y_);
  XMLGetTimeAttribute(element, "StartDelayMS", item->start_delay_);
  XMLGetTimeAttribute(element, "EmitterLifeMS", item->life_);
  XMLGetFloatAttribute(element, "EmitRate", item->emit_rate_);
  XMLGetIntAttributeInRange(element, "MaxParticles", item->max_particles_, 0, kFileCoordinateLimit);
  // The limits are applied only when the attribute was read; otherwise the item's defaults stand.
  if (XMLGetIntRangeAttribute(element, "ParticleLifeMS", item->particle_life_low_, item->particle_life_high_)) {
    XMLSaturateRange(item->particle_life_low_, item->particle_life_high_, -kFileTimeLimit, kFileTimeLimit);
  }
  XMLGetCountAttribute(element, "ClusterCount", item->cluster_count_);
  XMLGetBoolAttribute(element, "OffsetRelative", item->offset_relative_);
  XMLGetBoolAttribute(element, "SmoothEngineMotion", item->smooth_motion_);
  // Each value is tested on its own, so a missing or unknown word leaves the default alone. The
  // numbers are those of ParticleBlend, and below of ParticleImageOrder.
  if (AttributeIs(element, "Blend", "BLEND_SCREEN")) item->blend_ = 1;
  if (AttributeIs(element, "Blend", "BLEND_NORMAL")) item->blend_ = 0;
  if (AttributeIs(element, "ImageSequence", "RANDOM")) item->image_order_ = 0;
  if (AttributeIs(element, "ImageSequence", "ORDERED")) item->image_order_ = 1;
  item->image_id_ = content.ReadImageReference(element, false, 0, nullptr);
  // The count must be settled before the columns, which fall back to it: 8 tiles without
  // TileColumns make one row of 8, and with neither attribute there is a single tile.
  if (!XMLGetCountAttribute(element, "TileCount", item->tile_count_)) item->tile_count_ = 1;
  if (!XMLGetIntAttributeInRange(element, "TileColumns", item->tile_columns_, -1, kFileCountLimit))
    item->tile_columns_ = item->tile_count_;
  CSMLayerItemParticleEmitter* emitter = item.get();
  static_cast<CSMLayerItemParticleEngine*>(parent)->emitters_.push_back(std::move(item));
  return emitter;
}

// A state of a sequence at its "Index", a fraction of the particle's life.
CSMParticleStateVisual& NewState(std::vector<CSMParticleStateVisual>& sequence, const CSMXMLNode& element) {
  // The reference points into the vector and holds only until the next state is added, so callers
  // fill it in at once.
  CSMParticleStateVisual& state = sequence.emplace_back();
  // A state without an Index belongs to the particle's birth. An Index of 0.25 becomes 250 below.
  float index = 0.0f;
  XMLGetFloatAttribute(element, "Index", index);
  // Thousandths of the life; far outside 0..1 is as good as its end.
  state.index = static_cast<int>(std::clamp(index, -1000.0f, 1000.0f) * 1000.0f + 0.5f);
  return state;
}

void ReadColour(const CSMXMLNode& element, uint32_t& colour) {
  // When the attribute is missing the colour keeps its earlier value, mask and all untouched.
  if (XMLGetColorAttribute(element, colour)) colour &= kWhite;
}

void ReadEmitNormal(const CSMXMLNode& element, CSMLayerItemParticleEmitter& item) {
  // Both emission elements write the same start, velocity and acceleration fields, so if an
  // emitter has both, the later one decides the kind and overwrites the attributes it gives.
  item.emission_kind_ = 0;
  if (XMLGetIntRangeAttribute(element, "xStart", item.start_x_low_, item.start_x_high_)) {
    XMLSaturateRange(item.start_x_low_, item.start_x_high_, -kFileCoordinateLimit, kFileCoordinateLimit);
  }
  if (XMLGetIntRangeAttribute(element, "yStart", item.start_y_low_, item.start_y_high_)) {
    XMLSaturateRange(item.start_y_low_, item.start_y_high_, -kFileCoordinateLimit, kFileCoordinateLimit);
  }
  XMLGetFloatRangeAttribute(element, "xVelocity", item.velocity_x_low_, item.velocity_x_high_);
  XMLGetFloatRangeAttribute(element, "yVelocity", item.velocity_y_low_, item.velocity_y_high_);
  XMLGetFloatRangeAttribute(element, "Acceleration", item.acceleration_low_, item.acceleration_high_);
  // Values down to -1 are let through because SetSpread takes 0 or less as no spread on that axis.
  XMLGetIntAttributeInRange(element, "xSpread", item.spread_x_, -1, kFileCountLimit);
  XMLGetIntAttributeInRange(element, "ySpread", item.spread_y_, -1, kFileCountLimit);
}

void ReadEmitRing(const CSMXMLNode& element, CSMLayerItemParticleEmitter& item) {
  item.emission_kind_ = 1;
  // A ring borrows fields of the box: the low start values hold its centre, and the x velocity
  // range holds the speed. BuildEmitter reads them back the same way according to the emission
  // kind.
  XMLGetCoordinateAttribute(element, "xOrigin", item.start_x_low_);
  XMLGetCoordinateAttribute(element, "yOrigin", item.start_y_low_);
  XMLGetCoordinateAttribute(element, "Radius", item.ring_radius_);
  XMLGetFloatAttribute(element, "Angle", item.ring_angle_);
  XMLGetFloatRangeAttribute(element, "Velocity", item.velocity_x_low_, item.velocity_x_high_);
  XMLGetFloatRangeAttribute(element, "Acceleration", item.acceleration_low_, item.acceleration_high_);
  XMLGetFloatAttribute(element, "VectorAngle", item.ring_vector_angle_);
}

void ReadVisualStatic(const CSMXMLNode& element, CSMLayerItemParticleEmitter& item) {
  if (XMLGetIntRangeAttribute(element, "Alpha", item.alpha_low_, item.alpha_high_)) {
    XMLSaturateRange(item.alpha_low_, item.alpha_high_, 0, 255);
  }
  XMLGetFloatRangeAttribute(element, "Scale", item.scale_low_, item.scale_high_);
  XMLGetFloatRangeAttribute(element, "RotationDeg", item.rotation_low_, item.rotation_high_);
  if (XMLGetColorRangeAttribute(element, item.colour_low_, item.colour_high_)) {
    item.colour_low_ &= kWhite;
    item.colour_high_ &= kWhite;
  }
}

void ReadVisualSequence(const CSMXMLNode& element, CSMLayerItemParticleEmitter& item) {
  // One element sets all four channels of its state; an attribute left out keeps the state's
  // default rather than the value of a neighbouring state.
  CSMParticleStateVisual& state = NewState(item.visual_sequence_, element);
  XMLGetIntAttributeInRange(element, "Alpha", state.alpha, 0, 255);
  XMLGetFloatAttribute(element, "Scale", state.scale);
  XMLGetFloatAttribute(element, "RotationDeg", state.rotation);
  ReadColour(element, state.colour);
}

void ReadOscillate(const CSMXMLNode& element, CSMLayerItemParticleEmitter& item) {
  // The numbers are those of ParticleOscillationAxis. With neither letter given the axis keeps its
  // default, and BuildEmitter sets up no oscillation while it is 0.
  if (AttributeIs(element, "Axis", "X")) item.oscillation_axis_ = 1;
  if (AttributeIs(element, "Axis", "Y")) item.oscillation_axis_ = 2;
  XMLGetTimeAttribute(element, "PeriodMS", item.oscillation_period_);
  XMLGetCoordinateAttribute(element, "Distance", item.oscillation_distance_);
}

CSMLayerItem* ReadSetting(CSMLayerContent&, const CSMXMLNode& element, CSMLayerItem* parent) {
  // A setting outside an emitter changes nothing and hands its parent back. The cast below depends
  // on this check.
  if (parent == nullptr || parent->kind_ != kItemParticleEmitter) return parent;
  auto& item = static_cast<CSMLayerItemParticleEmitter&>(*parent);
  const char* name = element.GetName();
  auto is = [name](const char* wanted) { return name != nullptr && EqualsNoCase(name, wanted); };
  if (is("EmitNormal")) {
    ReadEmitNormal(element, item);
  } else if (is("EmitRing")) {
    ReadEmitRing(element, item);
  } else if (is("VisualStatic")) {
    ReadVisualStatic(element, item);
  } else if (is("VisualSequence")) {
    ReadVisualSequence(element, item);
  } else if (is("AlphaSequence")) {
    // The state is added even when the attribute is missing, and then pins the channel to its
    // default at that index. The same holds for the three sequences below.
    XMLGetIntAttributeInRange(element, "Alpha", NewState(item.alpha_sequence_, element).alpha, 0, 255);
  } else if (is("ScaleSequence")) {
    XMLGetFloatAttribute(element, "Scale", NewState(item.scale_sequence_, element).scale);
  } else if (is("RotationSequence")) {
    XMLGetFloatAttribute(element, "RotationDeg", NewState(item.rotation_sequence_, element).rotation);
  } else if (is("ColorSequence")) {
    ReadColour(element, NewState(item.colour_sequence_, element).colour);
  } else if (is("VelocityRotation")) {
    // The element's presence alone switches the rotation on; the offset is optional.
    item.velocity_rotation_ = true;
    XMLGetFloatAttribute(element, "RotationOffsetDeg", item.rotation_offset_);
  } else if (is("ExternalForce")) {
    XMLGetFloatAttribute(element, "xForce", item.force_x_);
    XMLGetFloatAttribute(element, "yForce", item.force_y_);
  } else if (is("PointGravity")) {
    XMLGetCoordinateAttribute(element, "xOrigin", item.gravity_x_);
    XMLGetCoordinateAttribute(element, "yOrigin", item.gravity_y_);
    XMLGetFloatAttribute(element, "Acceleration", item.gravity_acceleration_);
  } else if (is("Oscillate")) {
    ReadOscillate(element, item);
  }
  return parent;
}

// ---- Merging the separate sequences ------------------------------------------------

std::vector<CSMParticleStateVisual> Sorted(std::vector<CSMParticleStateVisual> sequence) {
  // Stable, so states with the same index keep their document order. ChannelAt stops at the first
  // match, which makes the earliest of them count for that index.
  std::stable_sort(
      sequence.begin(), sequence.end(),
      [](const CSMParticleStateVisual& a, const CSMParticleStateVisual& b) { return a.index < b.index; });
  return sequence;
}

// One channel of a state: what a sequence of that channel says.
struct Channel {
  // Only refers to the sorted states, so the vector must outlive the channel, as the locals in
  // MergeVisualSequences do.
  const std::vector<CSMParticleStateVisual>& states;
  void (*interpolate)(const CSMParticleStateVisual& from, const CSMParticleStateVisual& to, int t, int d,
                      CSMParticleStateVisual& out);
};

void InterpolateAlpha(const CSMParticleStateVisual& from, const CSMParticleStateVisual& to, int t, int d,
                      CSMParticleStateVisual& out) {
  // From 200 to 100 with t = 250 and d = 1000 this gives 200 - 25 = 175. The d <= 0 test avoids a
  // division by zero and holds the value when the last state lies at or beyond 1000.
  out.alpha = from.alpha == to.alpha || d <= 0 ? from.alpha
                                               : from.alpha + platform::MulDiv(t, to.alpha - from.alpha, d);
}

float Lerp(float from, float to, int t, int d) {
  return from == to || d <= 0 ? from : from + (to - from) * static_cast<float>(t) / static_cast<float>(d);
}

void InterpolateScale(const CSMParticleStateVisual& from, const CSMParticleStateVisual& to, int t, int d,
                      CSMParticleStateVisual& out) {
  out.scale = Lerp(from.scale, to.scale, t, d);
}

void InterpolateRotation(const CSMParticleStateVisual& from, const CSMParticleStateVisual& to, int t, int d,
                         CSMParticleStateVisual& out) {
  out.rotation = Lerp(from.rotation, to.rotation, t, d);
}

void InterpolateColour(const CSMParticleStateVisual& from, const CSMParticleStateVisual& to, int t, int d,
                       CSMParticleStateVisual& out) {
  uint32_t colour = 0;
  // Each byte is blended by itself so that no borrow runs into the next colour. Multiplying before
  // dividing keeps the precision: 255 to 0 at 500 of 1000 gives 255 - 127 = 128.
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((from.colour >> shift) & 0xFF);
    const int b = static_cast<int>((to.colour >> shift) & 0xFF);
    const int channel = a == b || d <= 0 ? a : a + t * (b - a) / d;
    colour |= static_cast<uint32_t>(channel & 0xFF) << shift;
  }
  out.colour = colour;
}

// The channel's value at index i, walking its sorted states from the
// untouched look at 0 to the untouched look at 1000.
void ChannelAt(const Channel& channel, int i, CSMParticleStateVisual& out) {
  CSMParticleStateVisual previous;  // the untouched look at index 0
  for (const CSMParticleStateVisual& state : channel.states) {
    if (state.index == i) {
      // Passing the same state twice makes the interpolation return its value unchanged, so no
      // separate copy function is needed for each channel.
      channel.interpolate(state, state, 0, 1, out);
      return;
    }
    if (state.index > i) {
      // This is the first state past i, so i lies between it and the one before. With scale 1 at
      // 200 and scale 3 at 600, index 300 gives t = 100, d = 400 and a scale of 1.5.
      channel.interpolate(previous, state, i - previous.index, state.index - previous.index, out);
      return;
    }
    previous = state;
  }
  // After its last state a channel heads back to the untouched look, so a sequence that should
  // hold its value to the end of the life needs a state of its own at 1000. Likewise, it needs one
  // at 0 to begin with anything else.
  CSMParticleStateVisual end;
  end.index = 1000;
  channel.interpolate(previous, end, i - previous.index, end.index - previous.index, out);
}

// ---- Building ---------------------------------------------------------------------

CSMParticleEmitter* BuildEmitter(const CSMLayerItemParticleEmitter& item) {
  // Owned by nobody until AddEmitter takes it, so the caller must pass it on.
  auto* emitter = new CSMParticleEmitter(item.life_);
  emitter->offset_x_ = item.x_;
  emitter->offset_y_ = item.y_;
  // A high life of 0 counts as not given, and the low value then serves for both ends, giving each
  // particle the same life.
  emitter->SetParticleLife(item.particle_life_low_, item.particle_life_high_ != 0 ? item.particle_life_high_
                                                                                  : item.particle_life_low_);
  // A rate of 40 per second becomes an interval of 25 ms. A rate of 0 or less, or above 1000,
  // becomes 0, which switches timed emission off.
  emitter->SetEmitInterval(CSMParticleEmitter::EmissionInterval(item.emit_rate_));
  emitter->offset_relative_ = item.offset_relative_;
  emitter->max_particles_ = item.max_particles_;
  emitter->cluster_count_ = item.cluster_count_;
  emitter->smooth_motion_ = item.smooth_motion_;
  emitter->SetStartDelay(item.start_delay_);
  emitter->blend_ = item.blend_;
  emitter->SetTiles(item.image_id_, item.tile_count_, item.tile_columns_, item.image_order_);

  if (item.emission_kind_ == 1) {
    emitter->ring_ = true;
    emitter->ring_radius_ = item.ring_radius_;
    emitter->x_min_ = static_cast<float>(item.start_x_low_);
    emitter->y_min_ = static_cast<float>(item.start_y_low_);
    emitter->ring_angle_step_ = item.ring_angle_;
    emitter->ring_vector_angle_ = item.ring_vector_angle_;
    // Only the x pair is set, since in a ring it is the speed range; the emitter's y velocities
    // and the far corner of the start area keep their defaults.
    emitter->velocity_min_.x = item.velocity_x_low_;
    emitter->velocity_max_.x = item.velocity_x_high_;
  } else {
    emitter->x_min_ = static_cast<float>(item.start_x_low_);
    emitter->y_min_ = static_cast<float>(item.start_y_low_);
    emitter->x_max_ = static_cast<float>(item.start_x_high_);
    emitter->y_max_ = static_cast<float>(item.start_y_high_);
    emitter->velocity_min_ = ParticleVector{item.velocity_x_low_, item.velocity_y_low_};
    emitter->velocity_max_ = ParticleVector{item.velocity_x_high_, item.velocity_y_high_};
    if (item.spread_x_ != 0 || item.spread_y_ != 0) emitter->SetSpread(item.spread_x_, item.spread_y_);
  }
  emitter->acceleration_min_ = item.acceleration_low_;
  emitter->acceleration_max_ = item.acceleration_high_;

  emitter->alpha_min_ = item.alpha_low_;
  emitter->alpha_max_ = item.alpha_high_;
  emitter->colour_min_ = item.colour_low_;
  emitter->colour_max_ = item.colour_high_;
  // The sign flips along with the unit, so the low end becomes the larger number: 10 to 90 degrees
  // gives about -0.17 and -1.57. The states passed to AddVisual below stay in degrees with the
  // sign of the file.
  emitter->rotation_min_ = -item.rotation_low_ * kDegreesToRadians;
  emitter->rotation_max_ = -item.rotation_high_ * kDegreesToRadians;
  emitter->scale_min_ = item.scale_low_;
  emitter->scale_max_ = item.scale_high_;

  // A single VisualSequence state is enough for the separate sequences to be ignored; the two
  // forms are not mixed.
  const std::vector<CSMParticleStateVisual> states =
      !item.visual_sequence_.empty() ? Sorted(item.visual_sequence_) : MergeVisualSequences(item);
  for (const CSMParticleStateVisual& s : states)
    emitter->AddVisual(s.index, s.alpha, s.scale, s.rotation, s.colour);

  if (item.velocity_rotation_) emitter->SetVelocityRotation(-item.rotation_offset_ * kDegreesToRadians);
  if (item.force_x_ != 0.0f || item.force_y_ != 0.0f) {
    emitter->force_x_ = item.force_x_;
    emitter->force_y_ = item.force_y_;
  }
  if (item.oscillation_axis_ != 0) {
    emitter->SetOscillation(item.oscillation_axis_, item.oscillation_period_, item.oscillation_distance_);
  }
  // An acceleration of 0 means no gravity point, so the origin alone has no effect.
  if (item.gravity_acceleration_ != 0.0f) {
    emitter->SetPointGravity(static_cast<float>(item.gravity_x_), static_cast<float>(item.gravity_y_),
                             item.gravity_acceleration_);
  }
  return emitter;
}

void BuildEngine(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemParticleEngine&>(base);
  auto* engine = new CSMParticleEngine(item.life_);
  engine->id_ = item.id_;
  engine->x_ = item.x_;
  engine->y_ = item.y_;
  // Replaces the duration given to the constructor: a life of 5000 and a fade of 1000 make it
  // 6000, with the fade starting at 5000.
  if (item.fade_out_ != 0) engine->SetFadeOut(item.life_, item.fade_out_);
  // The engine joins the layer before its emitters are added, because AddEmitter hands each of
  // them the engine's owner as it attaches them.
  layer.AddFrameProcessor(engine);
  // Each at the front: the engine's list ends in reverse document order.
  for (const auto& emitter : item.emitters_) engine->AddEmitter(BuildEmitter(*emitter));
  if (IsClipRectGiven(item.clip_)) engine->clip_ = item.clip_;
  engine->start_delay_ = item.start_delay_;
  // Started last, when everything is in place. The clock does not run yet: the first Update takes
  // the start time, and the start delay counts from there.
  if (item.running_) engine->SetRunning(true);
}

// An effect that carries a particle engine of its layer along: the engine
// goes where the effect is, offset by where the engine stood when linked.
// The link finds the engine by id each time, so an engine the layer has
// deleted is simply no longer moved.
class ParticleEngineFollower : public CSMEffectFollower {
 public:
  explicit ParticleEngineFollower(const ParticleEngineLink& link) : link_(link) {}
  // With the engine at 100 when linked, an effect at x = 20 puts it at 120. The result of Place is
  // ignored, as a vanished engine needs no handling here.
  void Follow(int x, int y) override { link_.Place(link_.base_x() + x, link_.base_y() + y); }

 private:
  ParticleEngineLink link_;
};

// After every item is built: an effect that names a particle engine of the
// same layer follows it (an engine written later in the file is found too).
void LinkEffectToEngine(CSMLayerContent&, CSMLayer& layer, CSMLayerItem& base) {
  auto& item = static_cast<CSMLayerItemAnimationEffect&>(base);
  if (item.particle_engine_.IsEmpty()) return;
  CSMAnimationEffect* effect = nullptr;
  // The kind is checked with the id, both to pick the right processor and to make the cast valid.
  for (CSMFrameProcessor* processor : layer.frame_processors_) {
    if (processor != nullptr && processor->id_ == item.id_ && processor->kind_ == kProcessorAnimationEffect) {
      effect = static_cast<CSMAnimationEffect*>(processor);
      break;
    }
  }
  if (effect == nullptr) return;
  ParticleEngineLink link;
  // Binding records the engine's present position as the base, so this must run before anything
  // moves the engine. An unknown name finds no engine and leaves the effect without a follower.
  if (!link.Bind(layer, CSMResourceManager::GetResourceId(item.particle_engine_.c_str()))) return;
  effect->SetFollower(std::make_unique<ParticleEngineFollower>(link));
}

}  // namespace

// Gathers every index used by a channel and works out all the channels at each, so that one list
// of complete states gives the same course as the four separate ones.
std::vector<CSMParticleStateVisual> MergeVisualSequences(const CSMLayerItemParticleEmitter& item) {
  const std::vector<CSMParticleStateVisual> alpha = Sorted(item.alpha_sequence_);
  const std::vector<CSMParticleStateVisual> scale = Sorted(item.scale_sequence_);
  const std::vector<CSMParticleStateVisual> rotation = Sorted(item.rotation_sequence_);
  const std::vector<CSMParticleStateVisual> colour = Sorted(item.colour_sequence_);
  const Channel channels[] = {{alpha, &InterpolateAlpha},
                              {scale, &InterpolateScale},
                              {rotation, &InterpolateRotation},
                              {colour, &InterpolateColour}};
  // Both ends are always included, so the result spans the whole life: alpha states at 0 and 500
  // with a scale state at 250 give 0, 250, 500 and 1000.
  std::vector<int> indices = {0, 1000};
  for (const Channel& channel : channels) {
    for (const CSMParticleStateVisual& state : channel.states) indices.push_back(state.index);
  }
  std::sort(indices.begin(), indices.end());
  // std::unique drops only neighbouring duplicates, which is why the sort comes first.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());

  std::vector<CSMParticleStateVisual> merged;
  // With no sequence at all the list stays empty, so the emitter gets no visual states, instead of
  // two that change nothing.
  if (alpha.empty() && scale.empty() && rotation.empty() && colour.empty()) return merged;
  for (int i : indices) {
    CSMParticleStateVisual& state = merged.emplace_back();
    state.index = i;
    for (const Channel& channel : channels) {
      // A channel without states is skipped and keeps the new state's default. The order of the
      // channels does not matter, as each writes only its own field.
      if (!channel.states.empty()) ChannelAt(channel, i, state);
    }
  }
  return merged;
}

void InstallParticleItems() {
  // To be called before layer files with particles are read. Emitters get no builder, since
  // BuildEngine makes them along with their engine. The linker is set on animation effects because
  // it is the effect that names the engine.
  SetLayerElementReader(LayerElement::kParticleEngine, &ReadEngine);
  SetLayerElementReader(LayerElement::kParticleEmitter, &ReadEmitter);
  SetLayerElementReader(LayerElement::kEmitterSetting, &ReadSetting);
  SetLayerItemBuilder(kItemParticleEngine, &BuildEngine);
  SetLayerItemLinker(kItemAnimationEffect, &LinkEffectToEngine);
}
