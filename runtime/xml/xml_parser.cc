// The XML parser: one forgiving pass over zero-terminated 8-bit text, with no
// schema, namespaces or encoding conversion. It reads tokens without copying
// and copies each name, value and text once, into the parse's block pool.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/text_encoding.h"
#include "runtime/core/string.h"
#include "runtime/xml/xml_element.h"
#include "runtime/xml/xml_node.h"

namespace {

struct ClearKind {
  const char* opener;
  size_t opener_length;
  const char* closer;
  size_t closer_length;
};

// Openers match without regard to case, in this order; closers exactly.
constexpr ClearKind kClearKinds[] = {
    {"<![CDATA[", 9, "]]>", 3}, {"<PRE>", 5, "</PRE>", 6}, {"<Script>", 8, "</Script>", 9},
    {"<!--", 4, "-->", 3},      {"<!DOCTYPE", 9, ">", 1},
};

struct Entity {
  const char* text;
  size_t length;
  char value;
};

constexpr Entity kEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

// Bits of the character classes: white space, the bytes that end plain
// text, and the bytes a quoted value's scan stops at.
enum CharClass : uint8_t { kOther = 0, kSpace = 1, kStop = 2, kQuoteStop = 4 };

constexpr std::array<uint8_t, 256> MakeCharClasses() {
  std::array<uint8_t, 256> cls{};
  for (char c : {' ', '\t', '\r', '\n'}) cls[static_cast<uint8_t>(c)] = kSpace | kStop;
  for (char c : {'\0', '<', '>', '=', '/'}) cls[static_cast<uint8_t>(c)] |= kStop;
  for (char c : {'\0', '<', '&', '"', '\''}) cls[static_cast<uint8_t>(c)] |= kQuoteStop;
  return cls;
}

constexpr std::array<uint8_t, 256> kCharClass = MakeCharClasses();

inline bool Is(char c, uint8_t cls) {
  return (kCharClass[static_cast<uint8_t>(c)] & cls) != 0;
}
inline bool IsSpace(char c) {
  return Is(c, kSpace);
}

// `text` begins with `prefix` without regard to case (never reads past a
// zero byte of `text`).
bool StartsWithNoCase(const char* text, const char* prefix, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    uint8_t a = static_cast<uint8_t>(text[i]);
    if (a == 0 || kXMLFoldCase[a] != kXMLFoldCase[static_cast<uint8_t>(prefix[i])]) return false;
  }
  return true;
}

}  // namespace

class XMLParser {
 public:
  XMLParser(const char* begin, const char* end) : begin_(begin), end_(end), pos_(begin) {
    // The scratch arrays of the last parse, with their capacity: small
    // documents then parse without setting them up again.
    frames_.swap(SpareFrames());
  }
  ~XMLParser() {
    // A huge element does not keep its scratch space after the parse.
    for (Frame& frame : frames_) {
      if (frame.order.capacity() > kKeptScratchEntries) frame = Frame{};
    }
    frames_.swap(SpareFrames());
  }

  CSMXMLNode Run(XMLParseResult* result);

 private:
  enum TokenKind {
    kEndOfText,
    kClearToken,
    kQuoted,
    kPlain,
    kEmptyClose,
    kEndTagOpen,
    kDeclOpen,
    kOpen,
    kEquals,
    kClose
  };
  struct Token {
    TokenKind kind;
    const char* start;
    const char* end;
    int clear;  // index into kClearKinds for kClearToken
  };
  static constexpr size_t kKeptScratchEntries = 4096;
  struct Frame {
    std::vector<XMLElement*> children;
    std::vector<const char*> texts;
    std::vector<XMLClearSection> clears;
    std::vector<XMLAttribute> attributes;
    std::vector<int32_t> order;
  };

