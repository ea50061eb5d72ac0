// CSMString: the engine's text type. One pointer to zero-terminated 8-bit
// CP1252 characters in a reference-counted, copy-on-write block whose header
// (reference count, length, capacity) sits right before the characters.
// Every empty string points at one shared static block (count -1) that is
// never freed and never written.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

// The shared empty block: reference count -1, length 0, capacity 0.
struct CSMStringEmptyBlock {
  int32_t refs;
  int32_t length;
  int32_t capacity;
  char text[4];
};
extern const CSMStringEmptyBlock kCSMStringEmpty;

class CSMString {
 public:
  // Constant: empty global strings need no code at start.
  constexpr CSMString() : data_(const_cast<char*>(kCSMStringEmpty.text)) {}
  CSMString(const CSMString& other);
  CSMString(CSMString&& other) noexcept;
  // A null pointer gives the empty string; a pointer value from 1 to 0xFFFF
  // is a string-table id (prefer FromStringId); anything else is a text.
  CSMString(const char* text);       // NOLINT(google-explicit-constructor): texts convert freely
  CSMString(std::string_view text);  // NOLINT(google-explicit-constructor)
  CSMString(char ch, int count);
  ~CSMString();

  static CSMString FromStringId(int id);

  CSMString& operator=(const CSMString& other) {
    Assign(other);
    return *this;
  }
  CSMString& operator=(CSMString&& other) noexcept;
  CSMString& operator=(const char* text) {
    AssignText(text);
    return *this;
  }
  CSMString& operator+=(const CSMString& other) {
    AppendData(other.data_, other.GetLength());
    return *this;
  }
  CSMString& operator+=(const char* text) {
    AppendText(text);
    return *this;
  }
  CSMString& operator+=(char ch) {
    AppendChar(ch);
    return *this;
  }

  // The characters, always zero-terminated.
  operator const char*() const { return data_; }  // NOLINT(google-explicit-constructor)
  const char* c_str() const { return data_; }
  std::string_view view() const { return {data_, static_cast<size_t>(GetLength())}; }
  std::string str() const { return std::string(view()); }

  void Release();
  void Empty();
  void Assign(const CSMString& other);
  void AssignText(const char* text);
  // UTF-16 text converted to CP1252 ('?' for characters CP1252 lacks).
  void AssignWide(const char16_t* text);
  void AssignWideN(const char16_t* text, int count);

  int GetLength() const;
  bool IsEmpty() const { return GetLength() == 0; }
  int Find(char ch) const;
  // Locale-style comparisons of a fixed CP1252 model: 0 when equal; the
  // order ignores case first and puts lower case first among equals.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  CSMString Mid(int first, int count) const;
  CSMString MidToEnd(int first) const;
  CSMString Left(int count) const;
  CSMString Right(int count) const;
  // Base 16 after the first 'x' or 'X' when there is one, else base 10;
  // strtol rules, saturating at the 32-bit range.
  int ToInt() const;
  // The text from `pos` to the next `separator`; `pos` moves past it.
  CSMString Tokenize(char separator, int& pos) const;

  void CopyBeforeWrite();
  void AllocBeforeWrite(int count);
  void AppendData(const char* bytes, int count);
  void AppendText(const char* text);
  void AppendChar(char ch);
  char* GetBuffer(int count);
  void ReleaseBuffer();
  int InsertChar(int index, char ch);
  int InsertText(int index, const char* text);
  // Removes up to `count` characters from `index`; answers the old length.
  int Delete(int index, int count);
  void TrimLeft();
  void TrimRight();

  void FormatV(const char* format, va_list args);
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatFromId(int id, ...);
  // Digit grouping of the fixed en-US model: 1,234,567 and -1,234.
  void FormatGrouped(int value);
  // "m:ss".
  void FormatMinutesSeconds(int minutes, int seconds);
  // The seconds modulo one hour as "m:ss" (hours are dropped on purpose: the
  // countdown that shows it never runs an hour).
  void FormatDuration(int seconds);
  // The program's string-table entry `id`; false and empty when absent.
  bool LoadString(int id);

  // For tests: the block's reference count (-1 for the shared empty block).
  int RefCount() const;
  int Capacity() const;
  bool IsSharedEmpty() const;

 private:
  struct Header {
    int32_t refs;
    int32_t length;
    int32_t capacity;
  };
  Header* header() const { return reinterpret_cast<Header*>(data_) - 1; }
  static char* AllocateBlock(int capacity);
  static void ReleaseBlock(char* data);
  void SetLength(int length);
  void AppendWithGrowth(const char* bytes, int count);

  char* data_;
};

CSMString ConcatStrings(const CSMString& a, const CSMString& b);
CSMString ConcatStringText(const CSMString& a, const char* text);
CSMString ConcatTextString(const char* text, const CSMString& a);

inline CSMString operator+(const CSMString& a, const CSMString& b) {
  return ConcatStrings(a, b);
}
inline CSMString operator+(const CSMString& a, const char* b) {
  return ConcatStringText(a, b);
}
inline CSMString operator+(const char* a, const CSMString& b) {
  return ConcatTextString(a, b);
}

inline bool operator==(const CSMString& a, const CSMString& b) {
  return a.view() == b.view();
}
inline bool operator==(const CSMString& a, const char* b) {
  return a.view() == std::string_view(b ? b : "");
}
inline bool operator<(const CSMString& a, const CSMString& b) {
  return a.view() < b.view();
}

// Case folding and comparison of the CP1252 model used across the engine.
// The folding is constexpr so that names can be folded at compile time.
constexpr uint8_t FoldCaseCp1252(uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<uint8_t>(ch + 32);
  // Latin-1 capitals (except the multiplication sign) and the CP1252 extras.
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<uint8_t>(ch + 32);
  if (ch == 0x8A || ch == 0x8C || ch == 0x8E) return static_cast<uint8_t>(ch + 16);
  if (ch == 0x9F) return 0xFF;
  return ch;
}
int CompareTextNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
