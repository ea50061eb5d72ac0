// The message records the window system hands the engine, with the meaning
// the engine's window code was written for: message numbers, virtual-key
// codes, key flags in the high word of `lparam`, mouse key-state bits, and
// points packed as two signed 16-bit words.
#pragma once

#include <cstdint>

namespace platform {

class Window;

struct WindowMessage {
  Window* window = nullptr;  // the target; null for the quit message
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  uint32_t time = 0;  // input: when the event happened, by the platform clock
};

namespace msg {
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kMove = 0x0003;
constexpr uint32_t kSize = 0x0005;
constexpr uint32_t kActivate = 0x0006;
constexpr uint32_t kSetFocus = 0x0007;
constexpr uint32_t kKillFocus = 0x0008;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kQuit = 0x0012;
constexpr uint32_t kEraseBackground = 0x0014;
constexpr uint32_t kActivateApp = 0x001C;
constexpr uint32_t kSetCursor = 0x0020;
constexpr uint32_t kGetMinMaxInfo = 0x0024;
constexpr uint32_t kDisplayChange = 0x007E;
constexpr uint32_t kNcHitTest = 0x0084;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kSysChar = 0x0106;
constexpr uint32_t kCommand = 0x0111;
constexpr uint32_t kSysCommand = 0x0112;
constexpr uint32_t kTimer = 0x0113;
constexpr uint32_t kHScroll = 0x0114;
constexpr uint32_t kVScroll = 0x0115;
constexpr uint32_t kEnterMenuLoop = 0x0211;
constexpr uint32_t kExitMenuLoop = 0x0212;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kRButtonDblClk = 0x0206;
constexpr uint32_t kMButtonDown = 0x0207;
constexpr uint32_t kMButtonUp = 0x0208;
constexpr uint32_t kPowerBroadcast = 0x0218;
constexpr uint32_t kEnterSizeMove = 0x0231;
constexpr uint32_t kExitSizeMove = 0x0232;
constexpr uint32_t kUser = 0x0400;
}  // namespace msg

// System commands (wparam of kSysCommand, low four bits masked off).
namespace syscmd {
constexpr uint32_t kSize = 0xF000;
constexpr uint32_t kMove = 0xF010;
constexpr uint32_t kMinimize = 0xF020;
constexpr uint32_t kMaximize = 0xF030;
constexpr uint32_t kClose = 0xF060;
constexpr uint32_t kKeyMenu = 0xF100;
constexpr uint32_t kRestore = 0xF120;
constexpr uint32_t kMonitorPower = 0xF170;
}  // namespace syscmd

// wparam of kSize.
namespace size_type {
constexpr uint32_t kRestored = 0;
constexpr uint32_t kMinimized = 1;
constexpr uint32_t kMaximized = 2;
}  // namespace size_type

// Power events (wparam of kPowerBroadcast).
constexpr uint32_t kPowerSuspend = 4;
constexpr uint32_t kPowerResume = 7;

// Mouse key-state bits (wparam of the mouse messages).
constexpr uint32_t kMouseLeft = 0x0001;
constexpr uint32_t kMouseRight = 0x0002;
constexpr uint32_t kMouseShift = 0x0004;
constexpr uint32_t kMouseControl = 0x0008;
constexpr uint32_t kMouseMiddle = 0x0010;

// Key flags, the high word of a key or character message's lparam.
constexpr uint32_t kKeyFlagExtended = 0x0100;
constexpr uint32_t kKeyFlagAltDown = 0x2000;  // the context code: Alt was held
constexpr uint32_t kKeyFlagRepeat = 0x4000;   // the key was already down
constexpr uint32_t kKeyFlagUp = 0x8000;

// Virtual-key codes: letters and digits are their upper-case ASCII codes.
namespace vk {
constexpr int kBack = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kMenu = 0x12;  // Alt
constexpr int kPause = 0x13;
constexpr int kCapital = 0x14;
constexpr int kEscape = 0x1B;
constexpr int kSpace = 0x20;
constexpr int kPrior = 0x21;
constexpr int kNext = 0x22;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
constexpr int kNumpad0 = 0x60;
constexpr int kMultiply = 0x6A;
constexpr int kAdd = 0x6B;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kDivide = 0x6F;
constexpr int kF1 = 0x70;
constexpr int kF10 = 0x79;
constexpr int kF12 = 0x7B;
constexpr int kNumLock = 0x90;
constexpr int kScroll = 0x91;
constexpr int kOem1 = 0xBA;       // ;:
constexpr int kOemPlus = 0xBB;    // =+
constexpr int kOemComma = 0xBC;   // ,<
constexpr int kOemMinus = 0xBD;   // -_
constexpr int kOemPeriod = 0xBE;  // .>
constexpr int kOem2 = 0xBF;       // /?
constexpr int kOem3 = 0xC0;       // `~
constexpr int kOem4 = 0xDB;       // [{
constexpr int kOem5 = 0xDC;       // \|
constexpr int kOem6 = 0xDD;       // ]}
constexpr int kOem7 = 0xDE;       // '"
}  // namespace vk

// Two signed 16-bit coordinates in one lparam, and back.
inline intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                               static_cast<uint16_t>(x));
}
inline int LowWordSigned(intptr_t value) {
  return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF);
}
inline int HighWordSigned(intptr_t value) {
  return static_cast<int16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF);
}
inline uint32_t LowWord(uintptr_t value) {
  return static_cast<uint32_t>(value) & 0xFFFF;
}
inline uint32_t HighWord(uintptr_t value) {
  return (static_cast<uint32_t>(value) >> 16) & 0xFFFF;
}
// lparam of a key or character message: repeat count and key flags.
inline intptr_t PackKeyInfo(uint32_t repeat, uint32_t flags) {
  return static_cast<intptr_t>(((flags & 0xFFFF) << 16) | (repeat & 0xFFFF));
}

}  // namespace platform