  Token Next();
  const char* ScanPlain(const char* p) const;
  // Past blanks, tabs and line ends; runs of blanks (indentation) eight at
  // a time.
  const char* SkipSpace(const char* p) const {
    constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
    for (;;) {
      if (end_ - p >= 8) {
        uint64_t eight;
        std::memcpy(&eight, p, sizeof eight);
        if (eight == kEightBlanks) {
          p += 8;
          continue;
        }
      }
      if (!IsSpace(*p)) return p;
      ++p;
    }
  }
  // The closing quote, or null when "<" or the end comes first.
  const char* FindClosingQuote(const char* p, char quote);
  bool ParseElement(XMLElement* element, bool in_tag, int depth);
  bool ParseTag(XMLElement* element, int depth, bool& complete);
  // Adds the attribute `name` with the value token `value`; false on a bad
  // entity.
  bool AddValue(XMLElement* element, int depth, const Token& name, const Token& value);
  // A plain-text token can start here without going through Next().
  static bool StartsPlainName(char c) { return !Is(c, kStop) && c != '"' && c != '\''; }
  // "<PRE>" or "<Script>" begins at `p` (the other openers begin "<!").
  static bool OpensClearSection(const char* p) {
    char n = p[1];
    if (n != 'p' && n != 'P' && n != 's' && n != 'S') return false;
    return StartsWithNoCase(p, kClearKinds[1].opener, kClearKinds[1].opener_length) ||
           StartsWithNoCase(p, kClearKinds[2].opener, kClearKinds[2].opener_length);
  }
  // The content of an element up to its end tag: text, children, clear
  // sections. Each step goes on, ends the element, or fails the parse.
  enum class Step { kGoOn, kDone, kFailed };
  // A "<"-token with the element name the fast path read after it (null
  // `after_name`: the tokenizer read the token, the name is still to come).
  struct Markup {
    Token token{};
    Token name{};
    const char* after_name = nullptr;
  };
  // The steps are inlined into the content loop, which is the parser's
  // hottest code.
  bool ParseContent(XMLElement* element, int depth);
  [[gnu::always_inline]] inline void GatherText(const char* p);
  [[gnu::always_inline]] inline Markup ReadMarkup(const char* p);
  [[gnu::always_inline]] inline Step ParseChild(XMLElement* element, int depth, const Markup& markup);
  [[gnu::always_inline]] inline Step ParseEndTag(XMLElement* element, int depth, const Markup& markup);
  [[gnu::always_inline]] inline Step ParseClearSection(int depth, const Token& token);
  bool AtEndOfText(XMLElement* element);
  void Finalize(XMLElement* element, int depth);
  // Adds the text gathered so far, ended by the token at `end`.
  bool FlushText(int depth, bool decode, const char* end);
  bool EndTagMatches(const char* end_tag, const char* name) const;
  // A decoded copy in the pool, or null (kXMLBadEntity recorded).
  // `may_hold_entities` false: the span is known to hold no "&".
  const char* Decode(const char* start, const char* end, bool may_hold_entities = true);
  void Fail(int32_t code) { error_ = code; }

  Frame& FrameAt(int depth) { return frames_[static_cast<size_t>(depth)]; }
  static std::vector<Frame>& SpareFrames() {
    thread_local std::vector<Frame> spare;
    return spare;
  }
  void AddAttribute(int depth, const char* name, const char* value) {
    Frame& frame = FrameAt(depth);
    frame.order.push_back(static_cast<int32_t>(frame.attributes.size()) * 4 + kXMLAttribute);
    frame.attributes.push_back(XMLAttribute{name, value});
  }
  const char* CopyName(const Token& token) {
    return CopySpan(token.start, static_cast<size_t>(token.end - token.start));
  }
  // A zero-terminated copy in the pool. Short spans (most names and values)
  // move as one 16-byte block when the text reaches that far.
  const char* CopySpan(const char* start, size_t count) {
    if (count < 16 && end_ - start >= 16) {
      char* copy = static_cast<char*>(arena_->Allocate(16));
      std::memcpy(copy, start, 16);
      copy[count] = 0;
      return copy;
    }
    return arena_->CopyString(start, count);
  }

