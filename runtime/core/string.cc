/*
 * Manages shared text blocks and the editing, searching, comparing and formatting built on them.
 * Copies share a block by raising its count; a writer first takes a private block through
 * CopyBeforeWrite, AppendWithGrowth or GetBuffer, edits it, and then sets the length and
 * terminator. The static empty block stands for no text, so code that writes or frees characters
 * has to tell it apart. Direct access runs from GetBuffer to ReleaseBuffer, which measures the
 * text again. Formatting and concatenation use that same pair.
 */
#include "runtime/core/string.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/program_resources.h"
#include "platform/service.h"
#include "platform/text_encoding.h"

namespace {

// The cast only lets the read-only block share the char* type of the others; its address is what
// the code compares against before writing or freeing.
char* EmptyData() {
  return const_cast<char*>(kCSMStringEmpty.text);
}

// The count is the first of the three 32-bit header fields, hence 3 steps back from the
// characters. Changes made through this reference are atomic.
std::atomic_ref<int32_t> RefsOf(char* data) {
  return std::atomic_ref<int32_t>(*(reinterpret_cast<int32_t*>(data) - 3));
}

bool IsSpaceCp1252(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Lengths are kept as int, so a longer text is cut to 64 below INT_MAX.
int ClampedLength(size_t length) {
  return length > INT_MAX - 64 ? INT_MAX - 64 : static_cast<int>(length);
}

}  // namespace

// The shared empty block lives in read-only storage: nothing may write it,
// and a stray write faults at once instead of corrupting every empty string.
const CSMStringEmptyBlock kCSMStringEmpty = {-1, 0, 0, {0, 0, 0, 0}};

// Orders by folded unsigned bytes, and a text that is a prefix of the other comes first. "abc"
// against "ABD" gives -1, decided by c and d.
int CompareTextNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  // Equal bytes fold alike: a shared start (the folder of two paths) is
  // passed eight bytes at a time.
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    // Unequal blocks may differ only in case, so i stays at the block's start and the byte loop
    // decides.
    if (x != y) break;
  }
  for (; i < n; ++i) {
    uint8_t x = FoldCaseCp1252(static_cast<uint8_t>(a[i]));
    uint8_t y = FoldCaseCp1252(static_cast<uint8_t>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareTextNoCase(a, b) == 0;
}

// The new block has one owner and its length already equals its capacity, so a caller storing a
// shorter text must correct the length. The characters are not initialised, apart from the
// terminator. A capacity of 0 returns the shared empty block, which must not be written.
char* CSMString::AllocateBlock(int capacity) {
  if (capacity <= 0) return EmptyData();
  void* memory = std::malloc(sizeof(Header) + static_cast<size_t>(capacity) + 1);
  if (memory == nullptr) throw std::bad_alloc();
  Header* header = static_cast<Header*>(memory);
  header->refs = 1;
  header->length = capacity;
  header->capacity = capacity;
  char* data = reinterpret_cast<char*>(header + 1);
  data[capacity] = 0;
  return data;
}

void CSMString::ReleaseBlock(char* data) {
  if (data == EmptyData()) return;
  // fetch_sub returns the count before the decrease, so 1 means that the last owner has just let
  // go.
  if (RefsOf(data).fetch_sub(1) == 1) std::free(reinterpret_cast<Header*>(data) - 1);
}

void CSMString::SetLength(int length) {
  if (data_ == EmptyData()) return;  // length 0 already, and never written
  header()->length = length;
  data_[length] = 0;
}

CSMString::CSMString(const CSMString& other) : data_(EmptyData()) {
  // Only counted blocks are shared. The negative count of the static block must stay untouched,
  // and data_ already points there.
  if (other.header()->refs >= 0) {
    RefsOf(other.data_).fetch_add(1);
    data_ = other.data_;
  } else if (other.GetLength() > 0) {
    AssignText(other.data_);
  }
}

CSMString::CSMString(CSMString&& other) noexcept : data_(other.data_) {
  // The source must give up its pointer, or its destructor would drop a reference it no longer
  // owns.
  other.data_ = EmptyData();
}

CSMString::CSMString(const char* text) : data_(EmptyData()) {
  uintptr_t value = reinterpret_cast<uintptr_t>(text);
  if (value == 0) return;
  if (value <= 0xFFFF) {
    LoadString(static_cast<int>(value));
    return;
  }
  AssignText(text);
}

CSMString::CSMString(std::string_view text) : data_(EmptyData()) {
  AppendData(text.data(), ClampedLength(text.size()));
}

CSMString::CSMString(char ch, int count) : data_(EmptyData()) {
  if (count <= 0) return;
  data_ = AllocateBlock(count);
  std::memset(data_, static_cast<unsigned char>(ch), static_cast<size_t>(count));
}

CSMString::~CSMString() {
  ReleaseBlock(data_);
}

CSMString CSMString::FromStringId(int id) {
  CSMString text;
  text.LoadString(id);
  return text;
}

CSMString& CSMString::operator=(CSMString&& other) noexcept {
  // Without this test a self-move would release the block and then go on using it.
  if (this != &other) {
    ReleaseBlock(data_);
    data_ = other.data_;
    other.data_ = EmptyData();
  }
  return *this;
}

void CSMString::Release() {
  ReleaseBlock(data_);
  data_ = EmptyData();
}

void CSMString::Empty() {
  if (GetLength() == 0) return;
  Release();
}

void CSMString::Assign(const CSMString& other) {
  // Covers self-assignment too: releasing a block with a single owner before adding the reference
  // would free the text being assigned.
  if (data_ == other.data_) return;
  if (other.header()->refs < 0) {
    AssignText(other.data_);
    return;
  }
  ReleaseBlock(data_);
  RefsOf(other.data_).fetch_add(1);
  data_ = other.data_;
}

void CSMString::AssignText(const char* text) {
  int length = text ? ClampedLength(std::strlen(text)) : 0;
  if (length == 0) {
    Release();
    return;
  }
  // The text may live inside this string's own block: copy before releasing.
  char* block = AllocateBlock(length);
  std::memcpy(block, text, static_cast<size_t>(length));
  ReleaseBlock(data_);
  data_ = block;
}

void CSMString::AssignWide(const char16_t* text) {
  int count = 0;
  if (text) {
    while (text[count] != 0) ++count;
  }
  // The count stops before the terminating zero, so only real characters are converted.
  AssignWideN(text, count);
  // The length is taken from the first zero byte of the conversion.
  if (data_ != EmptyData()) SetLength(ClampedLength(std::strlen(data_)));
}

void CSMString::AssignWideN(const char16_t* text, int count) {
  if (text == nullptr || count <= 0) {
    Release();
    return;
  }
  std::u16string_view wide(text, static_cast<size_t>(count));
  std::string converted;
  converted.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    // A surrogate pair is joined into one code point and yields one output byte instead of two.
    // D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired surrogate is converted on
    // its own.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    }
    converted.push_back(static_cast<char>(platform::UnicodeToCp1252(c)));
  }
  char* block = AllocateBlock(ClampedLength(converted.size()));
  std::memcpy(block, converted.data(), converted.size());
  ReleaseBlock(data_);
  data_ = block;
}

