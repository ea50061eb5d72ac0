// The play screen on the data set of this build, headless, on the software
// path, played by the game driver:
//  - opening Brambleby Mill's first visit from "Resources.mwr" to the end of
//    its first drawn frame: cold (the scene's files never read in the
//    process; every cold run is a child process of its own, the table gives
//    the median) and warm (opened again, its documents and pictures cached);
//  - a busy frame of the search: the glow of the object under the pointer,
//    the ingredient panel sliding, a find swelling and fading, the find
//    list's rows, beside pixman composing the same pictures.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_world.h"
#include "game/game_driver.h"
#include "gamedata/players/user_data.h"
#include "gamedata/players/user_list_data.h"
#include "gamedata/resource_name_table.h"
#include "gamedata/scene/zandric_scene.h"
#include "play/layer/zandric_layer.h"
#include "play/panels/inventory_panels.h"
#include "play/screens/zandric_screen.h"
#include "play/effects/effects_layer.h"
#include "runtime/image/image.h"
#include "runtime/render/renderer.h"
#include "runtime/resources/resource_manager.h"
#include "runtime/screen/screen_manager.h"
#include "ui/animation/animation_effect.h"
#include "ui/content/layer_content.h"

#ifdef HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kBrambleby = 3;
constexpr int kColdRuns = 7;

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A game on the main menu with a player placed on the search.
struct Game {
  Game() {
    if (!driver.Start() || !driver.PassSplashScreens()) std::abort();
    const int32_t id = UserList.AddPlayer("Ada");
    UserList.CurrentPlayerId = id;
    CurrentUser.Reset(id);
    CurrentUser.Name = "Ada";
    // No one-time hint interrupts the frames timed.
    CurrentUser.ShownHintBits = ~0u;
    CurrentSceneIndex = kBrambleby;
    CurrentVisitIndex = 0;
    CurrentActivityIndex = 0;
  }
  // The play screen pushed (its layers built at once) and its first frame
  // drawn; answers the screen.
  CGameZandricScreen* Open() {
    auto* screen = new CGameZandricScreen(false);
    driver.Manager().PushScreen(screen, false, false);
    driver.Frame();
    return screen;
  }
  game_test::GameDriver driver;
};

// ---- Opening the visit -------------------------------------------------------------------

double ColdOpenMs() {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    double ms = -1;
    {
      Game game;
      const auto start = std::chrono::steady_clock::now();
      game.Open();
      ms = MsSince(start);
    }
    if (write(pipe_ends[1], &ms, sizeof(ms)) != sizeof(ms)) _exit(1);
    _exit(0);
  }
  close(pipe_ends[1]);
  double ms = -1;
  if (read(pipe_ends[0], &ms, sizeof(ms)) != sizeof(ms)) ms = -1;
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return ms;
}

void BM_OpenWarm(benchmark::State& state) {
  Game game;
  CSMScreenManager& manager = game.driver.Manager();
  game.Open();
  for (auto _ : state) {
    state.PauseTiming();
    // The last one goes, as when the player comes back to the scene.
    manager.RemoveAllScreens(false);
    game.driver.Frame();
    state.ResumeTiming();
    game.Open();
  }
}
BENCHMARK(BM_OpenWarm)->Name("Ours/OpenVisitWarm")->Unit(benchmark::kMillisecond);

// ---- A busy frame --------------------------------------------------------------------------

// The search with its busy parts going: the mill wheel glows under the
// pointer, the ingredient panel slides, a find plays.
struct BusyScene {
  BusyScene() {
    game.driver.Manager().ChangeScreen(screen = new CGameZandricScreen(false));
    game.driver.RunUntil(
        [&] { return screen->main_layer_ != nullptr && screen->main_layer_->ActivityRunning; });
    game.driver.RunFor(2000);
    CGameZandricLayer& layer = *screen->main_layer_;
    wheel = layer.scene()->FindAdventureObject(CSMResourceManager::GetResourceId("BMB_MILLWHEEL"));
    wheel->state_ = kStateActive;
    layer.last_mouse_ = POINT{wheel->rect_.left + 80, wheel->rect_.top + 80};
    layer.SetRollover(wheel, false);
    found = layer.FoundSet[0];
  }
  // Keeps the slide and the find going; one frame.
  void Frame() {
    CGameZandricLayer& layer = *screen->main_layer_;
    if (!screen->small_panel_->IsSliding()) {
      screen->ShowIngredientPanel(shown ? 0 : 1);
      shown = !shown;
    }
    if (layer.GetTime() - found_at >= 900) {
      screen->effects_->ShowFoundEffect(found->rect_.left, found->rect_.top, found->id_);
      found_at = layer.GetTime();
    }
    game.driver.Frame();
  }
  Game game;
  CGameZandricScreen* screen = nullptr;
  CAdventureObject* wheel = nullptr;
  CGameBaseObject* found = nullptr;
  bool shown = false;
  int found_at = -1000;
};

