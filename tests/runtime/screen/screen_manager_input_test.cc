// Input routing: which registered layer gets a button, key or character,
// capture, double clicks, drag, hover, the letterbox and the windowed-mode
// button.
#include <gtest/gtest.h>

#include "screen_manager_fakes.h"

namespace {

using screen_test::FakeLayer;
using screen_test::ManagerWorld;

// Feeds mouse, key and character events to a manager and reads from the shared log which layer got
// them, in that layer's own coordinates. Layers are registered per kind of event, and the newest
// registered one is asked first. The fixtures start the manager and, for plain routing, push a
// screen and run a frame before clearing the log, so that the lines compared come from the events
// alone. The letterbox fixture adds the step from window points to picture points. The last tests
// cover cursor shapes and the drawn cursor.
struct Routing : ::testing::Test {
  Routing() {
    world.manager->PushScreen(world.Screen("screen"), false, false);
    world.manager->RunFrame();
    world.log.lines.clear();
  }
  // The fixture keeps the layer until the test ends. It is not registered here, so a test chooses
  // which events it can get. Holding it by unique_ptr keeps its address when the vector grows.
  FakeLayer* Layer(const std::string& name, RECT area) {
    layers.push_back(std::make_unique<FakeLayer>(&world.log, name, area));
    return layers.back().get();
  }
  CSMScreenManager& manager() { return *world.manager; }
  std::vector<std::string>& lines() { return world.log.lines; }

