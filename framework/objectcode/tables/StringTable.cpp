// Checked reading of string-table texts, the entry walk and its indexes.
#include "objectcode/tables/StringTable.h"

#include <cstdio>
#include <vector>

#include "core/string/LmbcsText.h"
#include "objectcode/stream/CheckedBytes.h"
#include "objectcode/tables/AssertionError.h"

namespace {

[[noreturn]] void ThrowBadOffset(uint32_t identifier, const char* what) {
  char message[96];
  std::snprintf(message, sizeof message, "Bad String Offset : %d - %s", static_cast<int>(identifier), what);
  throw CAssertionError(CKRVString(message));
}

// The mask works only while STRING_ALIGNMENT is a power of two.
uint32_t RoundUpToEntry(uint32_t offset) { return (offset + STRING_ALIGNMENT - 1) & ~(STRING_ALIGNMENT - 1); }

}  // namespace

void CStringTable::Clear() {
  CMultiSection::Clear();
  m_extended.Clear();
  m_offsetOfText.clear();
  m_textAtOffset.clear();
  // Makes the next lookup walk the new data instead of trusting the emptied maps.
  m_indexed = false;
}

// Reads the count word just before the text, then checks that the text and its zero word fit
// before copying units. A failed check throws CAssertionError.
std::u16string CStringTable::GetString(uint32_t identifier) const {
  const int64_t length = static_cast<int64_t>(m_data.size());
  if (identifier < STRING_ENTRY_HEADER || identifier % STRING_ALIGNMENT) ThrowBadOffset(identifier, "Bad boundry");
  // The signed 64-bit length lets a table under 2 bytes go negative here and refuse the identifier
  // rather than wrap.
  if (identifier > length - 2) ThrowBadOffset(identifier, "out of bounds");
  CKRVCheckedBytes bytes(m_data.data(), static_cast<uint32_t>(m_data.size()));
  uint16_t count = 0, terminator = 0;
  bytes.Word(identifier - 2, &count);
  // Text at 8 with 5 units needs 8 + 10 + 2 = 20 bytes of data.
  if (identifier + 2 * int64_t{count} + 2 > length) ThrowBadOffset(identifier, "Too short");
  bytes.Word(identifier + 2u * count, &terminator);
  if (terminator != 0) ThrowBadOffset(identifier, "No NULL terminator");
  std::u16string text(count, u'\0');
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t unit = 0;
    bytes.Word(identifier + 2 * i, &unit);
    text[i] = static_cast<char16_t>(unit);
  }
  return text;
}

CKRVString CStringTable::GetStringText(uint32_t identifier) const {
  const std::u16string units = GetString(identifier);
  if (units.empty()) return CKRVString();
  std::vector<uint8_t> lmbcs;
  TranslateText(units.data(), static_cast<uint32_t>(units.size() * 2), TRANSLATE_UTF16_TO_LMBCS, lmbcs);
  return CKRVString(reinterpret_cast<const char*>(lmbcs.data()), lmbcs.size());
}

// Visits entries in storage order until `visit` answers false; the entry that stopped the walk is
// not in the count.
uint32_t CStringTable::ForEachEntry(const EntryVisitor& visit) const {
  CKRVCheckedBytes bytes(m_data.data(), static_cast<uint32_t>(m_data.size()));
  const uint32_t length = bytes.GetLength();
  size_t segment = 0;
  uint32_t segmentEnd = GetSegments().empty() ? length : GetSegments()[0];
  uint32_t count = 0;
  for (uint32_t position = 0; position < length;) {
    uint16_t kind = 0, units = 0;
    if (!bytes.Word(position, &kind) || !bytes.Word(position + 2, &units)) break;
    const uint32_t textOffset = position + STRING_ENTRY_HEADER;
    try {
      if (!visit(position, kind, GetStringText(textOffset))) return count;
    } catch (const CAssertionError&) {
      // counted, not handed on
    }
    ++count;
    // Steps over the text and its zero word, then up to the next aligned entry.
    position = RoundUpToEntry(textOffset + 2u * units + 2u);
    if (position >= segmentEnd) {
      // Skips the padding, which would otherwise read as empty entries. Rounding segmentEnd and
      // not position means an entry with an overlong count cannot carry the walk past the next
      // segment's start: after a first segment of 0xFFF0 bytes it resumes at 0x10000.
      position = RoundUpToWindow(segmentEnd);
      segmentEnd = ++segment < GetSegments().size() ? position + GetSegments()[segment] : length;
    }
  }
  return count;
}

void CStringTable::BuildIndexes() {
  ForEachEntry([this](uint32_t entryOffset, uint16_t, const CKRVString& text) {
    const uint32_t textOffset = entryOffset + STRING_ENTRY_HEADER;
    // emplace keeps the first entry of a repeated text, so FindText answers its lowest offset.
    m_offsetOfText.emplace(text.GetText(), textOffset);
    m_textAtOffset.emplace(textOffset, text.GetText());
    return true;
  });
  m_indexed = true;
}

CKRVString CStringTable::GetNameAt(uint32_t identifier) {
  if (identifier == STRING_NO_NAME) return CKRVString();
  if (!m_indexed) BuildIndexes();
  // The index is keyed by real offsets, so an identifier goes through the extension first. An
  // offset with no readable entry gives an empty name, not an exception.
  const auto found = m_textAtOffset.find(m_extended.Translate(identifier));
  return found == m_textAtOffset.end() ? CKRVString() : CKRVString(found->second.c_str(), found->second.size());
}

bool CStringTable::FindText(const char* text, uint32_t* offset) {
  if (!m_indexed) BuildIndexes();
  const auto found = m_offsetOfText.find(text);
  *offset = found == m_offsetOfText.end() ? 0 : found->second;
  return found != m_offsetOfText.end();
}

void CStringTable::IndexText(uint32_t offset, const CKRVString& text) {
  // Before the first lookup there is nothing to keep in step, as BuildIndexes walks the whole
  // table itself.
  if (!m_indexed) return;
  m_offsetOfText.emplace(text.GetText(), offset);
  m_textAtOffset.emplace(offset, text.GetText());
}
