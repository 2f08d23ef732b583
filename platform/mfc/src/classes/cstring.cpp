// CString members that are more than one line.
#include "afxstr.h"

#include "afxwin.h"
#include "libloaderapi.h"
#include "wchar16.h"
#include "win/text.h"

#include <algorithm>

namespace {

// Simple case mapping from the Unicode tables, the same whatever the process locale.
char16_t FoldCase(char16_t ch, bool upper) { return upper ? win::towupper(ch) : win::towlower(ch); }

// Besides the space this takes U+0009 to U+000D, so Trim leaves a no-break space in place.
bool IsSpace(char16_t ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }

}  // namespace

void CString::Format(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  // The new text is built before the old is replaced.
  m_text = win::FormatWide(format, args);
  va_end(args);
}

void CString::AppendFormat(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  m_text += win::FormatWide(format, args);
  va_end(args);
}

LPWSTR CString::GetBuffer(int minLength) {
  // A shorter request leaves the text whole. Growing fills with nul characters, which
  // ReleaseBuffer can later cut off. The pointer holds until the string next changes its storage.
  if (minLength > GetLength()) m_text.resize(minLength);
  return m_text.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
  m_text.resize(length < 0 ? 0 : length);
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means the caller wrote nul-terminated text, so it is cut at the first nul. A
  // length beyond the current one is ignored, since nothing was written there.
  if (newLength < 0) {
    size_t nul = m_text.find(u'\0');
    if (nul != std::u16string::npos) m_text.resize(nul);
  } else if (newLength <= GetLength()) {
    m_text.resize(newLength);
  }
}

int CString::Compare(LPCWSTR other) const {
  return m_text.compare(other ? other : u"");
}

// Works on lowered copies, so neither string changes. Null counts as empty, and the result is
// exactly -1, 0 or 1.
int CString::CompareNoCase(LPCWSTR other) const {
  std::u16string a(m_text), b(other ? other : u"");
  for (auto& c : a) c = FoldCase(c, false);
  for (auto& c : b) c = FoldCase(c, false);
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int CString::Find(WCHAR ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  size_t at = m_text.find(ch, start);
  return at == std::u16string::npos ? -1 : (int)at;
}

int CString::Find(LPCWSTR sub, int start) const {
  // A start equal to the length is allowed: an empty substring is found there, other text gives
  // -1.
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t at = m_text.find(sub, start);
  return at == std::u16string::npos ? -1 : (int)at;
}

int CString::ReverseFind(WCHAR ch) const {
  size_t at = m_text.rfind(ch);
  return at == std::u16string::npos ? -1 : (int)at;
}

int CString::FindOneOf(LPCWSTR chars) const {
  if (!chars) return -1;
  size_t at = m_text.find_first_of(chars);
  return at == std::u16string::npos ? -1 : (int)at;
}

CString CString::Left(int count) const {
  return CString(m_text.substr(0, std::clamp(count, 0, GetLength())));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_text.substr(GetLength() - count));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // The start is clamped before the count, which depends on it. For "hello", Mid(3, 10) becomes
  // start 3 and count 2, giving "lo"; a start past the end gives an empty string.
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_text.substr(first, count));
}

// Trimming the right end first leaves fewer characters to shift when the left end is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_text.size() && IsSpace(m_text[n])) ++n;
  m_text.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_text.empty() && IsSpace(m_text.back())) m_text.pop_back();
  return *this;
}

CString& CString::MakeUpper() {
  for (auto& c : m_text) c = FoldCase(c, true);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_text) c = FoldCase(c, false);
  return *this;
}

int CString::Replace(LPCWSTR from, LPCWSTR to) {
  // Copies are taken because either argument may point into the text being changed.
  std::u16string f(from ? from : u""), t(to ? to : u"");
  // An empty pattern matches at every position, so the loop would not end.
  if (f.empty()) return 0;
  int count = 0;
  // The search goes on after the inserted text, so a replacement that contains the pattern isn't
  // replaced again. Turning "a" into "aa" in "aba" gives "aabaa" and a count of 2.
  for (size_t at = m_text.find(f); at != std::u16string::npos; at = m_text.find(f, at + t.size())) {
    m_text.replace(at, f.size(), t);
    ++count;
  }
  return count;
}

int CString::Replace(WCHAR from, WCHAR to) {
  int count = 0;
  for (auto& c : m_text) {
    if (c == from) { c = to; ++count; }
  }
  return count;
}

int CString::Insert(int index, LPCWSTR text) {
  if (text) m_text.insert(std::clamp(index, 0, GetLength()), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  // An index outside the text changes nothing, while a count that runs past the end erases up to
  // the end.
  if (index >= 0 && index < GetLength() && count > 0) m_text.erase(index, count);
  return GetLength();
}

CString CString::FromUtf8(const std::string& utf8) { return CString(win::ToUtf16(utf8)); }

std::string CString::ToUtf8() const { return win::ToUtf8(m_text); }

CString CString::FromInt(long long value) {
  // Digits and the minus sign are ASCII, so each char widens to one UTF-16 unit.
  std::string digits = std::to_string(value);
  return CString(std::u16string(digits.begin(), digits.end()));
}

BOOL CString::LoadString(UINT id) {
  // A string table entry holds at most 4096 characters (original format limit).
  constexpr int kMaxResourceString = 4096;
  // One more unit than the longest entry leaves room for the terminating nul.
  std::u16string buffer(kMaxResourceString + 1, u'\0');
  int length = LoadStringW(AfxGetResourceHandle(), id, buffer.data(), (int)buffer.size());
  // A missing string clears the old text too, so a caller that ignores the result doesn't show
  // stale text.
  if (length <= 0) {
    m_text.clear();
    return FALSE;
  }
  m_text.assign(buffer.data(), (size_t)length);
  return TRUE;
}