  ManagerWorld world;
  std::vector<std::unique_ptr<FakeLayer>> layers;
};

TEST_F(Routing, ButtonsGoToTheNewestHitLayerThatTakesInput) {
  FakeLayer* back = Layer("back", {0, 0, 400, 400});
  // This area lies wholly inside the other, so 150,160 hits both layers and 50,50 hits just the
  // back one.
  FakeLayer* front = Layer("front", {100, 100, 300, 300});
  manager().AddMouseLayer(back);
  manager().AddMouseLayer(front);

  struct Case {
    const char* what;
    bool front_consumes;
    bool front_visible;
    bool front_gated;  // active only when shown
    int x, y;
    std::vector<std::string> expected;
  };
  // The front layer's corner is at 100,100, which turns the point 150,160 into 50,60; the back
  // layer starts at 0,0 and sees it unchanged. The last row shows that hiding alone does not stop
  // input: the layer must also be active only when shown.
  const Case cases[] = {
      {"newest first", true, true, true, 150, 160, {"front ldown 50,60"}},
      {"passes on when not consumed", false, true, true, 150, 160, {"front ldown 50,60", "back ldown 150,160"}},
      {"outside the newest", true, true, true, 50, 50, {"back ldown 50,50"}},
      {"hidden layer skipped", true, false, true, 150, 160, {"back ldown 150,160"}},
      {"hidden layer taking input", true, false, false, 150, 160, {"front ldown 50,60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two layers are shared by the rows, so all three switches are set again for each.
    front->consume = c.front_consumes;
    front->visible_ = c.front_visible;
    front->active_only_when_shown_ = c.front_gated;
    lines().clear();
    manager().OnLButtonDown(0, c.x, c.y);
    EXPECT_EQ(lines(), c.expected);
  }
}

TEST_F(Routing, CaptureTakesEveryButton) {
  FakeLayer* button = Layer("button", {0, 0, 10, 10});
  FakeLayer* other = Layer("other", {0, 0, 1024, 768});
  manager().AddMouseLayer(other);
  // The button is not registered and the points lie outside its area, while the other layer covers
  // the whole picture. The capture alone decides who gets the clicks.
  manager().CaptureLayer = button;
  manager().OnLButtonDown(0, 500, 500);
  manager().OnLButtonUp(0, 501, 502);
  EXPECT_EQ(lines(), (std::vector<std::string>{"button ldown 500,500", "button lup 501,502"}));
  // A pushed screen takes the capture away.
  manager().PushScreen(world.Screen("dialog"), true, false);
  // The layer is told about the loss as well as being dropped, so it can put away a pressed state.
  EXPECT_TRUE(world.log.Has("button capture-lost"));
  EXPECT_EQ(manager().CaptureLayer, nullptr);
}

TEST_F(Routing, ConsumedDoubleClickSwallowsTheButtonUp) {
  FakeLayer* list = Layer("list", {0, 0, 200, 200});
  FakeLayer* plain = Layer("plain", {300, 0, 500, 200});
  list->accepts_double_clicks_ = true;
  manager().AddMouseLayer(list);
  manager().AddMouseLayer(plain);

  manager().OnLButtonDown(0, 10, 10);
  manager().OnLButtonUp(0, 10, 10);
  manager().OnLButtonDblClk(0, 10, 10);
  manager().OnLButtonUp(0, 10, 10);  // swallowed
  manager().OnLButtonUp(0, 10, 10);  // an unrelated later one is not
  // Five events give four lines. The double click that was consumed swallows exactly one
  // button-up, and the next one is delivered.
  EXPECT_EQ(lines(), (std::vector<std::string>{"list ldown 10,10", "list lup 10,10", "list ldbl 10,10",
                                               "list lup 10,10"}));
  lines().clear();
  // On a layer without double clicks it is a second button-down.
  manager().OnLButtonDblClk(0, 310, 10);
  manager().OnLButtonUp(0, 310, 10);
  // The second press arrived as a plain button-down, so its button-up has to follow. The x of 310
  // less the layer's left edge of 300 gives 10.
  EXPECT_EQ(lines(), (std::vector<std::string>{"plain ldown 10,10", "plain lup 10,10"}));
  lines().clear();
  // The same for the right button; the swallow flag is shared.
  manager().OnRButtonDblClk(0, 10, 10);
  manager().OnRButtonUp(0, 10, 10);
  EXPECT_EQ(lines(), (std::vector<std::string>{"list rdbl 10,10"}));
}

// The second press of a double click goes to the screens that took the
// first: when the first click closed the top screen (the one below comes
// back) or opened one, nothing gets the second press or its button-up.
TEST(DoubleClickRouting, NotToAScreenThatBecameActiveBetweenItsPresses) {
  for (const bool closes : {true, false}) {
    SCOPED_TRACE(closes ? "the first click closes the top screen" : "the first click opens a screen");
    ManagerWorld world;
    CSMScreenManager& manager = *world.manager;
    manager.PushScreen(world.Screen("menu"), false, false);
    manager.RunFrame();
    FakeLayer below(&world.log, "below", {0, 0, 200, 200});
    // Both layers cover the same area, so the position of the click cannot decide between them.
    FakeLayer above(&world.log, "above", {0, 0, 200, 200});
    manager.AddMouseLayer(&below);
    FakeLayer* clicked = &below;
    FakeLayer* other = &above;
    if (closes) {
      manager.PushScreen(world.Screen("dialog"), true, false);
      manager.RunFrame();
      manager.AddMouseLayer(&above);
      // With a dialog on top, its layer is the one clicked first and the layer below is the one
      // that must get nothing.
      std::swap(clicked, other);
    }
    int events = 0;
    // The button acts on its release; the screen that went stops taking
    // input, the one that came starts.
    clicked->on_click = [&] {
      // The callback runs for the press, which makes 1, and for the release, which makes 2. It
      // acts on the release alone; later events return here.
      if (++events != 2) return;
      if (closes) {
        manager.CloseTopScreen();
      } else {
        manager.PushScreen(world.Screen("dialog"), true, false);
        manager.AddMouseLayer(&above);
      }
      // Once this layer is out of the list, the other one is the sole candidate for the second
      // press.
      manager.RemoveMouseLayer(clicked);
    };
    manager.OnLButtonDown(0, 10, 10);
    manager.OnLButtonUp(0, 10, 10);
    manager.OnLButtonDblClk(0, 10, 10);
    manager.OnLButtonUp(0, 10, 10);
    const std::string name = other == &below ? "below" : "above";
    // All three forms are counted, since a misrouted second press could arrive as a double click
    // or as a plain button-down.
    EXPECT_EQ(world.log.Count(name + " ldown 10,10") + world.log.Count(name + " lup 10,10") +
                  world.log.Count(name + " ldbl 10,10"),
              0);
    // The next click is a click of its own.
    manager.OnLButtonDown(0, 10, 10);
    // Ignoring the double click must not leave anything blocked: a fresh press reaches the layer
    // that is there now.
    EXPECT_TRUE(world.log.Has(name + " ldown 10,10"));
    // The layers are declared after the world and so are destroyed before its manager, which must
    // not keep pointers to them.
    manager.ForgetLayer(&below);
    manager.ForgetLayer(&above);
  }
}

TEST_F(Routing, LayerThatDeletesItselfDuringAClick) {
  auto* lower = Layer("lower", {0, 0, 100, 100});
  manager().AddMouseLayer(lower);
  // Two layers that go away while handling the click and answer false: the
  // walk goes on to the next one safely.
  for (int i = 0; i < 2; ++i) {
    auto* doomed = new FakeLayer(&world.log, "doomed", {0, 0, 100, 100});
    doomed->consume = false;
    doomed->on_click = [this, doomed] {
      // The manager has to drop its pointers before the object goes. The lambda runs from the copy
      // made in Got, so its captures outlast the layer.
      manager().ForgetLayer(doomed);
      delete doomed;
    };
    manager().AddMouseLayer(doomed);
    // Also registered for hover, so the move below makes one of them the hovered layer and
    // forgetting it must clear that pointer too.
    manager().AddHoverLayer(doomed);
  }
  manager().OnMouseMove(0, 50, 50);
  manager().OnLButtonDown(0, 50, 50);
  EXPECT_EQ(world.log.Count("doomed ldown 50,50"), 2);
  EXPECT_TRUE(world.log.Has("lower ldown 50,50"));
  EXPECT_EQ(manager().HoveredLayer, nullptr);
  manager().OnLButtonDown(0, 60, 60);
  EXPECT_EQ(lines().back(), "lower ldown 60,60");
}

TEST_F(Routing, HoverEnterLeaveAndTheCursorShape) {
  FakeLayer* button = Layer("button", {100, 100, 200, 150});
  button->cursor_shape_ = kCursorHand;
  manager().AddHoverLayer(button);
  manager().OnMouseMove(0, 120, 120);
  EXPECT_EQ(manager().HoveredLayer, button);
  EXPECT_EQ(manager().GetCursorShape(), kCursorHand);
  manager().OnMouseMove(0, 130, 120);
  manager().OnMouseMove(0, 500, 500);
  // The second move stayed inside the button, so it adds no further enter line.
  EXPECT_EQ(lines(), (std::vector<std::string>{"button enter", "button leave"}));
  EXPECT_EQ(manager().HoveredLayer, nullptr);
  EXPECT_EQ(manager().GetCursorShape(), kCursorArrow);
  // Losing the focus lets a hovered layer and the capture go.
  manager().OnMouseMove(0, 120, 120);
  manager().CaptureLayer = button;
  lines().clear();
  manager().SetActive(false);
  // The order is fixed: the hovered layer is left, the capture is lost, and then the screen hears
  // that the application is inactive.
  EXPECT_EQ(lines(), (std::vector<std::string>{"button leave", "button capture-lost", "screen app-off"}));
  EXPECT_EQ(manager().CaptureLayer, nullptr);
  EXPECT_EQ(manager().HoveredLayer, nullptr);
}

TEST_F(Routing, MouseMovesGoToTheFirstHitLayer) {
  FakeLayer* a = Layer("a", {0, 0, 100, 100});
  FakeLayer* b = Layer("b", {50, 50, 150, 150});
  manager().AddMouseMoveLayer(a);
  manager().AddMouseMoveLayer(b);
  manager().OnMouseMove(0, 60, 70);
  manager().OnMouseMove(0, 10, 20);
  // The point 60,70 is inside both areas and goes to the newer layer, whose corner is at 50,50.
  // The point 10,20 is inside the older one alone. The coordinates come out equal, so the names
  // tell them apart.
  EXPECT_EQ(lines(), (std::vector<std::string>{"b move 10,20", "a move 10,20"}));
}

TEST_F(Routing, KeysStopAtTheFirstTakerCharactersReachAll) {
  // An empty area is enough, because keys and characters are not placed by position.
  FakeLayer* first = Layer("first", {});
  FakeLayer* second = Layer("second", {});
  manager().AddKeyDownLayer(first);
  manager().AddKeyDownLayer(second);
  manager().AddCharLayer(first);
  manager().AddCharLayer(second);
  manager().OnKeyDown(37, 1, 0);
  // From here the newer layer lets keys pass, so key 39 reaches both while key 37 stopped at the
  // first one asked. Characters have no answer to stop them.
  second->consume = false;
  manager().OnKeyDown(39, 1, 0);
  manager().OnChar('a', 1, 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"second key 37", "second key 39", "first key 39", "second char 97",
                                               "first char 97"}));
  lines().clear();
  manager().OnChar(9, 1, 0);
  // The two calls to OnChar have the same arguments, so the direction comes from the held Shift
  // key. The tab character still reaches the layers before the focus moves.
  world.platform.windows.held_keys.push_back(platform::vk::kShift);
  manager().OnChar(9, 1, 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"second char 9", "first char 9", "screen focus-next", "second char 9",
                                               "first char 9", "screen focus-previous"}));
}

