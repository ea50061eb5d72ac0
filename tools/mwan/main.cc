// mwan: writes an animation file ("MWAN") from its text description.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char kUsage[] =
    "Usage:\n"
    "  mwan SOURCE OUTPUT   write the animation file that the text SOURCE describes\n"
    "  mwan --help          show this text\n"
    "\n"
    "The description, one statement a line, '#' starting a comment:\n"
    "  frames N             the frame count (default: the longest track's keys)\n"
    "  fps N                frames per second (required)\n"
    "  images N             the images the parts index into (default: the\n"
    "                       largest index used + 1); above every index\n"
    "  track                starts a track; its parts and keys follow\n"
    "  part INDEX [T]       a part showing image INDEX (0..32766); a track of\n"
    "                       one part stores its index only, so that part takes\n"
    "                       no T\n"
    "  key FRAMES [alpha N] [lerp | interpolate N] [T]\n"
    "                       a key lasting FRAMES (0..255) frames, alpha 0..255\n"
    "                       (default 255); lerp moves the translation and the\n"
    "                       alpha toward the next key's\n"
    "T is a transform: 'matrix M11 M12 TX M21 M22 TY' alone, or words among\n"
    "'scale SX [SY]', 'rotate DEGREES' (clockwise on the screen) and 'move X Y',\n"
    "each applied after the ones before it ('move -4 -30 rotate 90' turns about\n"
    "the point 4, 30). OUTPUT is replaced only when it is written whole.\n";

struct Transform {
  // Row by row: x' = m11*x + m12*y + tx and y' = m21*x + m22*y + ty. The default is the identity,
  // and PutTransform writes the six values in this order.
  float m[6] = {1, 0, 0, 0, 1, 0};  // m11 m12 tx m21 m22 ty
};

struct Part {
  // Kept because the image index is checked only after the whole text is read, when the Words that
  // knew the line is gone.
  int line = 0;
  int index = 0;
  Transform transform;
  // Tells a written transform from the default one, since "scale 1" also leaves the identity. Only
  // the check on tracks of one part needs it.
  bool has_transform = false;
};

struct Key {
  // This field, the duration and the alpha go to the file as one byte each. Parse holds them to
  // 0..255, so the casts in Encode lose nothing.
  int interpolate = 0;
  int duration = 0;
  int alpha = 255;
  Transform transform;
};

struct Track {
  int line = 0;
  std::vector<Part> parts;
  std::vector<Key> keys;
};

struct Description {
  // An empty optional means the statement was not given, which differs from a given 0. Encode
  // works out the frame and image counts when they are empty; Parse refuses an empty rate.
  std::optional<int> frames;
  std::optional<int> fps;
  std::optional<int> images;
  std::vector<Track> tracks;
};

// Thrown by Words, Parse and Encode and caught in main, which happens before the output is
// touched.
class Failure {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// The words of one statement, read from the front.
class Words {
 public:
  Words(const std::string& line, int number) : number_(number) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) words_.push_back(word);
  }
  bool Done() const { return next_ >= words_.size(); }
  // Needs a word to be left; call Done() first.
  const std::string& Peek() const { return words_[next_]; }
  bool NextIsNumber() const {
    if (Done()) return false;
    char* end = nullptr;
    std::strtof(Peek().c_str(), &end);
    // The whole word must be consumed, so "2x" is no number. In "scale 2 rotate 90" the word
    // "rotate" fails here, which is how ReadTransform knows that SY was left out.
    return end == Peek().c_str() + Peek().size();
  }
  std::string Take(const char* what) {
    if (Done()) Fail(std::string("missing ") + what);
    return words_[next_++];
  }
  // Callers cast the result to int, which is lossless because their bounds all fit.
  long Int(const char* what, long low, long high) {
    const std::string word = Take(what);
    long value = 0;
    // from_chars stops at the first character that does not fit and reports overflow through the
    // error, hence the two tests below. It takes a minus sign but no plus sign, so "+5" is
    // refused.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
      Fail(what + std::string(" is not a whole number: ") + word);
    if (value < low || value > high) {
      Fail(what + std::string(" must lie in ") + std::to_string(low) + ".." + std::to_string(high) + ": " +
           word);
    }
    return value;
  }
  float Float(const char* what) {
    const std::string word = Take(what);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    // The finite test is needed because strtof also accepts "inf" and "nan" as whole words.
    if (end != word.c_str() + word.size() || errno != 0 || !std::isfinite(value)) {
      Fail(what + std::string(" is not a number: ") + word);
    }
    return value;
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw Failure("line " + std::to_string(number_) + ": " + message);
  }

 private:
  std::vector<std::string> words_;
  size_t next_ = 0;
  int number_;
};

