// The crash report's printf: no allocation, no locale, no locks.
#include <cstring>

#include "platform/crash_handler.h"

namespace platform {
namespace {

// Keeps one byte back for the terminator: with a size of 8, Put stores seven characters and
// silently drops the rest, and Finish ends the text. A size of 0 writes nothing at all. The length
// returned counts stored characters, not those that were dropped.
class Output {
 public:
  Output(char* out, size_t size) : out_(out), size_(size) {}
  void Put(char c) {
    if (size_ != 0 && length_ + 1 < size_) out_[length_++] = c;
  }
  void Pad(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  size_t Finish() {
    if (size_ != 0) out_[length_] = '\0';
    return length_;
  }

 private:
  char* out_;
  size_t size_;
  size_t length_ = 0;
};

// The width is a minimum, so longer text goes out whole. "42" in width 5 gets three pad characters
// in front, or three spaces behind when left is set; zeros behind a number would change its value.
void PutField(Output& output, const char* text, size_t length, int width, bool left, char pad) {
  int padding = width > static_cast<int>(length) ? width - static_cast<int>(length) : 0;
  if (!left) output.Pad(pad, padding);
  for (size_t i = 0; i < length; ++i) output.Put(text[i]);
  if (left) output.Pad(' ', padding);
}

}  // namespace

size_t FormatCrashText(char* out, size_t size, const char* format, va_list args) {
  Output output(out, size);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      output.Put(*p);
      continue;
    }
    ++p;
    bool left = false;
    char pad = ' ';
    for (; *p == '-' || *p == '0'; ++p) {
      if (*p == '-') left = true;
      else pad = '0';
    }
    int width = 0;
    for (; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
    int longs = 0;
    bool half = false;
    for (; *p == 'l' || *p == 'h'; ++p) {
      if (*p == 'l') ++longs;
      else half = true;
    }
    // Room for the longest 64-bit number: 20 decimal digits unsigned, or 19 and a sign. Digits are
    // filled in from the back, since division yields the lowest one first.
    char digits[24];
    size_t count = 0;
    switch (*p) {
      case '\0':
        // The format ended inside a conversion. Leaving here keeps the loop's ++p from stepping
        // past the terminator.
        return output.Finish();
      case '%':
        output.Put('%');
        break;
      case 'c':
        digits[0] = static_cast<char>(va_arg(args, int));
        PutField(output, digits, 1, width, left, ' ');
        break;
      case 's': {
        const char* text = va_arg(args, const char*);
        if (text == nullptr) text = "(null)";
        PutField(output, text, std::strlen(text), width, left, ' ');
        break;
      }
      case 'd':
      case 'i': {
        // The type fetched must match the argument's size. A short arrives promoted to int, so it
        // is read as int and narrowed afterwards.
        long long value = longs >= 2 ? va_arg(args, long long) : longs == 1 ? va_arg(args, long) : va_arg(args, int);
        if (half) value = static_cast<short>(value);
        bool negative = value < 0;
        // Negating in unsigned arithmetic also works for the lowest long long, whose positive
        // value does not fit the signed type.
        unsigned long long magnitude =
            negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        // The body runs at least once, so zero prints as "0".
        do {
          digits[sizeof(digits) - 1 - count++] = static_cast<char>('0' + magnitude % 10);
          magnitude /= 10;
        } while (magnitude != 0);
        if (negative) {
          // The sign has to precede the zeros: -42 with %05d writes '-', then 42 in width 4,
          // giving -0042 and not 00-42.
          if (pad == '0' && !left) {
            output.Put('-');
            width = width > 0 ? width - 1 : 0;
          } else {
            digits[sizeof(digits) - 1 - count++] = '-';
          }
        }
        PutField(output, digits + sizeof(digits) - count, count, width, left, left ? ' ' : pad);
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'p': {
        unsigned long long value;
        if (*p == 'p') value = reinterpret_cast<uintptr_t>(va_arg(args, void*));
        else if (longs >= 2) value = va_arg(args, unsigned long long);
        else if (longs == 1) value = va_arg(args, unsigned long);
        else value = va_arg(args, unsigned int);
        if (half && *p != 'p') value = static_cast<unsigned short>(value);
        unsigned base = *p == 'u' ? 10 : 16;
        const char* alphabet = *p == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        do {
          digits[sizeof(digits) - 1 - count++] = alphabet[value % base];
          value /= base;
        } while (value != 0);
        PutField(output, digits + sizeof(digits) - count, count, width, left, left ? ' ' : pad);
        break;
      }
      default:
        // An unknown conversion is copied as it stands.
        output.Put('%');
        output.Put(*p);
        break;
    }
  }
  return output.Finish();
}

}  // namespace platform