TEST_F(Routing, DragModes) {
  FakeLayer* knob = Layer("knob", {100, 100, 120, 120});
  // BeginDrag takes no point, so the place where the knob is grabbed comes from here: 10 pixels
  // inside its corner.
  world.cursors.mouse = {110, 110};
  struct Case {
    int flags;
    std::vector<POINT> moves;
    std::vector<std::string> expected;
    POINT final_position;
  };
  // The limit spans 0 to 200 across and has no height, so y stays at 100. In the second row the
  // mouse point itself is clamped: 150 less the knob's 100 gives 50, and 400 becomes 200 and gives
  // 100. Both 500 and 205 clamp to 200 again and are silent, and 190 gives 90.
  const Case cases[] = {
      // The manager moves the layer within the limit.
      {kDragMoveLayer, {{130, 110}, {400, 110}, {-50, 110}}, {}, {0, 100}},
      // Clamped reports: nothing while the clamped point stays the same.
      {kDragReportClamped,
       {{150, 110}, {400, 110}, {500, 110}, {205, 110}, {190, 130}},
       {"knob drag 50,0", "knob drag 100,0", "knob drag 90,0"},
       {100, 100}},
  };
  for (const Case& c : cases) {
    // The first row leaves the knob at 0, so its place is restored before each drag.
    knob->x_ = 100;
    knob->y_ = 100;
    lines().clear();
    manager().BeginDrag(knob, c.flags, {0, 100, 200, 100});
    EXPECT_TRUE(world.cursors.captured);
    for (POINT p : c.moves) manager().OnMouseMove(platform::kMouseLeft, p.x, p.y);
    std::vector<std::string> knob_lines;
    for (const auto& line : lines()) {
      if (line.starts_with("knob")) knob_lines.push_back(line);
    }
    EXPECT_EQ(knob_lines, c.expected);
    EXPECT_EQ((POINT{knob->x_, knob->y_}), c.final_position);
    manager().OnLButtonUp(0, 7, 8);
    // The end is reported relative to the knob and is not clamped. For a knob at 100,100 the
    // release at 7,8 reads -93,-92.
    EXPECT_EQ(lines().back(), "knob drag-end " + std::to_string(7 - knob->x_) + "," + std::to_string(8 - knob->y_));
    EXPECT_EQ(manager().DraggedLayer, nullptr);
    EXPECT_FALSE(world.cursors.captured);
  }
}