// m = op x m, so that the words apply to a point in their fixed order.
void Apply(Transform& t, const float op[6]) {
  // A copy, because the lines below still need the old values after t.m has begun to change.
  const Transform m = t;
  t.m[0] = op[0] * m.m[0] + op[1] * m.m[3];
  t.m[1] = op[0] * m.m[1] + op[1] * m.m[4];
  // Example: "scale 2 move 3 0" gives m11 = 2 and tx = 1*0 + 0*0 + 3 = 3, so x = 1 goes to 5. The
  // other order of multiplication would move first and give 8.
  t.m[2] = op[0] * m.m[2] + op[1] * m.m[5] + op[2];
  t.m[3] = op[3] * m.m[0] + op[4] * m.m[3];
  t.m[4] = op[3] * m.m[1] + op[4] * m.m[4];
  t.m[5] = op[3] * m.m[2] + op[4] * m.m[5] + op[5];
}

// Reads the transform words that follow, each applied after those before
// it; answers whether there were any.
bool ReadTransform(Words& words, Transform& out) {
  // Starts as the identity, which is also what the caller receives when no words follow.
  Transform t;
  bool matrix = false;
  bool other = false;
  while (!words.Done()) {
    const std::string word = words.Take("a transform");
    if (word == "matrix") {
      const char* names[6] = {"M11", "M12", "TX", "M21", "M22", "TY"};
      for (int i = 0; i < 6; ++i) t.m[i] = words.Float(names[i]);
      matrix = true;
    } else if (word == "scale") {
      const float sx = words.Float("SX");
      const float sy = words.NextIsNumber() ? words.Float("SY") : sx;
      const float op[6] = {sx, 0, 0, 0, sy, 0};
      Apply(t, op);
      other = true;
    } else if (word == "rotate") {
      const double radians = words.Float("DEGREES") * 3.14159265358979323846 / 180.0;
      const float c = static_cast<float>(std::cos(radians));
      const float n = static_cast<float>(std::sin(radians));
      // With y pointing down this turns clockwise: at 90 degrees c is about 0 and n is 1, so the
      // point (1, 0) goes to (0, 1), straight below the origin.
      const float op[6] = {c, -n, 0, n, c, 0};
      Apply(t, op);
      other = true;
    } else if (word == "move") {
      const float x = words.Float("X");
      const float y = words.Float("Y");
      const float op[6] = {1, 0, x, 0, 1, y};
      Apply(t, op);
      other = true;
    } else {
      // A transform runs to the end of its statement, so a key's alpha and lerp words must stand
      // before it; after it they end up here.
      words.Fail("unknown word " + word);
    }
    // Tested after each word, so the mixture is refused whichever of the two kinds came first.
    if (matrix && other) words.Fail("matrix stands alone; it cannot be combined with scale, rotate or move");
  }
  out = t;
  return matrix || other;
}

Description Parse(std::istream& in) {
  Description d;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Cut before the words are split, so a comment may follow a statement or even touch its last
    // word.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    Words words(line, number);
    // Blank lines and lines with only a comment are skipped but still counted, which keeps the
    // numbers in messages equal to those in an editor.
    if (words.Done()) continue;
    const std::string statement = words.Take("a statement");
    if (statement == "frames") {
      d.frames = static_cast<int>(words.Int("the frame count", 0, 32767));
    } else if (statement == "fps") {
      d.fps = static_cast<int>(words.Int("the frame rate", 1, 32767));
    } else if (statement == "images") {
      d.images = static_cast<int>(words.Int("the image count", 0, 32767));
    } else if (statement == "track") {
      // Counts are written as 16 signed bits. Testing before the push lets a track list reach
      // 32767 and no more; parts and keys are limited the same way.
      if (d.tracks.size() == 32767) words.Fail("more than 32767 tracks");
      d.tracks.push_back(Track{number, {}, {}});
    } else if (statement == "part" || statement == "key") {
      if (d.tracks.empty()) words.Fail(statement + " before the first track");
      // The reference stays valid because nothing is added to d.tracks while this statement is
      // handled.
      Track& track = d.tracks.back();
      if (statement == "part") {
        if (!track.keys.empty()) words.Fail("a track's parts come before its keys");
        if (track.parts.size() == 32767) words.Fail("more than 32767 parts in a track");
        Part part;
        part.line = number;
        // The count above it must fit the file's 16 signed bits too.
        part.index = static_cast<int>(words.Int("the image index", 0, 32766));
        part.has_transform = ReadTransform(words, part.transform);
        track.parts.push_back(part);
      } else {
        if (track.keys.size() == 32767) words.Fail("more than 32767 keys in a track");
        Key key;
        key.duration = static_cast<int>(words.Int("the duration", 0, 255));
        // These words may come in either order, and a repeated one overrides the earlier. The
        // first other word ends the loop and is left for ReadTransform, which is why it is only
        // peeked at.
        while (!words.Done() &&
               (words.Peek() == "alpha" || words.Peek() == "lerp" || words.Peek() == "interpolate")) {
          const std::string word = words.Take("a key word");
          if (word == "alpha") key.alpha = static_cast<int>(words.Int("the alpha", 0, 255));
          // Shorthand for "interpolate 1".
          if (word == "lerp") key.interpolate = 1;
          if (word == "interpolate")
            key.interpolate = static_cast<int>(words.Int("the interpolate byte", 0, 255));
        }
        // The answer is not needed: a key always stores a transform, the identity when none was
        // written.
        ReadTransform(words, key.transform);
        track.keys.push_back(key);
      }
    } else {
      words.Fail("unknown statement " + statement);
    }
  }
  // Tested after the last line so that fps may stand anywhere. Encode dereferences the rate
  // without asking and relies on this.
  if (!d.fps.has_value()) throw Failure("no frame rate: say 'fps N'");
  for (const Track& track : d.tracks) {
    // Whether a part is the only one is known only once the track is complete, so this cannot be
    // tested while the part is read.
    if (track.parts.size() == 1 && track.parts[0].has_transform) {
      throw Failure("line " + std::to_string(track.line) +
                    ": the only part of a track stores no transform; give it to the track's keys");
    }
    // The game refuses a file whose parts show images it does not have.
    for (const Part& part : track.parts) {
      // The images statement may follow the parts, hence the late check. "images 3" allows the
      // indices 0 to 2.
      if (d.images.has_value() && part.index >= *d.images) {
        throw Failure("line " + std::to_string(part.line) + ": the image index " + std::to_string(part.index) +
                      " is not below the image count " + std::to_string(*d.images));
      }
    }
  }
  return d;
}