int CSMString::GetLength() const {
  return header()->length;
}

int CSMString::RefCount() const {
  return header()->refs;
}
int CSMString::Capacity() const {
  return header()->capacity;
}
bool CSMString::IsSharedEmpty() const {
  return data_ == EmptyData();
}

int CSMString::Find(char ch) const {
  const void* found = std::memchr(data_, static_cast<unsigned char>(ch), static_cast<size_t>(GetLength()));
  return found ? static_cast<int>(static_cast<const char*>(found) - data_) : -1;
}

int CSMString::Compare(const char* text) const {
  std::string_view other(text ? text : "");
  // A result of 0 here also proves equal lengths, so the loop below can index both texts by the
  // size of one.
  int primary = CompareTextNoCase(view(), other);
  if (primary != 0) return primary;
  // Equal but for case: lower case sorts first.
  for (size_t i = 0; i < other.size(); ++i) {
    uint8_t x = static_cast<uint8_t>(data_[i]);
    uint8_t y = static_cast<uint8_t>(other[i]);
    // The byte that folds to itself is the lower-case one, so "a" sorts before "A".
    if (x != y) return FoldCaseCp1252(x) == x ? -1 : 1;
  }
  return 0;
}

int CSMString::CompareNoCase(const char* text) const {
  return CompareTextNoCase(view(), text ? text : "");
}