TEST_F(Routing, ClipboardTextIsBoundedAndStopsAtZero) {
  CSMString text;
  EXPECT_FALSE(manager().GetClipboardText(&text));
  world.clipboard.has_text = true;
  // The length of 9 counts the zero in the middle; without it the string would end at the zero and
  // the test would prove nothing.
  world.clipboard.contents = std::string("Mira\0rest", 9);
  ASSERT_TRUE(manager().GetClipboardText(&text));
  EXPECT_STREQ(text, "Mira");
  world.clipboard.contents = std::string(100000, 'x');
  ASSERT_TRUE(manager().GetClipboardText(&text));
  // Text that is too long is cut to the limit, and the call still succeeds.
  EXPECT_EQ(text.GetLength(), static_cast<int>(kMaxClipboardText));
  EXPECT_TRUE(manager().SetClipboardText("Potion"));
  EXPECT_EQ(world.clipboard.contents, "Potion");
}

// Full screen, letterboxed at 1280 x 1024 into (0, 64, 1280, 1024).
struct LetterboxRouting : ::testing::Test {
  LetterboxRouting() {
    world.device.letterbox = true;
    world.device.viewport = {0, 64, 1280, 1024};
    world.device.extent = {1024, -51};
    // The world started its manager before the letterbox values were set, so a new one is started
    // that sees them from the beginning.
    world.manager.reset();
    world.manager = std::make_unique<CSMScreenManager>();
    world.manager->UseDevice(&world.device);
    // An ASSERT macro returns from the function and cannot be used in a constructor, hence EXPECT.
    EXPECT_TRUE(world.manager->Init(nullptr, true, -1));
  }
  ManagerWorld world;
};