void Put16(std::string& out, int value) {
  const auto bits = static_cast<uint16_t>(value);
  // High byte first: 258 is written as the bytes 1 and 2.
  out.push_back(static_cast<char>(bits >> 8));
  out.push_back(static_cast<char>(bits & 0xFF));
}

void PutTransform(std::string& out, const Transform& t) {
  for (float value : t.m) {
    uint32_t bits = 0;
    // Copies the float's bit pattern without converting its value. 1.0f is 0x3F800000 and goes
    // out, high byte first, as 3F 80 00 00.
    std::memcpy(&bits, &value, 4);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(bits >> shift & 0xFF));
  }
}

std::string Encode(const Description& d) {
  int frames = 0;
  int images = 0;
  for (const Track& track : d.tracks) {
    int total = 0;
    // Cannot overflow: 32767 keys of 255 frames make 8355585.
    for (const Key& key : track.keys) total += key.duration;
    frames = std::max(frames, total);
    // Indices count from 0, so a highest index of 4 needs 5 images. With no parts at all the count
    // stays 0.
    for (const Part& part : track.parts) images = std::max(images, part.index + 1);
  }
  // Only the computed count can be too large, since Parse has limited a given one. A given count
  // wins even when the tracks run longer.
  if (frames > 32767 && !d.frames.has_value())
    throw Failure("the tracks run past 32767 frames: say 'frames N'");
  std::string out = "MWAN";
  // The header is the four letters and then four 16-bit numbers, 12 bytes in all. Their order is
  // part of the format.
  Put16(out, d.frames.value_or(frames));
  Put16(out, *d.fps);
  Put16(out, static_cast<int>(d.tracks.size()));
  Put16(out, d.images.value_or(images));
  for (const Track& track : d.tracks) {
    Put16(out, static_cast<int>(track.parts.size()));
    // The part count tells a reader which layout follows: a single part takes 2 bytes, while each
    // of several takes 26, the index and six floats.
    if (track.parts.size() == 1) {
      Put16(out, track.parts[0].index);
    } else {
      for (const Part& part : track.parts) {
        Put16(out, part.index);
        PutTransform(out, part.transform);
      }
    }
    Put16(out, static_cast<int>(track.keys.size()));
    for (const Key& key : track.keys) {
      // A key takes 27 bytes: these three and the six floats of its transform.
      out.push_back(static_cast<char>(key.interpolate));
      out.push_back(static_cast<char>(key.duration));
      out.push_back(static_cast<char>(key.alpha));
      PutTransform(out, key.transform);
    }
  }
  return out;
}

// Returns the exit status, so that main can report and leave in one statement. Wrong usage ends
// with 2 instead.
int Fail(const std::string& message) {
  std::fprintf(stderr, "mwan: %s\n", message.c_str());
  return 1;
}

// The bytes into a temporary file beside the output, renamed over it.
bool WriteWhole(const std::filesystem::path& output, const std::string& bytes, std::string& problem) {
  // The same folder as the output, so the rename stays within one file system.
  const std::filesystem::path temporary = output.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test because buffered bytes may be written only now, and a full disk would
    // otherwise go unnoticed.
    file.close();
    if (!file) {
      problem = "cannot write " + temporary.string();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, output, error);
  if (error) {
    // Built before the removal below, which reuses and overwrites the error.
    problem = "cannot replace " + output.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "mwan: give a source and an output\n\n%s", kUsage);
    return 2;
  }
  std::ifstream source(argv[1]);
  if (!source) return Fail(std::string(argv[1]) + ": cannot be read");
  std::string bytes;
  try {
    // The complete file is built in memory first, so a mistake in the description leaves an
    // existing output as it was.
    bytes = Encode(Parse(source));
  } catch (const Failure& failure) {
    return Fail(std::string(argv[1]) + ": " + failure.message());
  }
  std::string problem;
  if (!WriteWhole(argv[2], bytes, problem)) return Fail(problem);
  return 0;
}