  const char* begin_;
  const char* end_;  // the terminating zero byte
  const char* pos_;
  XMLArena* arena_ = nullptr;
  int32_t error_ = kXMLOk;
  const char* missing_end_tag_pos_ = nullptr;
  const char* pending_end_tag_ = nullptr;  // an end tag that closed an inner element
  const char* pending_text_ = nullptr;     // start of the text being gathered
  bool quoted_has_entity_ = false;         // the last quoted token may hold an "&"
  std::vector<Frame> frames_;
};

const char* XMLParser::FindClosingQuote(const char* p, char quote) {
  // Most values are short: look at them byte by byte, and hand long ones
  // (path data, long texts) to memchr.
  for (int i = 0; i < 64; ++i, ++p) {
    if (!Is(*p, kQuoteStop)) continue;
    char c = *p;
    if (c == quote) return p;
    if (c == '<' || c == 0) return nullptr;
    if (c == '&') quoted_has_entity_ = true;
  }
  quoted_has_entity_ = true;  // not known: Decode looks for itself
  const char* q = static_cast<const char*>(std::memchr(p, quote, static_cast<size_t>(end_ - p)));
  if (q == nullptr || std::memchr(p, '<', static_cast<size_t>(q - p)) != nullptr) return nullptr;
  return q;
}

const char* XMLParser::ScanPlain(const char* p) const {
  for (;;) {
    // Four at a time: a stop byte (a zero included) ends each step early.
    if (Is(p[0], kStop)) {
    } else if (Is(p[1], kStop)) {
      p += 1;
    } else if (Is(p[2], kStop)) {
      p += 2;
    } else if (Is(p[3], kStop)) {
      p += 3;
    } else {
      p += 4;
      continue;
    }
    uint8_t c = static_cast<uint8_t>(*p);
    if (c == '/' && p[1] != '>') {
      ++p;
    } else {
      return p;
    }
  }
}

XMLParser::Token XMLParser::Next() {
  const char* p = SkipSpace(pos_);
  char c = *p;
  switch (c) {
    case 0:
      pos_ = p;
      return {kEndOfText, p, p, -1};
    case '<': {
      char n = p[1];
      if (n == '!' || n == 'p' || n == 'P' || n == 's' || n == 'S') {
        for (int i = 0; i < static_cast<int>(std::size(kClearKinds)); ++i) {
          if (StartsWithNoCase(p, kClearKinds[i].opener, kClearKinds[i].opener_length)) {
            pos_ = p + kClearKinds[i].opener_length;
            return {kClearToken, p, pos_, i};
          }
        }
      }
      if (n == '/') {
        pos_ = p + 2;
        return {kEndTagOpen, p, pos_, -1};
      }
      if (n == '?') {
        pos_ = p + 2;
        return {kDeclOpen, p, pos_, -1};
      }
      pos_ = p + 1;
      return {kOpen, p, pos_, -1};
    }
    case '"':
    case '\'': {
      quoted_has_entity_ = false;
      const char* q = FindClosingQuote(p + 1, c);
      if (q != nullptr) {
        pos_ = q + 1;
        return {kQuoted, p, pos_, -1};
      }
      break;  // no closing quote before "<": plain text from the quote
    }
    case '/':
      if (p[1] == '>') {
        pos_ = p + 2;
        return {kEmptyClose, p, pos_, -1};
      }
      break;
    case '=':
      pos_ = p + 1;
      return {kEquals, p, pos_, -1};
    case '>':
      pos_ = p + 1;
      return {kClose, p, pos_, -1};
    default:
      break;
  }
  pos_ = ScanPlain(p + 1);
  return {kPlain, p, pos_, -1};
}