TEST_F(LetterboxRouting, WindowPointsBecomePicturePoints) {
  POINT point;
  world.manager->ScreenToPicture(640, 544, &point);
  // The picture is 1024 wide on 1280 pixels, a scale of 1.25, and starts 64 down: 640 / 1.25 is
  // 512 and (544 - 64) / 1.25 is 384.
  EXPECT_EQ(point, (POINT{512, 384}));
  world.manager->ScreenToPicture(0, 0, &point);
  // Points in the bar lie above the picture and keep a negative y: -64 / 1.25 is -51.2, which
  // becomes -51.
  EXPECT_EQ(point, (POINT{0, -51}));
  FakeLayer layer(&world.log, "layer", {500, 380, 520, 390});
  world.manager->AddMouseLayer(&layer);
  world.manager->OnLButtonDown(0, 640, 544);
  EXPECT_EQ(world.log.lines.back(), "layer ldown 12,4");
  world.manager->ForgetLayer(&layer);
}

// A stale letterbox flag must not move the points of a window.
TEST_F(LetterboxRouting, InAWindowClientPointsArePicturePoints) {
  // Just the mode changes here; the device goes on reporting an active letterbox. It is set back
  // to 1 at the end, since the fixture's manager was started in full screen.
  FullScreenMode = 0;
  POINT point;
  world.manager->ScreenToPicture(512, 384, &point);
  EXPECT_EQ(point, (POINT{512, 384}));
  FakeLayer layer(&world.log, "layer", {500, 380, 520, 390});
  world.manager->AddMouseLayer(&layer);
  world.manager->OnLButtonDown(0, 512, 384);
  EXPECT_EQ(world.log.lines.back(), "layer ldown 12,4");
  world.manager->ForgetLayer(&layer);
  FullScreenMode = 1;
}

TEST_F(LetterboxRouting, WindowedModeButtonSitsInTheDisplayCorner) {
  // The button is 16 pixels square and starts at the top of the extent, -51, so it ends at -35,
  // still inside the bar.
  EXPECT_EQ(WindowedModeButtonRect, (RECT{1008, -51, 1024, -35}));
  // A layer also takes the click; the game still goes to a window.
  FakeLayer layer(&world.log, "layer", {0, -100, 1024, 768});
  world.manager->AddMouseLayer(&layer);
  int inits = static_cast<int>(world.device.inits.size());
  world.manager->OnMouseMove(0, 1270, 10);
  EXPECT_EQ(world.manager->GetCursorShape(), kCursorHand);
  world.manager->OnLButtonDown(0, 1270, 10);
  EXPECT_TRUE(world.log.Has("layer ldown 1016,57"));  // picture (1016, -43)
  ASSERT_EQ(static_cast<int>(world.device.inits.size()), inits + 1);
  EXPECT_EQ(world.device.inits.back(), (screen_test::FakeDevice::InitCall{false, false, true}));
  EXPECT_EQ(FullScreenMode, 0);
  world.manager->ForgetLayer(&layer);
}

// While a layer holds the capture, a click on the button is the capture
// layer's like every other click; a layer that takes the capture with this
// very click still lets the game go to a window.
TEST_F(LetterboxRouting, TheWindowedModeButtonWaitsForTheCapture) {
  FakeLayer holder(&world.log, "holder", {0, 0, 100, 100});
  world.manager->AddMouseLayer(&holder);
  // The point clicked lies far outside this layer, so the capture is what brings it the click.
  world.manager->CaptureLayer = &holder;
  size_t inits = world.device.inits.size();
  world.manager->OnLButtonDown(0, 1270, 10);
  EXPECT_TRUE(world.log.Has("holder ldown 1016,-43"));
  EXPECT_EQ(world.device.inits.size(), inits);
  EXPECT_EQ(FullScreenMode, 1);
  world.manager->OnLButtonUp(0, 1270, 10);
  world.manager->CaptureLayer = nullptr;

  FakeLayer grabber(&world.log, "grabber", {0, -100, 1024, 768});
  world.manager->AddMouseLayer(&grabber);
  // The capture is taken while the click is being handled, so what counts for the button is
  // whether a capture was held before the click was passed on.
  grabber.on_click = [&] { world.manager->CaptureLayer = &grabber; };
  world.manager->OnLButtonDown(0, 1270, 10);
  EXPECT_EQ(world.device.inits.size(), inits + 1);
  EXPECT_EQ(FullScreenMode, 0);
  world.manager->ForgetLayer(&grabber);
  world.manager->ForgetLayer(&holder);
}

