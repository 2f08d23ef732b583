// The link record's ownership (the formula block copied with the record) and the filing
// of URL texts found by the link pattern.
#include "records/LinkRecord.h"

#include <algorithm>
#include <cstring>

#include "core/messages/FrameworkMessageIds.h"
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
  bool found = false;
  for (uint32_t position = 0, matchStart = 0, matchEnd = 0;
       pattern->Find(text, length, &position, &matchStart, &matchEnd) == 0;) {
    CKRVString match = text.Mid(static_cast<int32_t>(matchStart), static_cast<int32_t>(matchEnd - matchStart));
    match = match.TrimLeft();
    if (match.IsEmpty()) continue;
    if (SameTextNoCase(match.Mid(0, kHrefPrefixChars), CKRVString(kHrefPrefix)))
      match = match.Mid(kHrefPrefixChars, -1);
    AddUrlText(match);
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
  urls.push_back(text);
  urls.erase(std::unique(urls.begin(), urls.end(), SameTextNoCase), urls.end());
}
