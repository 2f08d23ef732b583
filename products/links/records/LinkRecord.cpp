// The link record's ownership (the formula block copied with the record) and the filing
// of URL texts found by the link pattern.
#include "records/LinkRecord.h"

#include <algorithm>
#include <cstring>

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "records/LinkCheckLists.h"
#include "rivov/memory.h"
#include "url/LinkPatterns.h"
#include "url/RivovUrl.h"

namespace {

// The HTML anchor prefix a match may start with (compared without regard to case).
constexpr char kHrefPrefix[] = "HREF=\"";
constexpr int32_t kHrefPrefixChars = 6;
// The most bytes of a text the pattern searches (its length is a 16-bit count).
constexpr size_t kSearchBytesMax = 0xFFFE;

// Cuts the matches out of a text in the order they were found, walking its characters
// once: each cut costs its own length and the gap before it, not the text's length.
class MatchCutter {
 public:
  explicit MatchCutter(const CKRVString& text) : m_text(text), m_length(static_cast<uint32_t>(text.GetLength())) {}
  // Characters [startChar, endChar); startChar is at or after the previous cut's end.
  CKRVString Cut(uint32_t startChar, uint32_t endChar) {
    const uint32_t startByte = m_byte + BytesOf(m_byte, startChar - m_char);
    const uint32_t endByte = startByte + BytesOf(startByte, endChar - startChar);
    m_char = endChar;
    m_byte = endByte;
    return CKRVString(m_text.GetText(), startByte, endByte - startByte);
  }

 private:
  uint32_t BytesOf(uint32_t fromByte, uint32_t chars) const {
    uint32_t bytes = 0;
    CharsToBytes(m_text.GetText() + fromByte, m_length - fromByte, chars, &bytes, NativeCharSetInfo());
    return bytes;
  }
  const CKRVString& m_text;
  const uint32_t m_length;
  uint32_t m_char = 0;
  uint32_t m_byte = 0;
};

}  // namespace

LinkRecord::LinkRecord(const LinkRecord& other) : LinkRecordFields(other) {
  hasFormula = 0;
  if (other.hasFormula && other.m_formula) {
    const void* bytes = MemLock(other.m_formula->handle);
    if (bytes) SetFormula(bytes, other.formulaLength);
    MemUnlock(other.m_formula->handle);
  }
}

LinkRecord& LinkRecord::operator=(const LinkRecord& other) {
  if (this != &other) *this = LinkRecord(other);
  return *this;
}

void LinkRecord::Reset() { *this = LinkRecord(); }

KRVSTATUS LinkRecord::SetFormula(const void* formula, uint16_t length) {
  DHANDLE block = 0;
  if (MemAlloc(MEM_SCRATCH, length, &block) != 0) return MSG_OUT_OF_MEMORY;
  auto owner = std::make_unique<CINAPMemoryHandle>(block, true);
  void* bytes = MemLock(block);
  if (!bytes) return MSG_OUT_OF_MEMORY;
  if (length) std::memcpy(bytes, formula, length);
  MemUnlock(block);
  m_formula = std::move(owner);
  hasFormula = 1;
  formulaLength = length;
  return 0;
}

bool LinkRecord::ScanText(const CKRVString& text) {
  nearbyText = text;
  const std::unique_ptr<CKRVTextPattern> pattern = MakeLinkPattern();
  const auto length = static_cast<uint16_t>(std::min(text.GetLength(), kSearchBytesMax));
  MatchCutter matches(text);
  bool found = false;
  for (uint32_t position = 0, matchStart = 0, matchEnd = 0;
       pattern->Find(text, length, &position, &matchStart, &matchEnd) == 0;) {
    const CKRVString match = matches.Cut(matchStart, matchEnd).TrimLeft();
    if (match.IsEmpty()) continue;
    const bool anchor = SameTextNoCase(match.Mid(0, kHrefPrefixChars), CKRVString(kHrefPrefix));
    AddUrlText(anchor ? match.Mid(kHrefPrefixChars, -1) : match);
    found = true;
  }
  return found;
}

void LinkRecord::AddUrlText(const CKRVString& text) {
  if (IsRivovUrl(text)) {
    urlTargets.emplace_back().Parse(text);
    kind = LINK_KIND_RIVOV_URL;
    return;
  }
  kind = LINK_KIND_URL;
  // The list holds no two equal neighbours, so only the new entry can repeat the one before.
  if (urls.empty() || !SameTextNoCase(urls.back(), text)) urls.push_back(text);
}
