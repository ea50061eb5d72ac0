// Where the animation, radio-button and particle code plugs into layer
// files: the readers of their elements and the builders of their items. The
// content reads and builds everything else itself; each of those parts
// registers its readers and builders at start-up (InstallLayerFiles calls
// the registration of each part that exists).
#pragma once

#include "runtime/xml/xml_node.h"

class CSMLayer;
class CSMLayerContent;
class CSMLayerItem;

// The elements whose readers live with their items' code, in the order the
// content tests them (an element inside an effect, an animation file or an
// emitter is that item's whatever its name, unless an earlier element of the
// content's own takes the name first).
enum class LayerElement : int {
  kAnimation,           // "AnimationSimple", "AnimationBackward", "AnimationReverse", "AnimationOscillate"
  kAnimationEffect,     // "AnimationEffect"
  kEffectSource,        // any other element inside an effect item
  kAnimationFile,       // "AnimationFile"
  kAnimationFileImage,  // any other element inside an animation-file item
  kRadioButtonGroup,    // "RadioButtonGroup"
  kRadioButton,         // "RadioButton"
  kParticleEngine,      // "ParticleEngine"
  kParticleEmitter,     // "ParticleEmitter"
  kEmitterSetting,      // any other element inside an emitter item
  kCount,
};

// Reads the element into the content (its new items belong to the content)
// and answers the item its children get: the new item, the parent, or null
// for none. Until a reader is registered the element and its children are
// skipped.
using LayerElementReader = CSMLayerItem* (*)(CSMLayerContent& content, const CSMXMLNode& element,
                                             CSMLayerItem* parent);
void SetLayerElementReader(LayerElement element, LayerElementReader reader);
LayerElementReader GetLayerElementReader(LayerElement element);

// Builds one item into a layer: its frame processor or child layer. The
// builder of kind 10 (radio groups) runs over the content's radio groups
// before the active items are built.
using LayerItemBuilder = void (*)(CSMLayerContent& content, CSMLayer& layer, CSMLayerItem& item);
void SetLayerItemBuilder(int kind, LayerItemBuilder builder);
// Runs after every active item is built (an effect finding the particle
// engine it follows).
void SetLayerItemLinker(int kind, LayerItemBuilder linker);
LayerItemBuilder GetLayerItemBuilder(int kind);
LayerItemBuilder GetLayerItemLinker(int kind);

// The attach step every child layer built from an item goes through: the
// child joins the layer's manager and screen with the item's position (its
// own layer file, if it has one, builds its children inside it), gets its
// OnCreate, and is appended to the layer's children.
void AttachItemChild(CSMLayer& layer, CSMLayer* child, int x, int y);
