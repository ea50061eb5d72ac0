// The walk-throughs of the hut, played by clicks at drawn pixels: by the
// scene's own script test and by the story run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/visit_walk.h"

namespace game_test::hth {

constexpr int32_t kResolveDissolve = 0;

// The piece picked up and clicked onto the place.
inline void Mend(std::vector<WalkStep>& steps, const char* piece, const char* place, int place_after = 8) {
  steps.push_back({WalkDo::Click, piece, "", kNoPotion, 7});
  steps.push_back({WalkDo::Run, "", "", kNoPotion, -1, true, 400});
  steps.push_back({WalkDo::Click, place, "", kNoPotion, place_after});
  steps.push_back({WalkDo::Expect, piece, "", kNoPotion, 10});
}

inline std::vector<WalkStep> Contraption() {
  std::vector<WalkStep> steps = {
      {WalkDo::Expect, "HTH_HEEDLESSHEADSTANDING", "", kNoPotion, 8},
      {WalkDo::Talk},  // HTH3_CONVO_INTRO
      {WalkDo::Wait, "HTH_HEEDLESSHEADSTANDING", "", kNoPotion, 9},
      {WalkDo::Expect, "HTH_HEEDLESSBODYSTANDING", "", kNoPotion, 9},
      {WalkDo::Picture, "adventure_HTH3_start"},
      // The contraption answers whatever is held; its click opens the close-up.
      {WalkDo::Probe, "HTH_CONTRAPTIONBROKEN", "HTHP_SCOOPBROKEN"},
      {WalkDo::Click, "HTH_CONTRAPTIONBROKEN", "", kNoPotion, 8},
      {WalkDo::Zoom, "", "", kNoPotion, 1},
      {WalkDo::Picture, "adventure_HTH3_closeup"},
      // An empty place tells a piece is missing, and only shows a text: its
      // probe says it would not act. The elixir waits for the mending.
      {WalkDo::Probe, "HTHP_TUBE1", "", kNoPotion, -1, false},
      {WalkDo::Click, "HTHP_TUBE1", "", kNoPotion, 1},
      {WalkDo::Run, "", "", kNoPotion, -1, true, 500},
      {WalkDo::Picture, "adventure_HTH3_missing"},
      {WalkDo::Probe, "HTHP_SUGGESTIBLEELIXER", "", kNoPotion, -1, false},
      {WalkDo::Click, "HTHP_SUGGESTIBLEELIXER", "", kNoPotion, 0},
      {WalkDo::Probe, "HTHP_PIPE1BROKEN"},
      {WalkDo::Probe, "HTHP_PIPE3", "HTHP_PIPE1BROKEN"},
      {WalkDo::Probe, "HTHP_PIPE1", "HTHP_PIPE2BROKEN", kNoPotion, -1, false},
      {WalkDo::Probe, "HTHP_PIPE2BROKEN", "HTHP_PIPE1BROKEN", kNoPotion, -1, false},
  };
  // The bent pipes swap places; pipe 2 fits only its own, and on another
  // place it flies back to the bench.
  Mend(steps, "HTHP_PIPE1BROKEN", "HTHP_PIPE3");
  steps.push_back({WalkDo::Click, "HTHP_PIPE2BROKEN", "", kNoPotion, 7});
  steps.push_back({WalkDo::Run, "", "", kNoPotion, -1, true, 400});
  steps.push_back({WalkDo::Click, "HTHP_PIPE1", "", kNoPotion, 1});
  steps.push_back({WalkDo::Wait, "HTHP_PIPE2BROKEN", "", kNoPotion, 0});
  Mend(steps, "HTHP_PIPE2BROKEN", "HTHP_PIPE2");
  Mend(steps, "HTHP_PIPE3BROKEN", "HTHP_PIPE1");
  for (const char* part : {"HTHP_TUBE1", "HTHP_TUBE2", "HTHP_BEAKER1", "HTHP_BEAKER2", "HTHP_BEAKER3", "HTHP_SCOOP"}) {
    static std::vector<std::string> names;
    names.push_back(std::string(part) + "BROKEN");
    Mend(steps, names.back().c_str(), part);
    steps.push_back({WalkDo::Expect, "HTHP_CANDLEFLAME", "", kNoPotion, 9});
  }
  Mend(steps, "HTHP_FUNNELBROKEN", "HTHP_FUNNEL", 0);
  steps.insert(steps.end(), {
      // The last place lights the burner and the candle; the funnel takes
      // the elixir now.
      {WalkDo::Expect, "HTHP_FUNNEL", "", kNoPotion, 0},
      {WalkDo::Wait, "HTHP_CANDLEFLAME", "", kNoPotion, 8},
      {WalkDo::Probe, "HTHP_TUBE1", "", kNoPotion, -1, false},
      {WalkDo::Picture, "adventure_HTH3_mended"},
      {WalkDo::Probe, "HTHP_SUGGESTIBLEELIXER"},
      {WalkDo::Click, "HTHP_SUGGESTIBLEELIXER", "", kNoPotion, 7},
      {WalkDo::Run, "", "", kNoPotion, -1, true, 400},
      {WalkDo::Click, "HTHP_FUNNEL", "", kNoPotion, 8},
      {WalkDo::Expect, "HTHP_SUGGESTIBLEELIXER", "", kNoPotion, 10},
      {WalkDo::Expect, "HTHP_SCOOP", "", kNoPotion, 9},
      {WalkDo::Run, "", "", kNoPotion, -1, true, 3000},
      {WalkDo::Picture, "adventure_HTH3_brewing"},
      {WalkDo::Expect, "HTHP_SUGGESTIBLELACE", "", kNoPotion, 9},
      {WalkDo::Wait, "HTHP_SUGGESTIBLELACE", "", kNoPotion, 0},
      {WalkDo::Picture, "adventure_HTH3_lace"},
      {WalkDo::Probe, "HTHP_SUGGESTIBLELACE", "HTHP_SUGGESTIBLEELIXER"},
      {WalkDo::Click, "HTHP_SUGGESTIBLELACE", "", kNoPotion, 9},
  });
  return steps;
}

}  // namespace game_test::hth