CSMString CSMString::Mid(int first, int count) const {
  // A negative start moves to 0 without shortening the count: Mid(-2, 3) of "hello" gives "hel".
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  int length = GetLength();
  if (first >= length) return CSMString();
  // Comparing with the remaining length avoids the sum first + count, which could overflow.
  if (count > length - first) count = length - first;
  // The whole text is returned by sharing the block, with no characters copied.
  if (first == 0 && count == length) return *this;
  return CSMString(std::string_view(data_ + first, static_cast<size_t>(count)));
}

CSMString CSMString::MidToEnd(int first) const {
  return Mid(first, GetLength() - first);
}

CSMString CSMString::Left(int count) const {
  return Mid(0, count);
}

CSMString CSMString::Right(int count) const {
  int length = GetLength();
  if (count < 0) count = 0;
  if (count > length) count = length;
  // For "hello" and count 2 this is Mid(3, 2), "lo".
  return Mid(length - count, count);
}

int CSMString::ToInt() const {
  const char* start = data_;
  int base = 10;
  // The whole text is searched, and what stands before the x is dropped, a minus sign included:
  // "12x1F" gives 31 and "-0x10" gives 16.
  for (const char* p = data_; *p; ++p) {
    if (*p == 'x' || *p == 'X') {
      start = p + 1;
      base = 16;
      break;
    }
  }
  // Parsed in 64 bits so that values beyond int can be clamped below. Text without leading digits
  // gives 0.
  long long value = std::strtoll(start, nullptr, base);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Call repeatedly with the same `pos`, starting at 0. "a;;b" split at ';' gives "a", "" and "b",
// with `pos` at 2, 3 and 4. An empty token looks like the end, so the loop should test `pos`
// against the length. A separator at the very end adds no last empty token.
CSMString CSMString::Tokenize(char separator, int& pos) const {
  int length = GetLength();
  if (pos < 0) pos = 0;
  if (pos >= length) return CSMString();
  const void* found =
      std::memchr(data_ + pos, static_cast<unsigned char>(separator), static_cast<size_t>(length - pos));
  int start = pos;
  if (found) {
    int k = static_cast<int>(static_cast<const char*>(found) - data_);
    pos = k + 1;
    return Mid(start, k - start);
  }
  pos = length;
  return MidToEnd(start);
}

void CSMString::CopyBeforeWrite() {
  // The static block with count -1 also returns here, so writers still have to check for it
  // themselves.
  if (header()->refs < 2) return;
  int length = GetLength();
  char* block = AllocateBlock(length);
  std::memcpy(block, data_, static_cast<size_t>(length));
  ReleaseBlock(data_);
  data_ = block;
}

// Makes room without keeping the text: a replaced block is dropped uncopied, and the new one
// reports `count` as its length. A block that is private and large enough stays as it is, with its
// old text and length.
void CSMString::AllocBeforeWrite(int count) {
  if (count < 0) count = 0;
  if (header()->refs <= 1 && header()->capacity >= count) return;
  ReleaseBlock(data_);
  data_ = AllocateBlock(count);
}

void CSMString::AppendWithGrowth(const char* bytes, int count) {
  int length = GetLength();
  // Appending in place needs a private block with enough spare room. memmove allows `bytes` to lie
  // in this same block, as when a string is appended to itself.
  if (header()->refs <= 1 && data_ != EmptyData() && header()->capacity - length >= count) {
    std::memmove(data_ + length, bytes, static_cast<size_t>(count));
    SetLength(length + count);
    return;
  }
  // The new block fits exactly, so it has no spare room for the next append. The old one is
  // released only after both copies, since `bytes` may point into it.
  char* block = AllocateBlock(length + count);
  std::memcpy(block, data_, static_cast<size_t>(length));
  std::memcpy(block + length, bytes, static_cast<size_t>(count));
  ReleaseBlock(data_);
  data_ = block;
}

void CSMString::AppendData(const char* bytes, int count) {
  if (bytes == nullptr || count <= 0) return;
  AppendWithGrowth(bytes, count);
}

void CSMString::AppendText(const char* text) {
  if (text == nullptr || *text == 0) return;
  AppendWithGrowth(text, ClampedLength(std::strlen(text)));
}

void CSMString::AppendChar(char ch) {
  AppendWithGrowth(&ch, 1);
}

// Gives a private block with room for `count` characters plus the terminator and keeps the current
// text. After writing, call ReleaseBuffer, because the stored length does not follow what is
// written through the pointer.
char* CSMString::GetBuffer(int count) {
  if (count < 0) count = 0;
  if (header()->refs <= 1 && header()->capacity >= count && data_ != EmptyData()) return data_;
  int length = GetLength();
  int capacity = count > length ? count : length;
  if (capacity == 0) {
    // Nothing to write into; hand out a private zero byte, not the shared block.
    capacity = 1;
  }
  char* block = AllocateBlock(capacity);
  std::memcpy(block, data_, static_cast<size_t>(length) + 1);
  // AllocateBlock set the length to the capacity; this puts back the length of the text actually
  // copied.
  reinterpret_cast<Header*>(block)[-1].length = length;
  ReleaseBlock(data_);
  data_ = block;
  return data_;
}

void CSMString::ReleaseBuffer() {
  CopyBeforeWrite();
  if (data_ == EmptyData()) return;
  // The search stops at the capacity, so a buffer filled to the end without a zero is accepted;
  // SetLength then writes the terminator in the byte reserved for it.
  size_t length = strnlen(data_, static_cast<size_t>(header()->capacity));
  SetLength(static_cast<int>(length));
}

int CSMString::InsertChar(int index, char ch) {
  int length = GetLength();
  if (index < 0) index = 0;
  if (index > length) index = length;
  CopyBeforeWrite();
  // A block just copied by CopyBeforeWrite has no spare room, so it is replaced here by one that
  // is a character larger.
  if (header()->capacity < length + 1 || data_ == EmptyData()) {
    char* block = AllocateBlock(length + 1);
    std::memcpy(block, data_, static_cast<size_t>(length));
    ReleaseBlock(data_);
    data_ = block;
  }
  // Opens a gap by moving the tail: 'X' at index 1 of "abc" moves "bc" and gives "aXbc". The old
  // terminator is not moved; SetLength writes a new one.
  std::memmove(data_ + index + 1, data_ + index, static_cast<size_t>(length - index));
  data_[index] = ch;
  SetLength(length + 1);
  return length + 1;
}

int CSMString::InsertText(int index, const char* text) {
  int length = GetLength();
  if (text == nullptr || *text == 0) return length;
  int count = ClampedLength(std::strlen(text));
  if (index < 0) index = 0;
  if (index > length) index = length;
  // The text may point into this string: keep a copy while the block moves.
  std::string insert(text, static_cast<size_t>(count));
  CopyBeforeWrite();
  if (header()->capacity < length + count || data_ == EmptyData()) {
    char* block = AllocateBlock(length + count);
    std::memcpy(block, data_, static_cast<size_t>(length));
    ReleaseBlock(data_);
    data_ = block;
  }
  // The tail must move before the gap is filled, or the inserted text would overwrite it.
  std::memmove(data_ + index + count, data_ + index, static_cast<size_t>(length - index));
  std::memcpy(data_ + index, insert.data(), static_cast<size_t>(count));
  SetLength(length + count);
  return length + count;
}

int CSMString::Delete(int index, int count) {
  int length = GetLength();
  if (index < 0) index = 0;
  if (count > 0 && index < length) {
    if (count > length - index) count = length - index;  // never move past the block
    CopyBeforeWrite();
    // Deleting 3 characters at index 2 of "abcdef" moves the single remaining "f" down, giving
    // "abf"; the answer is still 6.
    std::memmove(data_ + index, data_ + index + count, static_cast<size_t>(length - index - count));
    SetLength(length - count);
  }
  return length;
}

void CSMString::TrimLeft() {
  int length = GetLength();
  int skip = 0;
  while (skip < length && IsSpaceCp1252(data_[skip])) ++skip;
  // Returning before CopyBeforeWrite keeps a shared block shared when there is nothing to trim.
  if (skip == 0) return;
  if (skip == length) {
    Release();
    return;
  }
  CopyBeforeWrite();
  std::memmove(data_, data_ + skip, static_cast<size_t>(length - skip));
  SetLength(length - skip);
}

void CSMString::TrimRight() {
  int length = GetLength();
  int keep = length;
  while (keep > 0 && IsSpaceCp1252(data_[keep - 1])) --keep;
  if (keep == length) return;
  if (keep == 0) {
    Release();
    return;
  }
  CopyBeforeWrite();
  // Cutting the end moves no characters; a shorter length and a new terminator are enough.
  SetLength(keep);
}

void CSMString::FormatV(const char* format, va_list args) {
  if (format == nullptr) {
    Empty();
    return;
  }
  va_list measure;
  // Measuring uses up an argument list, so it works on a copy and leaves `args` for the real pass.
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A formatting error and an empty result both leave the string empty.
  if (length <= 0) {
    Empty();
    return;
  }
  char* buffer = GetBuffer(length + 1);
  std::vsnprintf(buffer, static_cast<size_t>(length) + 1, format, args);
  ReleaseBuffer();
}

void CSMString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CSMString::FormatFromId(int id, ...) {
  // An id without an entry gives an empty format, and so an empty result.
  CSMString format = FromStringId(id);
  va_list args;
  va_start(args, id);
  FormatV(format.c_str(), args);
  va_end(args);
}

void CSMString::FormatGrouped(int value) {
  // Widened before negation, because the smallest int has no positive counterpart in 32 bits.
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  // The digits before the first full group: 1234567 has 7 digits, so lead is 1 and commas go
  // before indexes 1 and 4. With 123456 lead is 0, and the i != 0 test prevents a leading comma.
  int lead = static_cast<int>(digits.size() % 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  if (value < 0) grouped.insert(grouped.begin(), '-');
  AssignText(grouped.c_str());
}

void CSMString::FormatMinutesSeconds(int minutes, int seconds) {
  Format("%d:%02d", minutes, seconds);
}

void CSMString::FormatDuration(int seconds) {
  // 3725 seconds become 125, shown as 2:05.
  seconds %= 3600;
  FormatMinutesSeconds(seconds / 60, seconds % 60);
}

bool CSMString::LoadString(int id) {
  platform::ProgramResources* resources = platform::Find<platform::ProgramResources>();
  std::string text;
  // A missing service is treated like a missing entry: the old text is dropped, not kept.
  if (resources == nullptr || !resources->LoadString(id, &text)) {
    Release();
    return false;
  }
  AssignText(text.c_str());
  return true;
}

CSMString ConcatStrings(const CSMString& a, const CSMString& b) {
  CSMString result;
  int total = a.GetLength() + b.GetLength();
  if (total == 0) return result;
  char* buffer = result.GetBuffer(total);
  std::memcpy(buffer, a.c_str(), static_cast<size_t>(a.GetLength()));
  // The terminator of b is copied too, since ReleaseBuffer finds the length by searching for the
  // first zero. A zero byte inside either text therefore ends the result there.
  std::memcpy(buffer + a.GetLength(), b.c_str(), static_cast<size_t>(b.GetLength()) + 1);
  result.ReleaseBuffer();
  return result;
}

CSMString ConcatStringText(const CSMString& a, const char* text) {
  // Going through string_view makes the pointer count as text whatever its value, never as a
  // string-table id.
  return ConcatStrings(a, CSMString(std::string_view(text ? text : "")));
}

CSMString ConcatTextString(const char* text, const CSMString& a) {
  return ConcatStrings(CSMString(std::string_view(text ? text : "")), a);
}
