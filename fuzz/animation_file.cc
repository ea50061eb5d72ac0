// Animation files ("MWAN") on arbitrary bytes: the reading, the images a
// layer item would give, and every track posed at each frame as playing
// would pose it.
#include "ui/animation/animation_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSMAnimationFile file;
  if (!file.Load(data, size)) return 0;
  std::vector<int> images(static_cast<size_t>(std::min(file.image_count_, 64)));
  for (size_t i = 0; i < images.size(); ++i) images[i] = static_cast<int>(1000 + i);
  file.ResolveImages(images);
  file.OnAttach();
  file.playing_ = true;
  const int last = std::min(file.frame_count_, 600);
  for (int now = 0; now <= 60000 && file.current_frame_ < last; now += 37) file.Update(now);
  for (AnimationFileTrack& track : file.tracks_) {
    for (int frame = last; frame >= 0; frame -= 7) track.SetFrame(frame);
  }
  return 0;
}
