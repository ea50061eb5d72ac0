// Animation files: a file the mwan tool writes, read back; the pose of frame
// 0 and the order its parts are drawn in; the files that are refused; the
// images a layer item gives it; playing on the game time.
#include "ui/animation/animation_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "tests/ui/animation/animation_world.h"

namespace animation_test {
namespace {

// The animation file the tool writes from the description.
std::vector<uint8_t> Written(const std::string& description) {
  TempFolder folder;
  folder.Write("anim.txt", description);
  std::string output;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
  // return the bytes. A failed run prints what the tool said and then goes on to the read.
  EXPECT_EQ(test_support::RunTool("mwan", folder / "anim.txt" + " " + (folder / "anim.mwan"), &output), 0)
      << output;
  const std::string bytes = folder.Read("anim.mwan");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Files made by hand, for what the tool never writes.
struct Bytes {
  // Appends the characters without their terminating zero, so "MWAN" adds exactly four bytes.
  Bytes& Text(const char* text) {
    data.insert(data.end(), text, text + std::strlen(text));
    return *this;
  }
  Bytes& U8(int value) {
    data.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  // High byte first, in two's complement: 5 becomes 00 05 and -2 becomes FF FE. That is how the
  // cases below write negative counts.
  Bytes& I16(int value) { return U8(value >> 8 & 0xFF).U8(value & 0xFF); }
  Bytes& F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    // The bits of the float go out high byte first, so 1.0f becomes 3F 80 00 00. The top byte
    // needs no mask because the shift of an unsigned 32-bit value leaves only 8 bits.
    return U8(bits >> 24).U8(bits >> 16 & 0xFF).U8(bits >> 8 & 0xFF).U8(bits & 0xFF);
  }
  // A transform is six floats, 24 bytes, in two rows of three: 1 0 tx, then 0 1 ty. The
  // translation is therefore the third and sixth value, m[2] and m[5] once loaded.
  Bytes& Identity(float tx = 0, float ty = 0) { return F32(1).F32(0).F32(tx).F32(0).F32(1).F32(ty); }
  // Four bytes of magic and four 16-bit numbers, 12 bytes in all. The order matters: frames, frame
  // rate, tracks, images.
  Bytes& Header(int frames, int fps, int tracks, int images) {
    return Text("MWAN").I16(frames).I16(fps).I16(tracks).I16(images);
  }
  // Each method returns the object itself, so a file can be built in one expression. Reading
  // `.data` at the end of such a chain copies the bytes before the temporary object goes away.
  std::vector<uint8_t> data;
};

// Neither the frame count nor the image count is stated, so the tool has to work them out. The
// keys last 4 + 4 frames in the first track and 0 + 8 in the second, and the image indices run
// from 0 to 2. Two tests depend on these numbers.
const char kTwoTracks[] =
    "# a flag on a pole\n"
    "fps 10\n"
    "track               # the pole: one part\n"
    "part 1\n"
    "key 4 alpha 200 lerp move 10 20\n"
    "key 4 alpha 100 move 30 40\n"
    "track\n"
    "part 0 move 5 0\n"
    "part 2 scale 2\n"
    "part 0 rotate 90\n"
    "key 0 alpha 50\n"
    "key 8 matrix 1 0 100 0 1 0\n";

TEST(AnimationFile, AWrittenFileReadsBack) {
  const std::vector<uint8_t> bytes = Written(kTwoTracks);
  CSMAnimationFile file;
  // ASSERT here and on the sizes below, since the lines after them index into the vectors.
  ASSERT_TRUE(file.Load(bytes.data(), bytes.size()));
  EXPECT_EQ(file.frame_count_, 8);  // the longest track's keys
  EXPECT_EQ(file.frames_per_second_, 10);
  EXPECT_EQ(file.image_count_, 3);  // the largest index + 1
  ASSERT_EQ(file.tracks_.size(), 2u);
  const AnimationFileTrack& pole = file.tracks_[0];
  ASSERT_EQ(pole.parts.size(), 1u);
  EXPECT_EQ(pole.parts[0].image_index, 1);
  // The description gives this part no transform, and the tool refuses one for the only part of a
  // track, so what is loaded has to be a plain default.
  EXPECT_TRUE(pole.parts[0].transform.IsTranslationOnly());
  ASSERT_EQ(pole.keys.size(), 2u);
  EXPECT_TRUE(pole.keys[0].interpolate);
  EXPECT_EQ(pole.keys[0].duration, 4);
  EXPECT_EQ(pole.keys[0].alpha, 200);
  EXPECT_FLOAT_EQ(pole.keys[1].transform.m[2], 30.0f);
  EXPECT_FLOAT_EQ(pole.keys[1].transform.m[5], 40.0f);
  const AnimationFileTrack& flag = file.tracks_[1];
  ASSERT_EQ(flag.parts.size(), 3u);
  EXPECT_EQ(flag.parts[1].image_index, 2);
  EXPECT_FLOAT_EQ(flag.parts[0].transform.m[2], 5.0f);
  // "scale 2" with a single number scales both axes, hence the same value in m[0] and m[4].
  EXPECT_FLOAT_EQ(flag.parts[1].transform.m[0], 2.0f);
  EXPECT_FLOAT_EQ(flag.parts[1].transform.m[4], 2.0f);
  // Turned clockwise on the screen: x goes down.
  EXPECT_NEAR(flag.parts[2].transform.Map(1, 0).y, 1.0f, 1e-6);
  // "matrix" takes its six numbers in the order they are stored, so the third, 100, is the x
  // translation.
  EXPECT_FLOAT_EQ(flag.keys[1].transform.m[2], 100.0f);
}

TEST(AnimationFile, TheToolExplainsWhatItCannotWrite) {
  struct Case {
    const char* description;
    const char* said;
  };
  // Line numbers in the messages count from 1. The largest index is 32766 because the image count
  // is the largest index + 1 and is stored in a signed 16-bit number: 32766 gives 32767, which
  // still fits. A stated "images 2" allows the indices 0 and 1 only.
  const Case cases[] = {
      {"track\npart 0\nkey 4\n", "no frame rate"},
      {"fps 10\nkey 4\n", "line 2: key before the first track"},
      {"fps 10\ntrack\npart 0\nkey 300\n", "line 4: the duration must lie in 0..255"},
      {"fps 10\ntrack\npart 0 move 1 1\nkey 4\n", "line 2: the only part of a track stores no transform"},
      {"fps 10\ntrack\npart 0\npart 1\nkey 4 matrix 1 0 0 0 1 0 move 2 2\n", "matrix stands alone"},
      {"fps 10\ntrack\npart x\n", "line 3: the image index is not a whole number: x"},
      {"fps 10\nwobble\n", "line 2: unknown statement wobble"},
      // What the game would refuse: images it does not have.
      {"fps 10\ntrack\npart 32767\nkey 4\n", "line 3: the image index must lie in 0..32766: 32767"},
      {"fps 10\ntrack\npart -1\nkey 4\n", "line 3: the image index must lie in 0..32766: -1"},
      {"fps 10\nimages 2\ntrack\npart 0\npart 2\nkey 4\n", "line 5: the image index 2 is not below the image count 2"},
      {"images 1\nfps 10\ntrack\npart 1\nkey 4\n", "line 4: the image index 1 is not below the image count 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    TempFolder folder;
    folder.Write("bad.txt", c.description);
    std::string output;
    // Exit code 1 means a description that cannot be written; a call without arguments gives 2 and
    // the usage text, as checked after the loop.
    EXPECT_EQ(test_support::RunTool("mwan", folder / "bad.txt" + " " + (folder / "bad.mwan"), &output), 1);
    EXPECT_NE(output.find(c.said), std::string::npos) << output;
    // A refused description must not leave an output file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.mwan"));
  }
  std::string output;
  EXPECT_EQ(test_support::RunTool("mwan", "", &output), 2);
  EXPECT_NE(output.find("Usage:"), std::string::npos);
}

TEST(AnimationFile, RefusesFilesThatAreNotWhole) {
  // Adds the smallest full track to a header: one part with image 0, then one key of three bytes
  // (0, duration 5, alpha 255) and its transform. A single part has no transform of its own, so
  // the track takes 2 + 2 + 2 + 3 + 24 = 33 bytes. The header is passed by value and the result is
  // a copy, so no temporary is referred to afterwards.
  const auto one_track = [](Bytes b) { return b.I16(1).I16(0).I16(1).U8(0).U8(5).U8(255).Identity(); };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Counts are tested both negative and larger than the remaining bytes can hold; 32767 tracks,
  // for example, are announced with only 4 bytes following. The magic, the header's length and the
  // values of a transform have cases of their own.
  const Case cases[] = {
      {"another magic", Bytes().Text("MWAX").I16(5).I16(10).I16(0).I16(0).data},
      {"a short header", Bytes().Text("MWAN").I16(5).I16(10).data},
      {"a negative frame count", Bytes().Header(-1, 10, 0, 0).data},
      {"a negative track count", Bytes().Header(5, 10, -1, 0).data},
      {"a negative image count", Bytes().Header(5, 10, 0, -3).data},
      {"more tracks than bytes", Bytes().Header(5, 10, 32767, 1).I16(0).I16(0).data},
      {"a negative part count", Bytes().Header(5, 10, 1, 1).I16(-2).I16(0).data},
      {"more parts than bytes", Bytes().Header(5, 10, 1, 1).I16(30000).I16(0).I16(0).data},
      {"a negative key count", Bytes().Header(5, 10, 1, 1).I16(1).I16(0).I16(-1).data},
      {"more keys than bytes",
       Bytes().Header(5, 10, 1, 1).I16(1).I16(0).I16(2).U8(0).U8(5).U8(255).Identity().data},
      {"a key cut short",
       [] {
         // A complete file that loses its last byte, so the final float of the key has 3 bytes
         // instead of 4.
         std::vector<uint8_t> data =
             Bytes().Header(5, 10, 1, 1).I16(1).I16(0).I16(1).U8(0).U8(5).U8(255).Identity().data;
         data.pop_back();
         return data;
       }()},
      {"a second track missing", one_track(Bytes().Header(5, 10, 2, 1)).data},
      {"a transform that is not finite", Bytes()
                                             .Header(5, 10, 1, 1)
                                             .I16(1)
                                             .I16(0)
                                             .I16(1)
                                             .U8(0)
                                             .U8(5)
                                             .U8(255)
                                             .F32(std::numeric_limits<float>::quiet_NaN())
                                             .F32(0)
                                             .F32(0)
                                             .F32(0)
                                             .F32(1)
                                             .F32(0)
                                             .data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSMAnimationFile file;
    EXPECT_FALSE(file.Load(c.bytes.data(), c.bytes.size()));
    // A refused file keeps no tracks, even when the fault comes after a readable first one. It
    // also refuses an empty image list, although it has no parts that would need an image.
    EXPECT_TRUE(file.tracks_.empty());
    EXPECT_FALSE(file.ResolveImages({}));
  }
  // The whole file of the last cases loads, trailing bytes and all.
  std::vector<uint8_t> whole = one_track(Bytes().Header(5, 10, 1, 1)).data;
  whole.push_back(7);
  CSMAnimationFile file;
  EXPECT_TRUE(file.Load(whole.data(), whole.size()));
  EXPECT_EQ(file.tracks_.size(), 1u);
}

class AnimationFileDrawTest : public ::testing::Test {
 protected:
  AnimationFileDrawTest() {
    // Three images of 10 x 10 pixels, one for each image index of kTwoTracks: index 0 is 920, 1 is
    // 921 and 2 is 922.
    for (int id : {920, 921, 922}) world_.SolidImage(id, 10, 10, 0xFFFFFFFF);
  }
  // The file is loaded before it is attached, so that there are tracks to set to frame 0. The
  // image list needs exactly as many ids as the file's image count; tests with a single image pass
  // their own list. Without show_when_stopped_ a file that is not playing would draw nothing.
  CSMAnimationFile* Attached(const std::vector<uint8_t>& bytes, std::vector<int> images = {920, 921, 922}) {
    auto* file = new CSMAnimationFile;
    EXPECT_TRUE(file->Load(bytes.data(), bytes.size()));
    world_.Attach(file);  // every track at frame 0
    EXPECT_TRUE(file->ResolveImages(images));
    file->show_when_stopped_ = true;
    return file;
  }
  // The drawn quads' top-left corners and alphas, in drawing order.
  std::vector<std::vector<int>> Drawn() {
    world_.DrawProcessors();
    std::vector<std::vector<int>> out;
    for (const Quad& quad : QuadsOf(world_.device)) {
      // The corners are expected half a pixel up and left of the pixel they cover, so 309.5 is
      // reported as 310.
      out.push_back({static_cast<int>(std::lround(quad.corners[0].x + 0.5f)),
                     static_cast<int>(std::lround(quad.corners[0].y + 0.5f)), quad.alpha});
    }
    return out;
  }
  ProcessorWorld world_;
};

TEST_F(AnimationFileDrawTest, FrameZeroPosesItsTracksAndTheFirstPartLiesOnTop) {
  // The pole lands at 300 + 10, 100 + 20. The flag's second key moves its parts by 100: the turned
  // and the scaled part start at 400, and the part with its own move of 5 comes last at 405, on
  // top. Their alpha is 255 because that key names none.
  CSMAnimationFile* file = Attached(Written(kTwoTracks));
  file->x_ = 300;
  file->y_ = 100;
  // The pole at its first key; the flag's key of 0 frames is passed at once,
  // its parts drawn from the last to the first.
  EXPECT_EQ(Drawn(), (std::vector<std::vector<int>>{
                         {310, 120, 200}, {400, 100, 255}, {400, 100, 255}, {405, 100, 255}}));
  // A stopped file without its flag, and one whose images are missing, draw nothing.
  file->show_when_stopped_ = false;
  EXPECT_TRUE(Drawn().empty());
  file->show_when_stopped_ = true;
  // The file wants three images, so two ids fail and four fail as well. A failed call also undoes
  // the earlier successful one, which is why nothing is drawn.
  EXPECT_FALSE(file->ResolveImages({920, 921}));
  EXPECT_TRUE(Drawn().empty());
  EXPECT_FALSE(file->ResolveImages({920, 921, 922, 923}));
  EXPECT_FALSE(file->ready_);
}

TEST_F(AnimationFileDrawTest, KeysInterpolateOnlyTheirTranslationAndAlphaAndOnlyWhenAskedWithOne) {
  // In the first track frame 1 is a quarter of the way through a 4-frame key: x is 40 / 4 = 10, y
  // is 80 / 4 = 20 and alpha is 200 - 100 / 4 = 175. The second track's flag is 2 rather than 1,
  // so it holds its first key until frame 4 and then jumps.
  const std::vector<uint8_t> bytes = Written(
      "fps 10\n"
      "track\npart 0\nkey 4 alpha 200 lerp move 0 0\nkey 4 alpha 100 scale 3 move 40 80\n"
      "track\npart 1\nkey 4 alpha 200 interpolate 2\nkey 4 alpha 100 move 40 0\n"
      "track\npart 2\nkey 0 alpha 90 move 7 7\n"  // one key of 0 frames: shown from frame 0
      "track\n"                                   // no parts, no keys: nothing
      "track\npart 0\npart 1\n");                 // parts without keys: nothing
  CSMAnimationFile* file = Attached(bytes);
  // The tracks that draw nothing are still kept in the file.
  ASSERT_EQ(file->tracks_.size(), 5u);
  struct Case {
    int frame;
    std::vector<std::vector<int>> drawn;
  };
  const Case cases[] = {
      {0, {{0, 0, 200}, {0, 0, 200}, {7, 7, 90}}},
      {1, {{10, 20, 175}, {0, 0, 200}, {7, 7, 90}}},  // the scale waits for its key
      {3, {{30, 60, 125}, {0, 0, 200}, {7, 7, 90}}},
      {4, {{40, 80, 100}, {40, 0, 100}, {7, 7, 90}}},
      {20, {{40, 80, 100}, {40, 0, 100}, {7, 7, 90}}},  // the last key holds
      {2, {{20, 40, 150}, {0, 0, 200}, {7, 7, 90}}},    // and back again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Sets the tracks directly, without the game time. The frames are not in rising order, so a
    // track has to find its key again when it goes back from 20 to 2.
    for (AnimationFileTrack& track : file->tracks_) track.SetFrame(c.frame);
    EXPECT_EQ(Drawn(), c.drawn);
  }
  // Relies on the last case being frame 2, inside the first key: the second key's scale of 3 must
  // not show there, not even in part.
  EXPECT_FLOAT_EQ(file->tracks_[0].transform.m[0], 1.0f);
}

TEST_F(AnimationFileDrawTest, PlayingCountsFramesOnTheGameTimeAndReportsTheLast) {
  // "frames 5" is stated although the keys last 10 frames, so playing ends at frame 5, where the
  // first key gives way to the second.
  CSMAnimationFile* file =
      Attached(Written("frames 5\nfps 10\ntrack\npart 0\nkey 5 lerp move 0 0\nkey 5 move 50 0\n"), {920});
  file->id_ = 55;
  file->playing_ = true;  // nothing in the game starts one; a test does
  // The delay runs from the first tick, not from this line: first ticked at 1000, the file starts
  // at 1200.
  file->start_delay_ = 200;
  file->start_delay_pending_ = true;
  struct Step {
    int now;
    int frame;
    std::vector<Report> reports;
  };
  // At 10 frames per second a frame lasts 100 ms from the start at 1200. 1350 is 1.5 frames in and
  // counts as frame 1; 1700 is frame 5, the last. The tick at 2000 checks that the end is reported
  // once.
  const Step steps[] = {
      {1000, 0, {}},
      {1199, 0, {}},
      {1200, 0, {{55, kNotifyStarted, 0, 0}}},
      {1350, 1, {}},
      {1700, 5, {{55, kNotifyKeyFrame, 5, 1}}},
      {2000, 5, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    world_.Tick(*file, step.now);
    EXPECT_EQ(file->current_frame_, step.frame);
    EXPECT_EQ(world_.layer->Take(), step.reports);
  }
  // Finished: drawn only when it says so.
  EXPECT_TRUE(Drawn().empty());
  file->show_when_finished_ = true;
  EXPECT_EQ(Drawn().size(), 1u);

  // A frame rate of 0 does not play.
  CSMAnimationFile* still = Attached(Written("fps 10\ntrack\npart 0\nkey 5\n"), {920});
  // Set after loading, since the description itself needs a frame rate. Neither the tick's result
  // nor the frame may show any progress, however late the time.
  still->frames_per_second_ = 0;
  still->playing_ = true;
  EXPECT_FALSE(world_.Tick(*still, 5000));
  EXPECT_EQ(still->current_frame_, 0);
}

}  // namespace
}  // namespace animation_test