bool XMLParser::EndTagMatches(const char* end_tag, const char* name) const {
  if (name == nullptr) return false;
  size_t i = 0;
  for (; name[i] != 0; ++i) {
    uint8_t a = static_cast<uint8_t>(end_tag[i]);
    if (a == 0 || kXMLFoldCase[a] != kXMLFoldCase[static_cast<uint8_t>(name[i])]) return false;
  }
  char after = end_tag[i];
  return IsSpace(after) || after == '/' || after == '<' || after == '=' || after == '>';
}

const char* XMLParser::Decode(const char* start, const char* end, bool may_hold_entities) {
  size_t n = static_cast<size_t>(end - start);
  if (!may_hold_entities || std::memchr(start, '&', n) == nullptr) return CopySpan(start, n);
  char* out = static_cast<char*>(arena_->Allocate(n + 1));
  char* w = out;
  const char* p = start;
  while (p < end && *p != 0) {
    if (*p != '&') {
      *w++ = *p++;
      continue;
    }
    if (p + 1 < end && p[1] == '#') {
      const char* q = p + 2;
      bool hex = q < end && (*q == 'x' || *q == 'X');
      if (hex) ++q;
      // Past the last code point the value stays there: it names no
      // character either way.
      constexpr uint32_t kBeyondUnicode = 0x110000;
      uint32_t value = 0;
      for (;; ++q) {
        if (q >= end) {
          Fail(kXMLBadEntity);
          return nullptr;
        }
        char d = *q;
        if (d == ';') break;
        uint32_t digit;
        if (d >= '0' && d <= '9') {
          digit = static_cast<uint32_t>(d - '0');
        } else if (hex && d >= 'a' && d <= 'f') {
          digit = static_cast<uint32_t>(d - 'a' + 10);
        } else if (hex && d >= 'A' && d <= 'F') {
          digit = static_cast<uint32_t>(d - 'A' + 10);
        } else {
          Fail(kXMLBadEntity);
          return nullptr;
        }
        value = std::min(value * (hex ? 16u : 10u) + digit, kBeyondUnicode);
      }
      // A reference up to 255 is that byte (one without digits writes a zero
      // byte, which ends the text); above, the text is CP1252: the byte of
      // the character there (curly quotes, dashes, the euro sign), else '?'.
      *w++ = static_cast<char>(value <= 0xFF ? value : platform::UnicodeToCp1252(value));
      p = q + 1;
      continue;
    }
    bool found = false;
    for (const Entity& entity : kEntities) {
      if (static_cast<size_t>(end - p) >= entity.length && StartsWithNoCase(p, entity.text, entity.length)) {
        *w++ = entity.value;
        p += entity.length;
        found = true;
        break;
      }
    }
    if (!found) {
      Fail(kXMLBadEntity);
      return nullptr;
    }
  }
  *w = 0;
  return out;
}

bool XMLParser::FlushText(int depth, bool decode, const char* end) {
  if (pending_text_ == nullptr) return true;
  const char* start = pending_text_;
  pending_text_ = nullptr;
  // Trailing white space is not part of the text.
  while (end > start && IsSpace(end[-1])) --end;
  const char* text = decode ? Decode(start, end) : CopySpan(start, static_cast<size_t>(end - start));
  if (text == nullptr) return false;
  Frame& frame = FrameAt(depth);
  frame.order.push_back(static_cast<int32_t>(frame.texts.size()) * 4 + kXMLText);
  frame.texts.push_back(text);
  return true;
}

