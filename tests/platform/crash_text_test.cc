/*
 * Compares the crash report's own text formatter with the C library's vsnprintf, and with literal
 * texts where that can't serve as a model, then checks that output cut by a small buffer still
 * ends in a zero.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/crash_handler.h"

namespace {

std::string Format(size_t size, const char* format, ...) {
  char out[256];
  va_list args;
  va_start(args, format);
  platform::FormatCrashText(out, size, format, args);
  va_end(args);
  return out;
}

std::string Reference(const char* format, ...) {
  char out[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(out, sizeof(out), format, args);
  va_end(args);
  return out;
}

TEST(FormatCrashText, MatchesPrintfForTheReportFormats) {
// Expands the arguments twice, once for each formatter, so they must have no side effects.
#define CHECK_FORMAT(...) EXPECT_EQ(Format(256, __VA_ARGS__), Reference(__VA_ARGS__)) << #__VA_ARGS__
  CHECK_FORMAT("Exception code: %08X %s\r\n", 0xC0000005u, "ACCESS_VIOLATION");
  CHECK_FORMAT("%016llX  %016llX", 0x00007FFF12345678ull, 0xFFFFFFFFFFFFFFFFull);
  CHECK_FORMAT("Date: %04d%02d%02d %02d:%02d:%02d.%03d", 2026, 12, 19, 3, 4, 5, 7);
  CHECK_FORMAT("%d %i %u %x %5d|%-5d|%05d|%-3s|%5s", -42, 0, 4000000000u, 0xabcu, -7, 12, -3, "a", "bc");
  CHECK_FORMAT("%ld %lu %lld %c %% %02X:%04X", -1234567890123L, 9876543210UL, -5LL, 'z', 5u, 0x1Fu);
  // 70000 cut to 16 bits is 70000 - 65536 = 4464.
  CHECK_FORMAT("%hd %hu", 70000, 70000);
#undef CHECK_FORMAT
  EXPECT_EQ(Format(256, "%hs+0x%X", "_Z4mainv", 16u), "_Z4mainv+0x10");
  // Null for %s is undefined in printf, hence the literal.
  EXPECT_EQ(Format(256, "%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(FormatCrashText, CutsAtTheBufferAndAlwaysTerminates) {
  EXPECT_EQ(Format(6, "%s", "abcdefgh"), "abcde");
  // 00001234 cut to three digits and the terminator.
  EXPECT_EQ(Format(4, "%08X", 0x1234u), "000");
  char out[4] = {'x', 'x', 'x', 'x'};
  va_list none{};
  EXPECT_EQ(platform::FormatCrashText(out, 1, "abc", none), 0u);
  EXPECT_EQ(out[0], '\0');
}

}  // namespace
