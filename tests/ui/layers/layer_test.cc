// The layer tree on a started screen manager: flags and their propagation,
// input through the manager's lists, tear-down, positions, hit masks, the
// constants of a content, a layer built on a layer file, and grid cells.
#include <string>
#include <vector>

#include "platform/window_messages.h"
#include "runtime/resources/resource_manager.h"
#include "tests/ui/layers/layer_world.h"

namespace layer_test {
namespace {

// Tests in this group build a small layer tree on a started manager, feed it input, commands and
// clock steps, and read the outcome. Widget turns its handler calls into text lines in this shared
// list, which the tests compare whole, so a missing, extra or reordered call fails. Where a test
// expects input, Frame has to run first: it starts the layers, whose OnStart joins the manager's
// and the screen's lists, draws them, and then empties the list. The list outlives each test. The
// tests without a Widget read the layers' fields, contents and images directly.
std::vector<std::string> events;

// A widget-like layer: draws its 20 x 20 image, joins every list when it
// starts and logs what reaches it, in layer coordinates.
class Widget : public CSMLayer {
 public:
  explicit Widget(std::string name) : name_(std::move(name)) {}
  // Joining happens at the start and not in the constructor, so a widget that was only attached is
  // on none of these lists yet.
  void OnStart() override {
    RegisterHover();
    RegisterCommands();
    RegisterMouse();
    RegisterMouseMoves();
    RegisterKeys();
    RegisterChars();
    RegisterUpdate();
  }
  void OnDraw() override { DrawImageById(1000, 0, 0); }
  bool OnLButtonDown(uint32_t, int x, int y) override { return Log("down", x, y); }
  bool OnLButtonUp(uint32_t, int x, int y) override { return Log("up", x, y); }
  bool OnLButtonDblClk(uint32_t, int x, int y) override { return Log("ldbl", x, y); }
  bool OnRButtonDown(uint32_t, int x, int y) override { return Log("rdown", x, y); }
  bool OnRButtonUp(uint32_t, int x, int y) override { return Log("rup", x, y); }
  bool OnRButtonDblClk(uint32_t, int x, int y) override { return Log("rdbl", x, y); }
  // The void handlers use the same Log and drop its answer; a move cannot be claimed the way a
  // click can.
  void OnMouseMove(uint32_t, int x, int y) override { Log("move", x, y); }
  void OnDragMove(uint32_t, int x, int y) override { Log("drag", x, y); }
  // The key code takes the place of x and the second number is fixed at 0, so 'A' is logged as
  // "key 65,0".
  bool OnKeyDown(uint32_t key, uint32_t, uint32_t) override { return Log("key", static_cast<int>(key), 0); }
  void OnChar(uint32_t c, uint32_t, uint32_t) override { Log("char", static_cast<int>(c), 0); }
  bool OnCommand(int id) override { return Log("command", id, 0); }
  bool OnTick() override {
    Log("tick", 0, 0);
    return false;
  }