void XMLParser::Finalize(XMLElement* e, int depth) {
  Frame& frame = FrameAt(depth);
  size_t entries = frame.order.size();
  if (entries == 0) return;
  // One block for all five arrays, each at its exact size.
  size_t bytes = sizeof(XMLElement*) * frame.children.size() + sizeof(const char*) * frame.texts.size() +
                 sizeof(XMLClearSection) * frame.clears.size() +
                 sizeof(XMLAttribute) * frame.attributes.size() + sizeof(int32_t) * entries;
  char* block = static_cast<char*>(arena_->Allocate(bytes));
  auto store = [&block](auto& items, auto*& array, int32_t& count) {
    count = static_cast<int32_t>(items.size());
    if (count > 0) {
      using Item = typename std::remove_reference_t<decltype(items)>::value_type;
      array = reinterpret_cast<Item*>(block);
      std::copy(items.begin(), items.end(), array);
      block += sizeof(Item) * items.size();
    }
    items.clear();
  };
  store(frame.children, e->children, e->child_count);
  store(frame.attributes, e->attributes, e->attribute_count);
  store(frame.clears, e->clears, e->clear_count);
  store(frame.texts, e->texts, e->text_count);
  int32_t order_count = 0;
  store(frame.order, e->order, order_count);
}

bool XMLParser::ParseElement(XMLElement* element, bool in_tag, int depth) {
  if (frames_.size() <= static_cast<size_t>(depth)) frames_.resize(static_cast<size_t>(depth) + 1);
  bool ok;
  if (depth > kXMLMaxDepth) {
    Fail(kXMLTooDeep);
    ok = false;
  } else {
    bool complete = false;
    ok = in_tag ? ParseTag(element, depth, complete) : true;
    if (ok && !complete) ok = ParseContent(element, depth);
  }
  Finalize(element, depth);
  return ok;
}

bool XMLParser::AtEndOfText(XMLElement* element) {
  if (!element->declaration && element->parent != nullptr) {
    error_ = kXMLUnclosedElement;
    missing_end_tag_pos_ = pos_;
  }
  return false;
}

// Reads the attributes of a start tag. `complete` is set for "/>"; false is
// a failure that ends the parse.
bool XMLParser::ParseTag(XMLElement* e, int depth, bool& complete) {
  enum { kNone, kName, kValue } state = kNone;
  Token pending{kEndOfText, nullptr, nullptr, -1};
  for (;;) {
    if (state == kNone) {
      // The common name="value" without the general tokenizer; anything
      // else goes on through it from where this stops.
      const char* p = SkipSpace(pos_);
      if (StartsPlainName(*p)) {
        pending = Token{kPlain, p, ScanPlain(p + 1), -1};
        const char* q = pending.end;
        while (IsSpace(*q)) ++q;
        if (*q != '=') {
          pos_ = pending.end;
          state = kName;
          continue;
        }
        ++q;
        while (IsSpace(*q)) ++q;
        pos_ = q;
        state = kValue;
        if (*q == '"' || *q == '\'') {
          quoted_has_entity_ = false;
          const char* close = FindClosingQuote(q + 1, *q);
          if (close != nullptr) {
            pos_ = close + 1;
            if (!AddValue(e, depth, pending, Token{kQuoted, q, pos_, -1})) return false;
            state = kNone;
          }
        }
        continue;
      }
    }
    Token t = Next();
    if (t.kind == kEndOfText) return AtEndOfText(e);
    switch (state) {
      case kNone:
        if (t.kind == kPlain) {
          pending = t;
          state = kName;
        } else if (t.kind == kClose) {
          return true;
        } else if (t.kind == kEmptyClose) {
          complete = true;
          return true;
        } else {
          Fail(kXMLUnexpectedToken);
          return false;
        }
        break;
      case kName:
        if (t.kind == kPlain) {
          AddAttribute(depth, CopyName(pending), nullptr);
          pending = t;
        } else if (t.kind == kClose || t.kind == kEmptyClose) {
          if (e->declaration && pending.end[-1] == '?') --pending.end;
          if (pending.end > pending.start) AddAttribute(depth, CopyName(pending), nullptr);
          complete = t.kind == kEmptyClose;
          return true;
        } else if (t.kind == kEquals) {
          state = kValue;
        } else {
          Fail(kXMLUnexpectedToken);
          return false;
        }
        break;
      case kValue:
        if (t.kind != kPlain && t.kind != kQuoted) {
          Fail(kXMLUnexpectedToken);
          return false;
        }
        if (!AddValue(e, depth, pending, t)) return false;
        state = kNone;
        break;
    }
  }
}

