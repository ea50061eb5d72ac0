// The layer clock and the per-frame update: timers with their catch-up,
// delayed sounds, the alpha fade, the clock standing still while disabled,
// and frame processors, including handlers that delete processors, timers
// and layers in the middle of the walk that called them.
#include <functional>
#include <string>
#include <vector>

#include "runtime/sound/sound_controller.h"
#include "support/sine_wav.h"
#include "tests/ui/layers/layer_world.h"

namespace layer_test {
namespace {

std::vector<std::string> events;

class TimerLayer : public CSMLayer {
 public:
  bool OnTimer(int id, int firing, int param) override {
    events.push_back(std::to_string(GetTime()) + ":" + std::to_string(id) + "/" + std::to_string(firing) + "/" +
                     std::to_string(param));
    return on_timer ? on_timer(firing) : true;
  }
  void OnFadeDone() override { events.push_back("fade done " + std::to_string(alpha_)); }
  void OnNotify(int source, int event, int, intptr_t, int) override {
    events.push_back("notify " + std::to_string(source) + " " + std::to_string(event));
    if (on_notify) on_notify(source);
  }
  std::function<bool(int)> on_timer;
  std::function<void(int)> on_notify;
};

// Steps the layer itself at a game time (its clock started at 0).
void StepTo(LayerWorld& world, CSMLayer* layer, int time) {
  world.manager->GameTime = time;
  layer->Update(time);
}

TEST(LayerClock, Timers) {
  struct Case {
    const char* name;
    int interval, count;
    int stop_at;  // the firing whose handler answers false (-1: none)
    std::vector<int> updates;
    std::vector<std::string> fired;
    bool left;  // the timer is still there at the end
  };
  const Case cases[] = {
      {"due only when more than the interval passed", 1000, 1, -1, {999, 1000, 1001, 2500}, {"1001:9/0/4"}, false},
      {"a count of 3", 100, 3, -1, {101, 150, 201, 301, 401, 999}, {"101:9/0/4", "201:9/1/4", "301:9/2/4"}, false},
      {"a count of 0 repeats until the handler says no",
       100,
       0,
       2,
       {101, 201, 301, 401},
       {"101:9/0/4", "201:9/1/4", "301:9/2/4"},
       false},
      {"late by several intervals: one firing an update",
       1000,
       0,
       -1,
       {3500, 3516, 3532, 3548, 4000, 4001},
       {"3500:9/0/4", "3516:9/1/4", "3532:9/2/4", "4001:9/3/4"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerWorld world;
    world.manager->GameTime = 0;
    auto* layer = world.AddTop<TimerLayer>(0, 0);
    layer->Start(0);
    layer->on_timer = [&](int firing) { return firing != c.stop_at; };
    LayerTimer* timer = layer->AddTimer(9, c.interval, c.count, 4);
    EXPECT_EQ(timer->start, 0);
    events.clear();
    for (int time : c.updates) StepTo(world, layer, time);
    EXPECT_EQ(events, c.fired);
    EXPECT_EQ(layer->timers_.size(), c.left ? 1u : 0u);
  }
}

TEST(LayerClock, AnUnstartedLayerReadsZeroAndItsTimersWaitForTheStart) {
  LayerWorld world;
  world.manager->GameTime = 3000;
  auto* layer = world.AddTop<TimerLayer>(0, 0);
  layer->AddTimer(1, 1000, 1, 0);
  EXPECT_EQ(layer->GetTime(), 0);
  events.clear();
  StepTo(world, layer, 9000);  // not started: nothing
  layer->Start(9000);
  StepTo(world, layer, 10000);
  StepTo(world, layer, 10001);
  EXPECT_EQ(events, (std::vector<std::string>{"1001:1/0/0"}));
}

TEST(LayerClock, ADisabledLayerKeepsItsTime) {
  LayerWorld world;
  world.manager->GameTime = 0;
  auto* layer = world.AddTop<TimerLayer>(0, 0);
  layer->Start(0);
  layer->AddTimer(1, 1500, 1, 0);
  events.clear();
  world.manager->GameTime = 1000;
  layer->SetEnabled(false);
  StepTo(world, layer, 6000);
  EXPECT_EQ(layer->GetTime(), 1000);
  layer->SetEnabled(true);  // 5 s later: on from where it stopped
  EXPECT_EQ(layer->GetTime(), 1000);
  StepTo(world, layer, 6500);
  StepTo(world, layer, 6501);
  EXPECT_EQ(events, (std::vector<std::string>{"1501:1/0/0"}));

  // A layer disabled before its start starts frozen at 0, and a parent
  // enabled again does not run the clock of a child disabled in its own
  // right.
  auto* late = world.AddTop<TimerLayer>(0, 0);
  auto* child = world.AddChild<TimerLayer>(late, 0, 0);
  late->SetEnabled(false);
  child->SetEnabled(false);
  late->Start(7000);
  world.manager->GameTime = 8000;
  EXPECT_EQ(late->GetTime(), 0);
  late->SetEnabled(true);
  world.manager->GameTime = 8500;
  EXPECT_EQ(late->GetTime(), 500);
  EXPECT_EQ(child->GetTime(), 0);
  child->SetEnabled(true);
  world.manager->GameTime = 8600;
  EXPECT_EQ(child->GetTime(), 100);
}

TEST(LayerClock, FadeAlpha) {
  LayerWorld world;
  world.manager->GameTime = 0;
  auto* layer = world.AddTop<TimerLayer>(0, 0);
  layer->FadeAlpha(0, 255, 300);  // before the start: joins the update list then
  EXPECT_EQ(layer->alpha_, 1);
  EXPECT_FALSE(layer->registered_update_);
  layer->Start(0);
  EXPECT_TRUE(layer->registered_update_);
  events.clear();
  struct Step {
    int time, alpha;
  };
  for (Step step : {Step{150, 128}, Step{300, 255}, Step{301, 255}, Step{400, 255}}) {
    world.UpdateAt(step.time);  // through the manager's update list
    EXPECT_EQ(layer->alpha_, step.alpha) << step.time;
  }
  EXPECT_EQ(events, (std::vector<std::string>{"fade done 255"}));

  layer->FadeAlpha(255, 0, 500);
  world.UpdateAt(901);
  EXPECT_EQ(layer->alpha_, 0);
  EXPECT_FALSE(layer->visible_);
  EXPECT_EQ(layer->fade_duration_, 0);
}

TEST(LayerClock, PlaySoundDelayed) {
  LayerWorld world;
  world.platform.files.SetFile("\\Sounds\\chime.wav", test_support::SineWav(0.5));
  ASSERT_TRUE(world.manager->SoundController->LoadSample(77, "\\Sounds\\chime.wav", false));
  world.manager->GameTime = 0;
  auto* layer = world.AddTop<TimerLayer>(0, 0);
  layer->Start(0);
  layer->PlaySoundDelayed(77, 200);
  auto loudness = [&] {
    world.platform.audio.Pump(512, 512);
    float peak = 0;
    for (float sample : world.platform.audio.last_block()) peak = std::max(peak, std::abs(sample));
    return peak;
  };
  StepTo(world, layer, 200);
  EXPECT_EQ(loudness(), 0.0f);
  StepTo(world, layer, 201);
  EXPECT_GT(loudness(), 0.1f);
  EXPECT_TRUE(layer->timers_.empty());
}

// A processor that logs its calls; its update can run an action (which may
// delete it) and report an event to its layer.
class Probe : public CSMFrameProcessor {
 public:
  Probe(std::string name, int kind, bool remove_when_done = false)
      : name_(std::move(name)), remove_when_done_(remove_when_done) {
    kind_ = kind;
  }
  ~Probe() override { events.push_back(name_ + " deleted"); }
  void Pause(bool) override {}
  bool RemoveWhenDone() override { return remove_when_done_; }
  void OnAttach() override { events.push_back(name_ + " attached"); }
  bool Update(int now) override {
    events.push_back(name_ + " update " + std::to_string(now));
    if (report) Notify(kNotifyStarted);
    finished_ = finish;
    return changes;
  }
  void Draw() override {}
  void Suspend(bool suspended) override { events.push_back(name_ + (suspended ? " suspended" : " resumed")); }
  void Rewind() override { events.push_back(name_ + " rewound"); }

  bool report = false;
  bool finish = false;
  bool changes = false;

 private:
  std::string name_;
  bool remove_when_done_;
};

TEST(LayerClock, ProcessorsRunOnTheGameTimeAndGoWhenFinished) {
  LayerWorld world;
  world.manager->GameTime = 500;
  auto* layer = world.AddTop<TimerLayer>(0, 0);
  auto* a = new Probe("a", kProcessorAnimationEffect);
  auto* c = new Probe("c", kProcessorAnimationEffect);
  events.clear();
  layer->AddFrameProcessor(a);
  layer->AddFrameProcessor(c);
  auto* b = new Probe("b", kProcessorAnimation);
  layer->InsertFrameProcessor(b, c);
  a->id_ = 11;
  EXPECT_EQ(layer->FindFrameProcessor(11), a);
  EXPECT_EQ(layer->FindFrameProcessor(12), nullptr);
  layer->Start(500);  // processors: onto the update list
  EXPECT_TRUE(layer->registered_update_);
  b->finish = true;
  c->changes = true;
  events.clear();
  world.UpdateAt(1700);
  EXPECT_EQ(events, (std::vector<std::string>{"a update 1700", "b update 1700", "c update 1700", "b deleted"}));
  EXPECT_EQ(layer->frame_processors_, (std::list<CSMFrameProcessor*>{a, c}));
  EXPECT_EQ(RedrawNeeded, 1);

  events.clear();
  layer->SetEnabled(false);
  layer->SetVisible(false);
  world.UpdateAt(1800);  // a disabled or hidden layer does not update
  layer->SetEnabled(true);
  EXPECT_EQ(events, (std::vector<std::string>{"a suspended", "c suspended", "a resumed", "c resumed"}));
}

TEST(LayerClock, ResetFrameProcessors) {
  LayerWorld world;
  auto* layer = world.AddTop<TimerLayer>(0, 0);
  layer->AddFrameProcessor(new Probe("animation", kProcessorAnimation));
  layer->AddFrameProcessor(new Probe("effect", kProcessorAnimationEffect));
  layer->AddFrameProcessor(new Probe("one-shot", kProcessorAnimationEffect, true));
  layer->AddFrameProcessor(new Probe("file", kProcessorAnimationFile));
  layer->AddFrameProcessor(new Probe("engine", kProcessorParticleEngine));
  layer->AddFrameProcessor(new Probe("countdown", kProcessorCountdown));
  events.clear();
  layer->ResetFrameProcessors();
  // The one-shot goes once the reset is over.
  EXPECT_EQ(events, (std::vector<std::string>{"animation rewound", "effect rewound", "engine rewound",
                                              "countdown rewound", "one-shot deleted"}));
  EXPECT_EQ(layer->frame_processors_.size(), 5u);
}

class ReportingScreen : public TestScreen {
 public:
  void OnNotify(int source, int event, int, intptr_t, int) override {
    events.push_back("screen " + std::to_string(source) + " " + std::to_string(event));
    if (on_notify) on_notify();
  }
  std::function<void()> on_notify;
};

// Under the sanitizers: nothing freed is touched again.
TEST(LayerClock, HandlersMayDeleteProcessorsTimersAndLayersDuringTheWalk) {
  LayerWorld world;
  world.manager->GameTime = 0;

  // A processor's report deletes it and its neighbour; the third still runs.
  auto* layer = world.AddTop<TimerLayer>(0, 0);
  auto* first = new Probe("first", kProcessorAnimationEffect);
  auto* second = new Probe("second", kProcessorAnimationEffect);
  auto* third = new Probe("third", kProcessorAnimationEffect);
  first->report = first->notify_layer_ = true;
  first->id_ = 1;
  for (Probe* probe : {first, second, third}) layer->AddFrameProcessor(probe);
  layer->Start(0);
  layer->on_notify = [&](int) {
    layer->DeleteFrameProcessor(first);
    layer->DeleteFrameProcessor(second);
    layer->ResetFrameProcessors();
  };
  events.clear();
  world.UpdateAt(100);
  EXPECT_EQ(events, (std::vector<std::string>{"first update 100", "notify 1 3", "third rewound", "third update 100",
                                              "first deleted", "second deleted"}));
  EXPECT_EQ(layer->frame_processors_, (std::list<CSMFrameProcessor*>{third}));

  // A timer's handler has the parent delete the layer whose update runs.
  auto* parent = world.AddTop<TimerLayer>(0, 0);
  auto* doomed = world.AddChild<TimerLayer>(parent, 0, 0);
  doomed->AddFrameProcessor(new Probe("doomed's", kProcessorAnimation));
  doomed->AddTimer(1, 10, 0, 0);
  doomed->AddTimer(2, 10, 0, 0);
  parent->Start(0);
  doomed->on_timer = [&](int) {
    parent->children_.clear();
    doomed->Release();
    delete doomed;
    return true;
  };
  events.clear();
  world.UpdateAt(200);
  // The update list runs newest first.
  EXPECT_EQ(events, (std::vector<std::string>{"200:2/0/0", "doomed's deleted", "third update 200"}));

  // The screen's handler of a processor's report releases the layer; the
  // layer is then not told, and its processors go after the walk.
  auto screen = std::make_unique<ReportingScreen>();
  auto* owner = new TimerLayer;
  owner->AttachTo(world.manager.get(), 0, 0, screen.get(), nullptr);
  screen->layers_.push_back(owner);
  auto* reporter = new Probe("reporter", kProcessorAnimationEffect);
  reporter->report = reporter->notify_screen_ = reporter->notify_layer_ = true;
  reporter->id_ = 5;
  owner->AddFrameProcessor(reporter);
  owner->Start(0);
  screen->on_notify = [&] { screen->DeleteLayers(); };
  events.clear();
  world.UpdateAt(300);
  EXPECT_EQ(events, (std::vector<std::string>{"reporter update 300", "screen 5 3", "reporter deleted",
                                              "third update 300"}));
}

}  // namespace
}  // namespace layer_test
