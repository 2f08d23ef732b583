// CString: the user-interface text class, UTF-16 (char16_t) with the MFC member names the
// dialogs use. Conversions to and from 8-bit text go through explicit helpers.
#pragma once
#include <cstdarg>
#include <string>
#include "minwindef.h"

class CString {
 public:
  // Construction and assignment.
  CString() = default;
  CString(LPCWSTR text) : m_text(text ? text : u"") {}
  CString(const std::u16string& text) : m_text(text) {}
  CString(std::u16string&& text) : m_text(std::move(text)) {}
  CString(LPCWSTR text, int length) : m_text(text ? std::u16string(text, length) : std::u16string()) {}
  CString(WCHAR ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}
  CString& operator=(LPCWSTR text) { m_text = text ? text : u""; return *this; }

  // Size and access.
  int GetLength() const { return (int)m_text.size(); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  WCHAR GetAt(int i) const { return m_text.at(i); }
  WCHAR operator[](int i) const { return m_text.at(i); }
  void SetAt(int i, WCHAR ch) { m_text.at(i) = ch; }
  LPCWSTR GetString() const { return m_text.c_str(); }
  operator LPCWSTR() const { return m_text.c_str(); }
  const std::u16string& str() const { return m_text; }
  // Raw buffer of at least minLength characters; ReleaseBuffer(-1) cuts at the first NUL.
  LPWSTR GetBuffer(int minLength = 0);
  LPWSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Concatenation and comparison.
  CString& operator+=(const CString& s) { m_text += s.m_text; return *this; }
  CString& operator+=(LPCWSTR s) { if (s) m_text += s; return *this; }
  CString& operator+=(WCHAR ch) { m_text += ch; return *this; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
  friend CString operator+(const CString& a, LPCWSTR b) { CString r(a); r += b; return r; }
  friend CString operator+(LPCWSTR a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, WCHAR b) { CString r(a); r += b; return r; }
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, LPCWSTR b) { return a.m_text == (b ? b : u""); }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
  int Compare(LPCWSTR other) const;
  int CompareNoCase(LPCWSTR other) const;

  // Search and extraction.
  int Find(WCHAR ch, int start = 0) const;
  int Find(LPCWSTR sub, int start = 0) const;
  int ReverseFind(WCHAR ch) const;
  int FindOneOf(LPCWSTR chars) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // Editing in place.
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& MakeUpper();
  CString& MakeLower();
  int Replace(LPCWSTR from, LPCWSTR to);
  int Replace(WCHAR from, WCHAR to);
  int Insert(int index, LPCWSTR text);
  int Delete(int index, int count = 1);

  // printf-style formatting: %s takes UTF-16 text (LPCWSTR), %hs 8-bit text; numbers,
  // characters, flags, width, precision ('*' too) and the h, l, ll sizes as in C.
  void Format(LPCWSTR format, ...);
  void AppendFormat(LPCWSTR format, ...);

  // Loads a string of the current module's string table; FALSE (and empty) when missing.
  BOOL LoadString(UINT id);

  // Conversions: UTF-8 both ways, and decimal numbers.
  static CString FromUtf8(const std::string& utf8);
  std::string ToUtf8() const;
  static CString FromInt(long long value);

 private:
  std::u16string m_text;
};