 private:
  // Returns true so that the bool handlers can log and claim the message in one expression. The
  // entry reads "name what a,b", for example "w down 7,5".
  bool Log(const char* what, int a, int b) {
    events.push_back(name_ + " " + what + " " + std::to_string(a) + "," + std::to_string(b));
    return true;
  }
  std::string name_;
};

struct WidgetWorld : LayerWorld {
  // The image must be registered before the first draw, since OnDraw refers to it by id alone.
  WidgetWorld() { SolidImage(1000, 20, 20, 0xFFFFFFFF); }
  // Starts the layers at the first call, then draws, so that they have
  // drawn bounds to be hit in.
  void Frame() {
    // StartLayers runs in the first Frame only, so a test adds its layers before that call; a
    // later Frame would not start them.
    if (!started) screen->StartLayers(manager->GameTime);
    started = true;
    DrawFrame();
    // Drops what starting and drawing may have logged, and also what an earlier test left behind.
    events.clear();
  }
  bool started = false;
};

TEST(Layer, AChildOfADisabledPanelStaysOutAfterItsScreenIsActivatedAgain) {
  WidgetWorld world;
  auto* panel = world.AddTop<CSMLayer>(100, 100);
  auto* button = world.AddChild<Widget>(panel, 10, 10, "button");
  auto* hidden = world.AddChild<Widget>(panel, 40, 10, "hidden");
  world.Frame();
  panel->SetEnabled(false);
  hidden->SetVisible(false);
  // Both calls push the screen's state down through the tree. The second is the critical one: it
  // must combine with the panel's own disabled flag instead of simply enabling all that lies
  // below.
  world.screen->SetActive(false, false);  // a dialog above
  world.screen->SetActive(true, true);    // and gone again
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_FALSE(button->parent_enabled_);
  EXPECT_FALSE(button->TakesInput());
  world.DrawFrame();
  events.clear();
  // The button covers 110 to 129 in both directions (100 + 10, 20 wide), so the point lies on it
  // and only the disabled panel keeps the click away.
  world.manager->OnLButtonDown(1, 115, 115);
  world.manager->OnKeyDown('A', 1, 0);
  world.manager->OnChar('a', 1, 0);
  EXPECT_FALSE(world.screen->PropagateCommand(7));
  // A step of the clock would log a tick if the button still took part in updates.
  world.UpdateAt(world.manager->GameTime + 100);
  EXPECT_EQ(events, std::vector<std::string>{});
  EXPECT_EQ(button->GetTime(), 0);  // its clock stands with the panel's

  panel->SetEnabled(true);
  // The same click as before now arrives, as 115 - 100 - 10 = 5 in each direction.
  world.manager->OnLButtonDown(1, 115, 115);
  EXPECT_EQ(events, (std::vector<std::string>{"button down 5,5"}));
  // Enabling the panel restores only what the panel had switched off; the child's own hidden flag
  // is kept.
  EXPECT_FALSE(hidden->IsVisible());
}

// Below a hidden (or disabled) ancestor a layer stays out whatever its
// parent's own flag does in the meantime, and comes back with the ancestor.
TEST(Layer, ALayerBelowAHiddenAncestorStaysOutWhileItsParentChanges) {
  WidgetWorld world;
  auto* top = world.AddTop<CSMLayer>(0, 0);
  auto* middle = world.AddChild<CSMLayer>(top, 0, 0);
  auto* leaf = world.AddChild<Widget>(middle, 10, 10, "leaf");
  world.Frame();
  top->SetVisible(false);
  top->SetEnabled(false);
  // The pass with true matters most: the parent is then willing itself, and a leaf that looked
  // only at its direct parent would wrongly come back.
  for (const bool own : {false, true}) {
    middle->SetVisible(own);
    middle->SetEnabled(own);
    EXPECT_FALSE(leaf->IsVisible()) << own;
    EXPECT_FALSE(leaf->TakesInput()) << own;
  }
  // The loop left the parent's own flags at true, so the topmost layer is the last thing holding
  // the leaf back.
  top->SetVisible(true);
  top->SetEnabled(true);
  EXPECT_TRUE(leaf->IsVisible());
  EXPECT_TRUE(leaf->TakesInput());
}

TEST(Layer, ReleaseTakesTheLayerOffEveryList) {
  WidgetWorld world;
  auto* widget = world.AddTop<Widget>(0, 0, "w");
  world.Frame();
  // Makes the widget the hovered layer, which gives Release a pointer to clear in the manager.
  world.manager->OnMouseMove(0, 5, 5);  // hovered
  world.manager->OnLButtonDown(1, 5, 5);
  world.manager->OnKeyDown('A', 1, 0);
  world.manager->OnChar('a', 1, 0);
  EXPECT_TRUE(world.screen->PropagateCommand(7));
  world.UpdateAt(world.manager->GameTime + 16);
  // Before the release each list delivers exactly once, in the order of the calls; without this
  // the silence further down would prove nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"w move 5,5", "w down 5,5", "w key 65,0", "w char 97,0",
                                              "w command 7,0", "w tick 0,0"}));
  EXPECT_EQ(world.manager->HoveredLayer, widget);

  // The widget is still read after this call: Release takes it off the lists but does not destroy
  // the object here.
  widget->Release();
  EXPECT_EQ(world.manager->HoveredLayer, nullptr);
  EXPECT_FALSE(widget->registered_mouse_ || widget->registered_update_ || widget->registered_commands_);
  events.clear();
  // Repeats the same kinds of input after the release, so that each list is tried again and a
  // stale entry in one of them would show up in events.
  world.manager->OnMouseMove(0, 6, 6);
  world.manager->OnLButtonDown(1, 5, 5);
  world.manager->OnKeyDown('A', 1, 0);
  world.manager->OnChar('a', 1, 0);
  EXPECT_FALSE(world.screen->PropagateCommand(7));
  world.UpdateAt(world.manager->GameTime + 16);
  EXPECT_EQ(events, std::vector<std::string>{});
}