TEST_F(LetterboxRouting, BarsAndButtonAreDrawnInFullScreen3D) {
  Renderer3D = 1;
  RedrawNeeded = 1;
  world.manager->RunFrame();
  // The fills reach from -52 to 0 and from 768 to 820, one pixel deeper than the extent's 51 on
  // both sides of the picture.
  EXPECT_EQ(world.device.fills,
            (std::vector<RECT>{{0, -1 - 51, 1024, 0}, {0, 768, 1024, 769 + 51}}));
  ASSERT_FALSE(world.device.images.empty());
  // The button has to be the last image drawn so that nothing covers it. The 51 here is an image
  // id and has nothing to do with the extent.
  EXPECT_EQ(world.device.images.back().id, 51);
  EXPECT_EQ(world.device.images.back().x, 1009);
  EXPECT_EQ(world.device.images.back().y, -47);
  // The button's y is negative, above the picture, so it is drawn without clipping.
  EXPECT_FALSE(world.device.images.back().clip);
}

}  // namespace

namespace {

TEST(ScreenManagerCursors, MadeFromOurImagesWithTheirHotSpots) {
  ManagerWorld world;
  struct Shape {
    int shape;
    int hot_x, hot_y;
  };
  const Shape shapes[] = {{kCursorArrow, 5, 1}, {kCursorHand, 8, 1}, {kCursorText, 15, 13},
                          {kCursorGrab, 9, 3},  {kCursorMagnifier, 10, 10}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.shape);
    world.manager->SetCursorShape(s.shape);
    const auto* made = world.cursors.Find(world.cursors.shown);
    ASSERT_NE(made, nullptr);
    // A cursor made from our own images is not marked as a system one; the wait cursor further
    // down is.
    ASSERT_FALSE(made->system);
    EXPECT_EQ(made->width, 32);
    EXPECT_EQ(made->height, 32);
    EXPECT_EQ(made->hot_x, s.hot_x);
    EXPECT_EQ(made->hot_y, s.hot_y);
    // The drawing reaches the hot spot: some pixel next to it is not clear.
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        int x = s.hot_x + dx;
        int y = s.hot_y + dy;
        // The top byte of a pixel is its alpha, and a row is 32 pixels long, as checked above.
        if (x >= 0 && y >= 0 && x < 32 && y < 32 && (made->pixels[y * 32 + x] >> 24) > 0) near = true;
      }
    }
    EXPECT_TRUE(near);
  }
  world.manager->SetCursorShape(kCursorWait);
  ASSERT_NE(world.cursors.Find(world.cursors.shown), nullptr);
  EXPECT_TRUE(world.cursors.Find(world.cursors.shown)->system);
  world.manager->SetCursorShape(kCursorNone);
  EXPECT_EQ(world.cursors.shown, 0);
}

TEST(ScreenManagerCursors, DrawnCursorFollowsTheMouse) {
  ManagerWorld world;
  Renderer3D = 1;
  CustomCursor = 1;
  CSMScreenManager& manager = *world.manager;
  world.cursors.mouse = {100, 200};
  manager.SetCursorShape(kCursorHand);
  EXPECT_TRUE(manager.IsCursorDirty());
  manager.RenderFrame(false);
  EXPECT_EQ(world.device.cursor_image, 70);
  // The hand's hot spot is 8,1, so with the mouse at 100,200 the 32-pixel image starts at 92,199.
  EXPECT_EQ(world.device.cursor_rect, (RECT{92, 199, 124, 231}));
  EXPECT_EQ(world.cursors.shown, 0);  // the system cursor is hidden
  EXPECT_FALSE(manager.IsCursorDirty());
  // Every second new mouse position marks the cursor dirty.
  manager.SetCursorLocked(true);  // no shape changes in between
  int presents = world.device.presents;
  for (int i = 1; i <= 6; ++i) {
    // The cursor is placed from the position the cursor service reports, so that is moved along
    // with each event.
    world.cursors.mouse = {100 + i, 200};
    manager.OnMouseMove(0, 100 + i, 200);
  }
  // Six moves give three presents, one for every second position.
  EXPECT_EQ(world.device.presents - presents, 3);
  // Outside the window: the system arrow, no drawn cursor.
  world.cursors.mouse_over_window = false;
  manager.RenderFrame(false);
  EXPECT_EQ(world.device.cursor_image, -1);
  EXPECT_NE(world.cursors.shown, 0);
}

}  // namespace