void BM_BusyFrame(benchmark::State& state) {
  BusyScene scene;
  for (auto _ : state) scene.Frame();
  scene.game.driver.SavePicture("bench_play_busy_frame");
}
BENCHMARK(BM_BusyFrame)->Name("Ours/BusySceneFrame")->Unit(benchmark::kMicrosecond);

#ifdef HAVE_PIXMAN
// The same pictures through pixman into a picture of its own: the scene
// picture, the glow over it, the find list's parchment and its rows, the
// ingredient panel, the two buttons and the find scaled about its middle.
void BM_Pixman(benchmark::State& state) {
  BusyScene scene;
  CGameZandricLayer& layer = *scene.screen->main_layer_;
  CSMRenderer& renderer = *scene.game.driver.Manager().Renderer;
  auto wrap = [](CSMImage* image, pixman_format_code_t format) {
    return pixman_image_create_bits(format, image->width_, image->height_,
                                    reinterpret_cast<uint32_t*>(image->pixels_),
                                    static_cast<int>(image->pitch_));
  };
  struct Placed {
    pixman_image_t* image;
    int x, y;
  };
  std::vector<Placed> overs;
  overs.push_back(
      {wrap(layer.rollover_picture_.get(), PIXMAN_x8r8g8b8), layer.rollover_x_, layer.rollover_y_});
  // The panels' own pictures, and the find list's rows as their text images.
  auto add_statics = [&](CSMLayer& panel) {
    if (panel.content_ == nullptr || !panel.IsVisible()) return;
    for (const auto& item : panel.content_->static_items_) {
      CSMImage* image = item->kind_ == kItemImage ? renderer.GetImage(item->id_) : nullptr;
      if (image != nullptr)
        overs.push_back({wrap(image, PIXMAN_a8r8g8b8), panel.x_ + item->x_, panel.y_ + item->y_});
    }
  };
  CInventoryLargeLayer& list = *scene.screen->large_panel_;
  add_statics(list);
  add_statics(*scene.screen->small_panel_);
  for (CSMFrameProcessor* processor : list.frame_processors_) {
    auto* row = dynamic_cast<CSMAnimationEffect*>(processor);
    if (row == nullptr || row->text_image_ == nullptr) continue;
    overs.push_back({wrap(row->text_image_, PIXMAN_a8r8g8b8),
                     list.x_ + row->base_x_ - row->text_image_->width_ / 2,
                     list.y_ + row->base_y_ - row->text_image_->height_ / 2});
  }
  CSMImage* find_image = renderer.GetImage(scene.found->id_);
  pixman_image_t* find = wrap(find_image, PIXMAN_a8r8g8b8);
  pixman_image_set_filter(find, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_t* picture_source = wrap(layer.scene_picture_.get(), PIXMAN_x8r8g8b8);
  std::vector<uint32_t> pixels(1024 * 768);
  pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1024, 768, pixels.data(), 1024 * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, picture_source, nullptr, picture, 0, 0, 0, 0, 0, 0, 1024, 768);
    for (const Placed& placed : overs) {
      pixman_image_composite32(PIXMAN_OP_OVER, placed.image, nullptr, picture, 0, 0, 0, 0, placed.x, placed.y,
                               pixman_image_get_width(placed.image), pixman_image_get_height(placed.image));
    }
    // The find at 1.5 times its size about its middle.
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(1 / 1.5), pixman_double_to_fixed(1 / 1.5));
    pixman_image_set_transform(find, &scale);
    const int w = find_image->width_ * 3 / 2;
    const int h = find_image->height_ * 3 / 2;
    pixman_image_composite32(PIXMAN_OP_OVER, find, nullptr, picture, 0, 0, 0, 0,
                             scene.found->rect_.left - (w - find_image->width_) / 2,
                             scene.found->rect_.top - (h - find_image->height_) / 2, w, h);
    benchmark::DoNotOptimize(pixels.data());
  }
  for (const Placed& placed : overs) pixman_image_unref(placed.image);
  for (pixman_image_t* image : {find, picture_source, picture}) pixman_image_unref(image);
}
BENCHMARK(BM_Pixman)->Name("Pixman/BusySceneFrame")->Unit(benchmark::kMicrosecond);
#endif

void PrintSummary(const bench::FastestTimeReporter& reporter) {
  std::vector<double> cold;
  for (int i = 0; i < kColdRuns; ++i) cold.push_back(ColdOpenMs());
  std::sort(cold.begin(), cold.end());
  std::printf("opening Brambleby Mill's search, cold (median of %d child processes): %.1f ms (goal 100 ms)\n",
              kColdRuns, cold[cold.size() / 2]);
  std::printf("opening it warm: %.1f ms\n", reporter.Fastest("Ours/OpenVisitWarm"));
  const double ours = reporter.Fastest("Ours/BusySceneFrame");
  std::printf("busy scene frame, software path: %.0f us (goal 2000 us)\n", ours);
  const double theirs = reporter.Fastest("Pixman/BusySceneFrame");
  if (ours > 0 && theirs > 0) std::printf("busy scene frame: pixman / ours = %.2f\n", theirs / ours);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, &PrintSummary);
}