bool XMLParser::AddValue(XMLElement* e, int depth, const Token& name, const Token& value) {
  const char* start = value.start;
  const char* end = value.end;
  if (e->declaration && end[-1] == '?') --end;
  if (value.kind == kQuoted) {
    ++start;
    --end;
  }
  const char* decoded = Decode(start, end, value.kind != kQuoted || quoted_has_entity_);
  if (decoded == nullptr) return false;
  AddAttribute(depth, CopyName(name), decoded);
  return true;
}

void XMLParser::GatherText(const char* p) {
  // Everything up to the next "<" is text: plain words, quotes, "=", ">"
  // and "/>" only extend the text that is being gathered.
  if (pending_text_ == nullptr) pending_text_ = p;
  const void* next = std::memchr(p, '<', static_cast<size_t>(end_ - p));
  pos_ = next ? static_cast<const char*>(next) : end_;
}

XMLParser::Markup XMLParser::ReadMarkup(const char* p) {
  // The common "<name" and "</name>" without the general tokenizer.
  Markup m{};
  if (*p == 0) {
    // the end of the text: the tokenizer says so
  } else if (p[1] == '/') {
    if (StartsPlainName(p[2])) {
      const char* name_end = ScanPlain(p + 3);
      const char* q = name_end;
      while (IsSpace(*q)) ++q;
      if (*q == '>') {
        m.token = Token{kEndTagOpen, p, p + 2, -1};
        m.name = Token{kPlain, p + 2, name_end, -1};
        m.after_name = q + 1;
      }
    }
  } else if (StartsPlainName(p[1]) && p[1] != '!' && p[1] != '?' && !OpensClearSection(p)) {
    m.token = Token{kOpen, p, p + 1, -1};
    m.name = Token{kPlain, p + 1, ScanPlain(p + 2), -1};
    m.after_name = m.name.end;
  }
  if (m.after_name != nullptr) {
    pos_ = m.token.end;
  } else {
    m.token = Next();
  }
  return m;
}

XMLParser::Step XMLParser::ParseChild(XMLElement* e, int depth, const Markup& markup) {
  const Token& t = markup.token;
  Token name = markup.name;
  if (!FlushText(depth, true, t.start)) return Step::kFailed;
  if (markup.after_name != nullptr) {
    pos_ = markup.after_name;
  } else {
    name = Next();
    if (name.kind != kPlain) {
      Fail(kXMLNoElementName);
      return Step::kFailed;
    }
  }
  XMLElement* child = NewXMLElement(arena_, CopyName(name), t.kind == kDeclOpen, e);
  Frame& frame = FrameAt(depth);
  frame.order.push_back(static_cast<int32_t>(frame.children.size()) * 4 + kXMLChild);
  frame.children.push_back(child);
  if (!ParseElement(child, true, depth + 1)) return Step::kFailed;
  if (pending_end_tag_ == nullptr) return Step::kGoOn;
  // An end tag that did not match the child closes this element or one
  // further out.
  if (e->name == nullptr) {
    Fail(kXMLUnmatchedEndTag);
    return Step::kFailed;
  }
  if (EndTagMatches(pending_end_tag_, e->name)) pending_end_tag_ = nullptr;
  return Step::kDone;
}