TEST(Layer, MouseMessagesReachTheLayerInItsOwnCoordinates) {
  WidgetWorld world;
  // A shifted screen origin adds to the positions of all layers on it: x is 3 + 100 + 10 = 113, y
  // is 50 + 20 = 70.
  world.screen->origin_x_ = 3;
  auto* parent = world.AddTop<CSMLayer>(100, 50);
  auto* widget = world.AddChild<Widget>(parent, 10, 20, "w");
  EXPECT_EQ(widget->GetScreenPosition(), (POINT{113, 70}));
  EXPECT_FALSE(widget->DispatchMouseButton(platform::msg::kLButtonDown, 0, 120, 75));  // not started
  world.Frame();
  struct Case {
    uint32_t message;
    bool handled;
    std::string logged;
  };
  // Each button message has to reach its own handler with 120 - 113 = 7 and 75 - 70 = 5. The last
  // two rows are messages that the button dispatch does not take: it answers false and calls no
  // handler.
  const Case cases[] = {
      {platform::msg::kLButtonDown, true, "w down 7,5"},   {platform::msg::kLButtonUp, true, "w up 7,5"},
      {platform::msg::kLButtonDblClk, true, "w ldbl 7,5"}, {platform::msg::kRButtonDown, true, "w rdown 7,5"},
      {platform::msg::kRButtonUp, true, "w rup 7,5"},      {platform::msg::kRButtonDblClk, true, "w rdbl 7,5"},
      {512, false, ""},                                    {519, false, ""},
  };
  for (const Case& c : cases) {
    events.clear();
    EXPECT_EQ(widget->DispatchMouseButton(c.message, 0, 120, 75), c.handled) << c.message;
    // An empty text in the table stands for no call at all, so it is compared with an empty list
    // and not with a list holding one empty entry.
    EXPECT_EQ(events, c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
  }
  events.clear();
  widget->DispatchMouseMove(0, 113, 70);
  // Hiding separates the two paths: a plain move is dropped, while a drag still arrives, with 115
  // - 113 = 2 and 72 - 70 = 2.
  widget->SetVisible(false);
  widget->DispatchMouseMove(0, 114, 71);  // hidden: no move
  widget->DispatchDragMove(0, 115, 72);   // a drag has no gate
  EXPECT_EQ(events, (std::vector<std::string>{"w move 0,0", "w drag 2,2"}));
}

TEST(Layer, FindChildLooksAtDirectChildrenOnly) {
  LayerWorld world;
  auto* root = world.AddTop<CSMLayer>(0, 0);
  auto* a = world.AddChild<CSMLayer>(root, 0, 0);
  auto* b = world.AddChild<CSMLayer>(root, 0, 0);
  auto* grandchild = world.AddChild<CSMLayer>(a, 0, 0);
  // Two siblings share an id on purpose: the search answers with the first in child order, which
  // is the one added first.
  a->id_ = 5;
  b->id_ = 5;
  grandchild->id_ = 6;
  EXPECT_EQ(root->FindChild(5), a);
  EXPECT_EQ(root->FindChild(6), nullptr);
  EXPECT_EQ(a->FindChild(6), grandchild);
}

TEST(Layer, HitMaskInPictureCoordinatesUnderAMovedParent) {
  LayerWorld world;
  // A 20 x 10 mask whose left half is opaque; a packed copy of it too.
  CSMImage* mask = world.manager->Renderer->CreateImage(20, 10);
  // White with alpha 0, so the picture starts fully transparent and the loop below makes columns 0
  // to 9 opaque by writing byte 3 of each pixel.
  mask->Fill(0x00FFFFFF);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) mask->Row(y)[4 * x + 3] = 255;
  std::vector<uint8_t> bytes;
  // The mask goes through the encoder because images are registered from file bytes; once encoded,
  // the picture itself is no longer needed and is deleted.
  ASSERT_TRUE(mask->EncodeTGA(&bytes));
  delete mask;
  world.manager->Renderer->LoadImageFromMemory(1100, bytes.data(), bytes.size(), 3, -1);
  CSMLayerContent content;
  // The packed entry covers the whole sheet from its corner, so both ids must give the same
  // answers for the same picture pixel.
  content.packed_images_[1101] = PackedImageEntry{RECT{0, 0, 20, 10}, 1100};

  auto* parent = world.AddTop<CSMLayer>(300, 200);
  auto* button = new CSMLayer;
  // The rectangle is given relative to the parent. Attaching moves it by the parent's position
  // only, 300 + 10 = 310 and 200 + 5 = 205; adding the button's own offset as well would count it
  // twice.
  button->SetHitMask(1100, RECT{10, 5, 30, 15});  // as a layer file gives it, before the attach
  button->AttachTo(world.manager.get(), 10, 5, world.screen.get(), parent);
  parent->children_.push_back(button);
  EXPECT_EQ(button->hit_rect_, (RECT{310, 205, 330, 215}));
  auto* packed = world.AddChild<CSMLayer>(parent, 0, 0);
  // Id 1101 exists only in this content, so the layer needs it before its mask can be found.
  packed->content_ = &content;
  packed->SetHitMask(1101, RECT{0, 0, 20, 10});  // after the attach: at once
  EXPECT_EQ(packed->hit_rect_, (RECT{300, 200, 320, 210}));

  packed->drawn_bounds_ = RECT{0, 0, 1024, 768};  // the mask alone counts
  struct Case {
    CSMLayer* layer;
    int x, y;
    bool hit;
  };
  // For the button, x 312 is picture column 2 and opaque, while 325 is column 15 and transparent.
  // 309 lies left of the rectangle, and y 215 is its bottom edge, which no longer belongs to it.
  const Case cases[] = {
      {button, 312, 207, true}, {button, 325, 207, false}, {button, 309, 207, false}, {button, 312, 215, false},
      {packed, 305, 205, true}, {packed, 315, 205, false}, {packed, 295, 205, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.layer->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  // A point left of the picture is a miss and not a read outside the rows.
  EXPECT_FALSE(button->HitTestImagePixel(1100, -1, 0, 10, 0));
  // Column 12 is transparent, but the last opaque column is 9, just 3 away, so a radius of 3 still
  // reaches it.
  EXPECT_TRUE(packed->HitTestImagePixel(1101, 12, 0, 10, 3));  // within the radius of the opaque half
  EXPECT_FALSE(packed->HitTestImagePixel(1101, 20, 0, 10, 3));  // past the packed rectangle
  // The content is a local declared after the world and dies before it, so the layer must let go
  // of it before the world tears down its layers.
  packed->content_ = nullptr;
}

TEST(Layer, ConstantsComeFromGlobalFirstThenTheContent) {
  LayerWorld world;
  // Stores the sides in the order left, top, right, bottom, the order in which the getters read
  // them back; an entry already under the id is replaced.
  auto rect_constant = [](CSMLayerContent& content, int id, RECT r) {
    auto value = std::make_unique<CSMLayerConstantValue>(kConstantRect);
    value->value_[0] = r.left, value->value_[1] = r.top, value->value_[2] = r.right, value->value_[3] = r.bottom;
    content.constants_[id] = std::move(value);
  };
  CSMLayerContent global, own;
  // Id 1 stands in both contents with different numbers, so the result shows which one answered.
  rect_constant(global, 1, RECT{1, 2, 3, 4});
  rect_constant(own, 1, RECT{5, 6, 7, 8});
  rect_constant(own, 2, RECT{9, 10, 11, 12});
  auto frames = std::make_unique<CSMLayerConstantAniSeqArray>();
  frames->elements_.resize(3);
  // Only the last of the three frames is marked, which shows that the returned pointer can be
  // indexed up to count - 1.
  frames->elements_[2].duration = 200;
  own.constants_[3] = std::move(frames);
  own.constants_[4] = std::make_unique<CSMLayerConstantAniSeqArray>();  // empty
  auto ints = std::make_unique<CSMLayerConstantIntArray>();
  ints->elements_ = {7, 8};
  own.constants_[5] = std::move(ints);
  // LayerWorld's destructor sets this global back to null, so it does not carry over into the next
  // test.
  GlobalLayerContent = &global;

  auto* layer = world.AddTop<CSMLayer>(0, 0);
  layer->content_ = &own;
  EXPECT_EQ(layer->GetRectConstant(1), (RECT{1, 2, 3, 4}));
  // With false the content answers from its own constants and skips the global ones, which is how
  // the hidden value of id 1 can still be read.
  EXPECT_EQ(own.GetRectConstant(1, false), (RECT{5, 6, 7, 8}));
  EXPECT_EQ(layer->GetRectConstant(2), (RECT{9, 10, 11, 12}));
  // A rectangle read as a point gives its left and top.
  EXPECT_EQ(layer->GetPointConstant(2), (POINT{9, 10}));
  EXPECT_EQ(layer->GetRectConstant(99), RECT{});
  // Starts at a value no array length can have, so the check below proves that the call writes it.
  int count = -1;
  const AnimationKeyFrame* sequence = layer->GetAnimationSequence(3, count);
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(sequence[2].duration, 200);
  EXPECT_EQ(layer->GetAnimationSequence(4, count), nullptr);  // an empty array answers null
  // The count is written as 0 and does not keep the 3 of the call before.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetWordArrayData(own.GetArrayConstant(4, true)), nullptr);
  // An int array can be read through the word accessor, and index 1 of {7, 8} is 8; the point
  // accessor refuses the same array.
  EXPECT_EQ(GetWordArrayData(own.GetArrayConstant(5, true))[1], 8);
  EXPECT_EQ(GetPointArrayData(own.GetArrayConstant(5, true)), nullptr);  // another kind
  EXPECT_EQ(own.GetArrayConstant(1, true), nullptr);                     // not an array
  layer->content_ = nullptr;
  // The global content still holds id 1 at this point, yet a layer without a content of its own
  // does not get it.
  EXPECT_EQ(layer->GetRectConstant(1), RECT{});  // no content: zeros
}

TEST(Layer, ALayerFileGivesSharedContentItsOffsetAndItsImages) {
  LayerWorld world;
  XMLContentFactory previous =
      RegisterXMLContent("Layer", []() -> CSMXMLBase* { return new CSMLayerContent; });
  // Relative names such as Data\Panel.xml are resolved against this folder, so it must match the
  // paths of the files set below.
  AppFolder = "C:\\Game\\";
  world.platform.files.SetFile("C:\\Game\\Data\\Panel.xml", "<Layer x=\"12\" y=\"-4\" PaintFirst=\"false\"/>");
  std::vector<uint8_t> tga;
  CSMImage* picture = world.manager->Renderer->CreateImage(4, 4);
  ASSERT_TRUE(picture->EncodeTGA(&tga));
  delete picture;
  world.platform.files.SetFile("C:\\Game\\Data\\Sky.tga", tga);
  CSMResourceManager* resources = world.manager->ResourceManager;
  // Registering only ties the file to an id; nothing is loaded yet, as the null image further down
  // shows.
  const int sky = resources->RegisterImage("C:\\Game\\Data\\Sky.tga", "IMG_SKY", false, -1, true);
  // The file's content, as the reader leaves it: one image loaded for its layers.
  auto* content = static_cast<CSMLayerContent*>(resources->LoadXML("Data\\Panel.xml", true));
  ASSERT_NE(content, nullptr);
  // Entered by hand as an image the content wants but has not loaded; attaching a layer with this
  // content is what loads it.
  content->deferred_images_[sky] = DeferredImageUse{1, 0};
  EXPECT_EQ(world.manager->Renderer->GetImage(sky), nullptr);

  auto* first = world.AddTop<CSMLayer>(100, 100, "Data\\Panel.xml");
  auto* missing = world.AddTop<CSMLayer>(5, 5, "Data\\Missing.xml");
  // The attached layer gets the object loaded above and not a second copy.
  EXPECT_EQ(first->content_, content);
  EXPECT_NE(world.manager->Renderer->GetImage(sky), nullptr);
  EXPECT_FALSE(first->content_->content_first_);
  // The file's offset is added to the position given at the attach: 100 + 12 = 112 and 100 - 4 =
  // 96.
  EXPECT_EQ(first->GetScreenPosition(), (POINT{112, 96}));
  // A file that cannot be found leaves the layer usable, without a content and at its plain
  // position.
  EXPECT_EQ(missing->content_, nullptr);
  EXPECT_EQ(missing->GetScreenPosition(), (POINT{5, 5}));
  first->Release();
  // The only layer using the content is gone, so its deferred image is unloaded again.
  EXPECT_EQ(world.manager->Renderer->GetImage(sky), nullptr);
  // The factory table outlives the test, so the former entry is put back.
  RegisterXMLContent("Layer", previous);
}

TEST(Layer, CursorShapeAndDrag) {
  WidgetWorld world;
  auto* widget = world.AddTop<Widget>(0, 0, "w");
  auto* other = world.AddTop<Widget>(100, 0, "other");
  world.Frame();
  world.manager->OnMouseMove(0, 5, 5);
  ASSERT_EQ(world.manager->HoveredLayer, widget);
  // Locked first to show that a shape change from a layer that is not hovered still lifts the
  // lock, although the shape stays.
  world.manager->SetCursorLocked(true);
  other->ChangeCursorShape(kCursorText);  // not hovered: the cursor stays
  EXPECT_EQ(world.manager->GetCursorShape(), kCursorArrow);
  EXPECT_FALSE(world.manager->IsCursorLocked());
  widget->ChangeCursorShape(kCursorHand);
  EXPECT_EQ(world.manager->GetCursorShape(), kCursorHand);
  EXPECT_EQ(widget->cursor_shape_, kCursorHand);

  widget->BeginDrag(RECT{0, 0, 50, 10});
  EXPECT_EQ(world.manager->DraggedLayer, widget);
  events.clear();
  // The limit is 50 wide and 10 high, so x stays at 30 and y is cut from 40 to 10. The dragged
  // layer gets a drag and no ordinary move.
  world.manager->OnMouseMove(1, 30, 40);  // clamped into the limit
  EXPECT_EQ(events, (std::vector<std::string>{"w drag 30,10"}));
  widget->Release();  // a released layer is no longer dragged
  EXPECT_EQ(world.manager->DraggedLayer, nullptr);
}

TEST(Layer, HaloShadowAndBlits) {
  LayerWorld world;
  world.SolidImage(1000, 10, 6, 0xFFFFFFFF);
  CSMLayerContent content;
  content.packed_images_[1001] = PackedImageEntry{RECT{2, 1, 6, 5}, 1000};
  auto* layer = world.AddTop<CSMLayer>(0, 0);
  layer->content_ = &content;

  // The caller owns the returned image, hence the unique_ptr. The border of 4 goes on every side:
  // 10 + 8 = 18 wide and 6 + 8 = 14 high.
  std::unique_ptr<CSMImage> halo(layer->CreateHaloImageById(1000, 0x0000FF, 4, 2, 0));
  ASSERT_NE(halo, nullptr);
  EXPECT_EQ(halo->width_, 18);
  EXPECT_EQ(halo->height_, 14);
  // Row 7 and column 9 are the centre of the 18 x 14 halo, at 4 bytes a pixel.
  const uint8_t* middle = halo->Row(7) + 4 * 9;
  EXPECT_EQ(middle[2], 0xFF);  // red: the colour's bytes
  EXPECT_GT(middle[3], 0);      // the glow's alpha under the image
  EXPECT_LT(halo->Row(0)[3], middle[3]);  // fading towards the corners
  std::unique_ptr<CSMImage> packed_halo(layer->CreateHaloImageById(1001, 0, 3, 2, 0));
  EXPECT_EQ(packed_halo->width_, 10);  // the packed rectangle's 4 x 4 plus 3 around
  std::unique_ptr<CSMImage> shadow(layer->CreateShadowImage(world.manager->Renderer->GetImage(1000), nullptr));
  // A shadow adds 7 on every side: 10 + 14 = 24 and 6 + 14 = 20.
  EXPECT_EQ(shadow->width_, 24);
  EXPECT_EQ(shadow->height_, 20);
  EXPECT_GT(shadow->Row(10)[4 * 12 + 3], 0);
  EXPECT_EQ(layer->CreateHaloImageById(4242, 0, 3, 2, 0), nullptr);

  // A packed image into another image: its rectangle only, at the point.
  std::unique_ptr<CSMImage> target(world.manager->Renderer->CreateImage(8, 8));
  // Starts fully transparent, so the alpha bytes show exactly which pixels the blit wrote.
  target->Fill(0);
  // The 4 x 4 rectangle lands on columns 2 to 5 and rows 3 to 6. The checks take its first and
  // last pixel, then one just past its corner and one just above it.
  layer->BlitImageByIdAt(target.get(), 1001, 2, 3);
  EXPECT_EQ(target->Row(3)[4 * 2 + 3], 0xFF);
  EXPECT_EQ(target->Row(6)[4 * 5 + 3], 0xFF);
  EXPECT_EQ(target->Row(7)[4 * 6 + 3], 0);
  EXPECT_EQ(target->Row(2)[4 * 2 + 3], 0);
  layer->content_ = nullptr;
}

TEST(Layer, GridCells) {
  struct Case {
    int index, columns, rows, width, height;
    RECT cell;
  };
  // Cells are separated by a gap of 2: three of 32 and two gaps make 100, two of 24 and one gap
  // make 50. Index 5 is column 2, row 1, so it starts at 2 * 34 = 68 and 1 * 26 = 26. An index
  // outside the grid is clamped to the nearest end, and zero columns give an empty rectangle
  // instead of a division by zero.
  const Case cases[] = {
      {5, 3, 2, 100, 50, {68, 26, 100, 50}},  // cells of 32 x 24
      {9, 3, 2, 100, 50, {68, 26, 100, 50}},  // clamped to the last cell
      {-1, 3, 2, 100, 50, {0, 0, 32, 24}},
      {1, 2, 1, 42, 10, {22, 0, 42, 10}},
      {0, 0, 1, 42, 10, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(GetGridCellRect(c.index, c.columns, c.rows, c.width, c.height), c.cell);
}

}  // namespace
}  // namespace layer_test
