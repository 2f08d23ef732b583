// CKRVString: the owned-buffer rules and the character-aware operations.
#include "core/string/KRVString.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

namespace {

// The one empty text of the module: never freed, shared by every empty string.
char EMPTY_TEXT[1] = {'\0'};

const CHARSETINFO* Lmbcs() { return NativeCharSetInfo(); }

char* Duplicate(const char* text, size_t length) {
  char* buffer = static_cast<char*>(std::malloc(length + 1));
  // Out of memory yields the shared empty text instead of null, so m_text can be read without a
  // null test. Callers that write to the result must first compare it with EMPTY_TEXT.
  if (!buffer) return EMPTY_TEXT;
  if (length) std::memcpy(buffer, text, length);  // an empty text may come as a null pointer
  buffer[length] = '\0';
  return buffer;
}

// The status is dropped on purpose of the result: when the text ends in a cut character, the whole
// characters before it are still counted.
uint32_t CharCount(const char* text, size_t length) {
  uint32_t chars = 0;
  CountTextChars(text, static_cast<uint32_t>(length), &chars, Lmbcs());
  return chars;
}

// Asking for more characters than the text has gives the offset of its end, not an error.
uint32_t ByteOffsetOfChar(const char* text, size_t length, uint32_t chars) {
  uint32_t bytes = 0;
  CharsToBytes(text, static_cast<uint32_t>(length), chars, &bytes, Lmbcs());
  return bytes;
}

// Reads a decimal number the way the C library's wide conversion does (base 10, leading
// blanks and a sign, 0 without digits), clamped to 32 bits.
int32_t ParseDecimal(const std::u16string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  int64_t value = 0;
  // The limit is a magnitude, and the negative side reaches one further: 2147483648 against
  // 2147483647.
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    // Clamping after each digit keeps the 64-bit value far from overflow, since the next step
    // makes at most 21474836489. Further digits are still consumed, so "99999999999" gives
    // 2147483647.
    if (value > limit) value = limit;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

CKRVString::CKRVString() : m_text(EMPTY_TEXT) {}

// The member must start at EMPTY_TEXT because Assign ends by releasing the old value, and Release
// would otherwise free an uninitialised pointer.
CKRVString::CKRVString(const char* text) : m_text(EMPTY_TEXT) { AssignCString(text); }

CKRVString::CKRVString(const char* text, size_t byteLength) : m_text(EMPTY_TEXT) { Assign(text, byteLength); }

CKRVString::CKRVString(const char* buffer, size_t byteOffset, size_t byteLength) : m_text(EMPTY_TEXT) {
  AssignRange(buffer, byteOffset, byteLength);
}

CKRVString::CKRVString(const CKRVString& other) : m_text(EMPTY_TEXT) { Copy(other); }

// The source is left on the shared empty text, so its destructor frees nothing and it can be used
// again.
CKRVString::CKRVString(CKRVString&& other) noexcept : m_text(other.m_text) { other.m_text = EMPTY_TEXT; }

CKRVString::~CKRVString() { Release(); }

CKRVString& CKRVString::operator=(const CKRVString& other) {
  Copy(other);
  return *this;
}

CKRVString& CKRVString::operator=(CKRVString&& other) noexcept {
  // Without this test a self-move would release the text first and leave the string empty.
  if (this != &other) {
    Release();
    m_text = other.m_text;
    other.m_text = EMPTY_TEXT;
  }
  return *this;
}

void CKRVString::AssignCString(const char* text) { Assign(text, text ? std::strlen(text) : 0); }

// The range is not checked against the buffer: the caller must know that offset and length lie
// inside it. A NUL within the range ends the text early.
void CKRVString::AssignRange(const char* buffer, size_t byteOffset, size_t byteLength) {
  Assign(buffer + byteOffset, byteLength);
}

void CKRVString::Assign(const char* text, size_t byteLength) {
  if (!text) byteLength = 0;
  // GetLength relies on strlen, so nothing may be kept behind a NUL: five bytes "ab", NUL, "cd"
  // become "ab".
  if (const void* nul = byteLength ? std::memchr(text, '\0', byteLength) : nullptr) {
    byteLength = static_cast<const char*>(nul) - text;
  }
  // Built before the old value goes, so that a range of this string's own text works.
  char* buffer = Duplicate(text, byteLength);
  // Ends the copy after its last whole character. The shared empty text is skipped because it must
  // not be written to, and because after a failed allocation byteLength no longer describes the
  // buffer.
  if (buffer != EMPTY_TEXT) buffer[WholeCharBytes(buffer, static_cast<uint32_t>(byteLength), Lmbcs())] = '\0';
  Release();
  m_text = buffer;
}

void CKRVString::SetCString(const char* text) {
  if (text == m_text) return;
  AssignCString(text);
}

void CKRVString::Copy(const CKRVString& other) {
  // Equal pointers mean self-assignment or two strings on the shared empty text; either way there
  // is nothing to copy.
  if (other.m_text == m_text) return;
  char* buffer = other.m_text == EMPTY_TEXT ? EMPTY_TEXT : Duplicate(other.m_text, other.GetLength());
  Release();
  m_text = buffer;
}

void CKRVString::Append(const CKRVString& other) {
  if (other.IsEmpty()) return;
  // The joined text is built in a separate string and then moved in, so appending a string to
  // itself works.
  CKRVString joined;
  joined.AssignConcat(m_text, other.m_text);
  *this = std::move(joined);
}

// Both texts must be non-null. They may point into this string's own buffer, because the old value
// is released only after both have been copied.
void CKRVString::AssignConcat(const char* text1, const char* text2) {
  size_t length1 = std::strlen(text1), length2 = std::strlen(text2);
  char* buffer = EMPTY_TEXT;
  if (length1 + length2 > 0) {
    buffer = static_cast<char*>(std::malloc(length1 + length2 + 1));
    if (buffer) {
      std::memcpy(buffer, text1, length1);
      // The extra byte brings the terminator of the second text along.
      std::memcpy(buffer + length1, text2, length2 + 1);
    } else {
      buffer = EMPTY_TEXT;
    }
  }
  Release();
  m_text = buffer;
}

CKRVString CKRVString::Concat(const CKRVString& string, const char* text) {
  CKRVString result;
  result.AssignConcat(string.m_text, text);
  return result;
}

void CKRVString::Release() {
  if (m_text != EMPTY_TEXT) std::free(m_text);
  // Resetting the pointer makes a second Release harmless; CKRVStringPair depends on this, as its
  // members' destructors run after its own Release calls.
  m_text = EMPTY_TEXT;
}

size_t CKRVString::GetLength() const { return std::strlen(m_text); }

// Compares pointers, not contents: an empty text that went through Duplicate has a one-byte buffer
// of its own and answers true.
bool CKRVString::OwnsBuffer() const { return m_text != EMPTY_TEXT; }

namespace {

// Case mapping: TRANSLATE_UPPER or TRANSLATE_LOWER.
CKRVString Translated(const char* text, uint16_t mode) {
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  // Printable ASCII maps its letters alone, as the platform's root-locale mapping does.
  if (length > 0 && IsPrintableAscii(text, length)) {
    std::string mapped(text, length);
    for (char& c : mapped) c = mode == TRANSLATE_LOWER ? AsciiLower(c) : AsciiUpper(c);
    return CKRVString(mapped.data(), mapped.size());
  }
  std::vector<uint8_t> bytes;
  TranslateText(text, length, mode, bytes);
  return CKRVString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

CKRVString CKRVString::ToUpper() const { return Translated(m_text, TRANSLATE_UPPER); }

CKRVString CKRVString::ToLower() const { return Translated(m_text, TRANSLATE_LOWER); }

int32_t CKRVString::ToInt() const { return ParseDecimal(ToWideString(*this)); }

int32_t CKRVString::ToLong() const { return ParseDecimal(ToWideString(*this)); }

CKRVString CKRVString::Replace(const CKRVString& search, const CKRVString& replacement) const {
  // An empty search text would match at the same place for ever, as the loop moves on by the
  // length of the search text.
  if (search.IsEmpty()) return *this;
  const size_t searchLength = search.GetLength();
  const char* const end = m_text + GetLength();
  std::string result;
  const char* rest = m_text;
  for (;;) {
    const char* match = rest;
    if (FindTextBytes(&match, static_cast<uint32_t>(end - rest), search.m_text,
                      static_cast<uint32_t>(searchLength), Lmbcs()) != NOERROR) {
      break;
    }
    result.append(rest, match).append(replacement.m_text);
    // The search resumes behind the match, so inserted text is not searched again: replacing "a"
    // by "aa" in "aaa" gives six letters and ends.
    rest = match + searchLength;
  }
  result.append(rest, end);
  return CKRVString(result.data(), result.size());
}

bool CKRVString::EndsWith(const CKRVString& suffix) const {
  const size_t length = GetLength(), suffixLength = suffix.GetLength();
  if (suffixLength > length) return false;
  const size_t headLength = length - suffixLength;
  if (std::memcmp(m_text + headLength, suffix.m_text, suffixLength) != 0) return false;
  uint32_t chars = 0;
  // Equal bytes are not enough, since the suffix could begin inside a multi-byte character. The
  // part before it must therefore count as whole characters without an error.
  return CountTextChars(m_text, static_cast<uint32_t>(headLength), &chars, Lmbcs()) == NOERROR;
}

CKRVString CKRVString::Mid(int32_t startChar, int32_t charCount) const {
  const size_t length = GetLength();
  const uint32_t total = CharCount(m_text, length);
  if (startChar < 0 || static_cast<uint32_t>(startChar) >= total) return CKRVString();
  const uint32_t startByte = ByteOffsetOfChar(m_text, length, static_cast<uint32_t>(startChar));
  // A negative count means up to the end. The sum is made in 64 bits so that a large count cannot
  // wrap: with five characters, Mid(3, 10) compares 13 with 5 and returns the last two.
  if (charCount < 0 || static_cast<uint64_t>(startChar) + static_cast<uint64_t>(charCount) >= total) {
    return CKRVString(m_text + startByte, length - startByte);
  }
  // Counted from startByte on, so the result is the length of the piece and not a position in the
  // whole text.
  const uint32_t byteLength =
      ByteOffsetOfChar(m_text + startByte, length - startByte, static_cast<uint32_t>(charCount));
  return CKRVString(m_text, startByte, byteLength);
}

CKRVString CKRVString::Right(int32_t charCount) const {
  if (charCount <= 0) return CKRVString();
  const uint32_t total = CharCount(m_text, GetLength());
  if (static_cast<uint32_t>(charCount) >= total) return *this;
  // With seven characters, Right(3) becomes Mid(4, 3).
  return Mid(static_cast<int32_t>(total) - charCount, charCount);
}

int32_t CKRVString::Find(const CKRVString& search, int32_t startChar) const {
  const size_t length = GetLength();
  if (startChar < 0) return -1;
  // Start 0 is let through without counting, which also allows an empty search in an empty text to
  // answer 0 instead of -1.
  if (startChar != 0 && static_cast<uint32_t>(startChar) >= CharCount(m_text, length)) return -1;
  // In plain ASCII every byte is a character: the bytes are searched as they are.
  if (IsPlainAsciiText(m_text, static_cast<uint32_t>(length))) {
    const size_t at = std::string_view(m_text, length).find(std::string_view(search.m_text, search.GetLength()),
                                                             static_cast<size_t>(startChar));
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
  }
  const uint32_t startByte = ByteOffsetOfChar(m_text, length, static_cast<uint32_t>(startChar));
  const char* match = m_text + startByte;
  if (FindTextBytes(&match, static_cast<uint32_t>(length - startByte), search.m_text,
                    static_cast<uint32_t>(search.GetLength()), Lmbcs()) != NOERROR) {
    return -1;
  }
  // The match is a byte position; counting the characters before it turns it into the index that
  // callers expect.
  return static_cast<int32_t>(CharCount(m_text, match - m_text));
}

// Searches forward and remembers the latest match, since character starts are known only from the
// front. Matches may overlap: "aa" in "aaa" is found at 0 and at 1, and the answer is 1.
int32_t CKRVString::FindLast(const CKRVString& search) const {
  const size_t searchLength = search.GetLength();
  const char* const end = m_text + GetLength();
  const char* last = nullptr;
  const char* from = m_text;
  for (;;) {
    const char* match = from;
    if (FindTextBytes(&match, static_cast<uint32_t>(end - from), search.m_text,
                      static_cast<uint32_t>(searchLength), Lmbcs()) != NOERROR) {
      break;
    }
    last = match;
    // Only an empty search text can match at the very end; there is no character left to step
    // over, and the answer is the character count.
    if (match == end) break;
    // The next search starts at the next character, so no match begins inside a character.
    uint16_t step = CharNext(&match, CharCallRemaining(match, end), Lmbcs());
    if (step == 0) break;
    from = match + step;
  }
  return last ? static_cast<int32_t>(CharCount(m_text, last - m_text)) : -1;
}

CKRVString CKRVString::TrimLeft() const {
  const char* const end = m_text + GetLength();
  const char* at = m_text;
  while (at < end) {
    uint16_t remaining = CharCallRemaining(at, end);
    // Zero is the answer for a blank, so the loop stops at the first character with another
    // result.
    if (CharIsSpace(at, remaining, Lmbcs()) != 0) break;
    uint16_t step = CharNext(&at, remaining, Lmbcs());
    if (step == 0) break;
    at += step;
  }
  return CKRVString(at, end - at);
}

// Scans from the front because a byte near the end may be the tail of a longer character. runStart
// marks where the current run of blanks began, and any other character clears it: in "a b" with
// two blanks behind, the run at 1 is dropped and the text is cut at 3.
CKRVString CKRVString::TrimRight() const {
  const char* const end = m_text + GetLength();
  const char* runStart = nullptr;
  for (const char* at = m_text; at < end;) {
    uint16_t remaining = CharCallRemaining(at, end);
    if (CharIsSpace(at, remaining, Lmbcs()) == 0) {
      if (!runStart) runStart = at;
    } else {
      runStart = nullptr;
    }
    uint16_t step = CharNext(&at, remaining, Lmbcs());
    if (step == 0) break;
    at += step;
  }
  return CKRVString(m_text, 0, (runStart ? runStart : end) - m_text);
}