XMLParser::Step XMLParser::ParseEndTag(XMLElement* e, int depth, const Markup& markup) {
  Token name = markup.name;
  if (!FlushText(depth, true, markup.token.start)) return Step::kFailed;
  if (markup.after_name != nullptr) {
    pos_ = markup.after_name;
  } else {
    name = Next();
    if (name.kind != kPlain || Next().kind != kClose) {
      Fail(kXMLBadEndTag);
      return Step::kFailed;
    }
  }
  if (EndTagMatches(name.start, e->name)) return Step::kDone;
  // Not ours: this element was left open. The enclosing elements check the
  // name in turn.
  error_ = kXMLUnclosedElement;
  missing_end_tag_pos_ = pos_;
  pending_end_tag_ = name.start;
  return Step::kDone;
}

XMLParser::Step XMLParser::ParseClearSection(int depth, const Token& t) {
  if (!FlushText(depth, false, t.start)) return Step::kFailed;
  const ClearKind& kind = kClearKinds[t.clear];
  const char* found =
      static_cast<const char*>(memmem(pos_, static_cast<size_t>(end_ - pos_), kind.closer, kind.closer_length));
  if (found == nullptr) {
    Fail(kXMLUnclosedSection);
    return Step::kFailed;
  }
  Frame& frame = FrameAt(depth);
  frame.order.push_back(static_cast<int32_t>(frame.clears.size()) * 4 + kXMLClear);
  frame.clears.push_back(
      XMLClearSection{arena_->CopyString(pos_, static_cast<size_t>(found - pos_)), kind.opener, kind.closer});
  pos_ = found + kind.closer_length;
  return Step::kGoOn;
}

bool XMLParser::ParseContent(XMLElement* e, int depth) {
  for (;;) {
    const char* p = SkipSpace(pos_);
    if (*p != '<' && *p != 0) {
      GatherText(p);
      continue;
    }
    const Markup markup = ReadMarkup(p);
    Step step = Step::kGoOn;
    switch (markup.token.kind) {
      case kEndOfText:
        // Text still gathered at the end is dropped.
        pending_text_ = nullptr;
        return AtEndOfText(e);
      case kOpen:
      case kDeclOpen:
        step = ParseChild(e, depth, markup);
        break;
      case kEndTagOpen:
        step = ParseEndTag(e, depth, markup);
        break;
      case kClearToken:
        step = ParseClearSection(depth, markup.token);
        break;
      default:
        // Only "<"-tokens reach here.
        break;
    }
    if (step != Step::kGoOn) return step == Step::kDone;
  }
}

CSMXMLNode XMLParser::Run(XMLParseResult* result) {
  arena_ = XMLArena::Create(static_cast<size_t>(end_ - begin_) * 3 / 2 + 1024);
  XMLElement* top = NewXMLElement(arena_, nullptr, false, nullptr);
  ParseElement(top, false, 0);

  XMLElement* answer = top;
  if (top->EntryCount() == 1 && top->child_count == 1) {
    answer = top->children[0];
    ++answer->refs;
    ReleaseXMLElement(top);
  }
  if (error_ != kXMLOk && error_ != kXMLUnclosedElement) {
    ReleaseXMLElement(answer);
    answer = nullptr;
  }
  if (result != nullptr) {
    result->error = error_;
    result->line = 0;
    result->column = 0;
    if (error_ != kXMLOk) {
      const char* at = error_ == kXMLUnclosedElement ? missing_end_tag_pos_ : pos_;
      int32_t line = 1;
      const char* line_start = begin_;
      for (const char* p = begin_; p < at; ++p) {
        if (*p == '\n') {
          ++line;
          line_start = p + 1;
        }
      }
      result->line = line;
      result->column = static_cast<int32_t>(at - line_start) + 1;
    }
  }
  return CSMXMLNode(answer);
}

CSMXMLNode CSMXMLNode::ParseString(const char* text, XMLParseResult* result) {
  if (text == nullptr) {
    if (result != nullptr) *result = XMLParseResult{kXMLNoText, 0, 0};
    return EmptyXMLNode;
  }
  // A UTF-8 byte-order mark is not part of the document.
  if (text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') text += 3;
  XMLParser parser(text, text + std::strlen(text));
  return parser.Run(result);
}
