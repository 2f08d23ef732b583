// CKRVString: the framework's string of NUL-terminated LMBCS text, one pointer wide. An empty
// string points at one shared zero byte; any other value is a buffer this string alone owns.
// Building from a byte length keeps whole characters only.
#pragma once
#include <cstddef>
#include <cstdint>

class CKRVString {
 public:
  // Construction (the text is copied; a byte length cuts at a NUL and at a whole character).
  CKRVString();
  explicit CKRVString(const char* text);
  CKRVString(const char* text, size_t byteLength);
  CKRVString(const char* buffer, size_t byteOffset, size_t byteLength);
  CKRVString(const CKRVString& other);
  CKRVString(CKRVString&& other) noexcept;
  ~CKRVString();
  CKRVString& operator=(const CKRVString& other);
  CKRVString& operator=(CKRVString&& other) noexcept;

  // Building and assignment. Assign also frees the value it replaces.
  void AssignCString(const char* text);
  void AssignRange(const char* buffer, size_t byteOffset, size_t byteLength);
  void Assign(const char* text, size_t byteLength);
  void SetCString(const char* text);
  void Copy(const CKRVString& other);
  void Append(const CKRVString& other);
  void AssignConcat(const char* text1, const char* text2);
  static CKRVString Concat(const CKRVString& string, const char* text);
  void Release();

  // Reading.
  const char* GetText() const { return m_text; }
  operator const char*() const { return m_text; }
  size_t GetLength() const;
  bool IsEmpty() const { return m_text[0] == '\0'; }
  bool OwnsBuffer() const;

  // Derived strings and searches; character indexes count LMBCS characters.
  CKRVString ToUpper() const;
  CKRVString ToLower() const;
  int32_t ToInt() const;
  int32_t ToLong() const;
  CKRVString Replace(const CKRVString& search, const CKRVString& replacement) const;
  bool EndsWith(const CKRVString& suffix) const;
  CKRVString Mid(int32_t startChar, int32_t charCount) const;
  // The last `charCount` characters: the whole text when it has fewer, empty for 0 or less.
  CKRVString Right(int32_t charCount) const;
  int32_t Find(const CKRVString& search, int32_t startChar = 0) const;
  int32_t FindLast(const CKRVString& search) const;
  CKRVString TrimLeft() const;
  CKRVString TrimRight() const;

 private:
  char* m_text;
};

// Two strings, for example an issue number and its description.
struct CKRVStringPair {
  CKRVString first;
  CKRVString second;
  ~CKRVStringPair() {
    second.Release();
    first.Release();
  }
};
