// CStringTable: the module's texts, UTF-16 entries {kind, count, text, 0} padded to four
// bytes, addressed by the offset of their text. It owns its extension table and, built on
// first use, the indexes text -> offset and offset -> text.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/string/KRVString.h"
#include "objectcode/sections/MultiSection.h"
#include "objectcode/sections/TableExtension.h"

// Entry layout, and the identifier that names no text.
enum : uint32_t { STRING_ENTRY_HEADER = 4, STRING_ALIGNMENT = 4, STRING_NO_NAME = 0xFFFF };

class CStringTable : public CMultiSection {
 public:
  uint8_t GetType() const override { return 3; }
  void Clear() override;
  CExtendedStringTable& GetExtendedStringTable() { return m_extended; }

  // The text at `identifier`: UTF-16, or LMBCS; a layout fault throws CAssertionError
  // with the "Bad String Offset" message naming the identifier.
  std::u16string GetString(uint32_t identifier) const;
  CKRVString GetStringText(uint32_t identifier) const;

  // Hands each entry (its offset, kind and text) to `visit` until it answers false; an
  // entry that breaks the layout is counted and passed over. Answers the entries counted.
  using EntryVisitor = std::function<bool(uint32_t entryOffset, uint16_t kind, const CKRVString& text)>;
  uint32_t ForEachEntry(const EntryVisitor& visit) const;

  // By the indexes: the text that starts at the (translated) identifier, empty for
  // STRING_NO_NAME or an offset that starts no text; the offset of a text's first entry.
  CKRVString GetNameAt(uint32_t identifier);
  bool FindText(const char* text, uint32_t* offset);
  // Adds an entry appended after the indexes were built (nothing before they are).
  void IndexText(uint32_t offset, const CKRVString& text);

 private:
  void BuildIndexes();

  CExtendedStringTable m_extended;
  std::map<std::string, uint32_t> m_offsetOfText;
  std::map<uint32_t, std::string> m_textAtOffset;
  bool m_indexed = false;
};
