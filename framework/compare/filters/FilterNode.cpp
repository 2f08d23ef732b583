/*
 * Matches names against single filter entries and turns entries into lines of filter text. Each
 * entry keeps its original name for cloning and writing, and a lower-cased form that is worked out
 * once for matching. Matches lower-cases the candidate and hands it to the virtual MatchesLower,
 * so a prefix entry answers through the same call as an exact one. MakeItemFilter picks between
 * these two kinds by the last character of the name.
 */
#include "compare/filters/FilterNode.h"

#include <cstring>

#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"

namespace {

CKRVString MessageText(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// The lower-cased name without its last character (the "*").
CKRVString PrefixOf(const CKRVString& name) {
  const CKRVString lower = name.ToLower();
  uint32_t chars = 0;
  CountTextChars(lower.GetText(), static_cast<uint32_t>(lower.GetLength()), &chars, NativeCharSetInfo());
  // Counting characters rather than bytes keeps a multi-byte character before the "*" whole.
  // "Form*" has five characters and gives "form"; "*" alone gives an empty prefix, which every
  // name starts with.
  return chars > 0 ? lower.Mid(0, static_cast<int32_t>(chars - 1)) : lower;
}

}  // namespace

bool IsAsciiText(const CKRVString& text) {
  for (const char* at = text.GetText(); *at; ++at)
    if (static_cast<unsigned char>(*at) >= 0x80) return false;
  return true;
}

// Members are initialized in the order the class declares them, so m_lowerName must stay declared
// ahead of the length and the ASCII flag that are computed from it.
CDIFFFilterNode::CDIFFFilterNode(const CKRVString& name, bool excluded)
    : m_name(name),
      m_lowerName(name.ToLower()),
      m_lowerLength(m_lowerName.GetLength()),
      m_excluded(excluded),
      m_lowerAscii(IsAsciiText(m_lowerName)) {}

bool CDIFFFilterNode::Matches(const CKRVString& name) const {
  const CKRVString lower = name.ToLower();
  return MatchesLower(std::string_view(lower.GetText(), lower.GetLength()), IsAsciiText(lower));
}

bool CDIFFFilterNode::MatchesLower(std::string_view lowerName, bool lowerAscii) const {
  // Equal bytes are equal texts, and ASCII texts are equal only when their bytes are: only
  // other texts need the platform's comparison, which every item of every note asks for.
  const std::string_view lower = Lower();
  if (lowerName == lower) return true;
  // Two ASCII texts that got past the byte comparison must differ. When either side has a byte of
  // 0x80 or more, CompareText decides.
  if (m_lowerAscii && lowerAscii) return false;
  return CompareText(lower.data(), static_cast<uint32_t>(lower.size()), lowerName.data(),
                     static_cast<uint32_t>(lowerName.size()), COMPARE_TEXT_EXACT) == 0;
}

std::unique_ptr<CDIFFFilterNode> CDIFFFilterNode::Clone() const {
  return std::make_unique<CDIFFFilterNode>(m_name, m_excluded);
}

void CDIFFFilterNode::WriteLine(std::string& out) const {
  out += m_name.GetText();
  out += m_excluded ? " 1\n" : " 0\n";
}

CDIFFPrefixFilterNode::CDIFFPrefixFilterNode(const CKRVString& name, bool excluded) : CDIFFFilterNode(name, excluded) {
  // Replaces the full lower-cased name the base constructor stored. The length has to be taken
  // again, because Lower() builds its view from it: for "Form*" it drops from 5 to 4.
  m_lowerName = PrefixOf(name);
  m_lowerLength = m_lowerName.GetLength();
}

bool CDIFFPrefixFilterNode::MatchesLower(std::string_view lowerName, bool) const {
  return lowerName.starts_with(Lower());
}

std::unique_ptr<CDIFFFilterNode> CDIFFPrefixFilterNode::Clone() const {
  // Passes m_name, which still ends in "*", because the constructor removes the last character
  // itself. Passing the stored prefix would shorten it once more.
  return std::make_unique<CDIFFPrefixFilterNode>(m_name, m_excluded);
}

CDIFFCDFilterNode::CDIFFCDFilterNode(uint16_t signature, KRVSTATUS labelId, bool defaultExcluded)
    : CDIFFCDFilterNode(signature, MessageText(labelId), defaultExcluded, defaultExcluded) {}

CDIFFCDFilterNode::CDIFFCDFilterNode(uint16_t signature, const CKRVString& label, bool excluded,
                                     bool defaultExcluded)
    : CDIFFFilterNode(label, excluded), m_signature(signature), m_defaultExcluded(defaultExcluded) {}

std::unique_ptr<CDIFFFilterNode> CDIFFCDFilterNode::Clone() const { return CloneRecordFilter(); }

// Returns the derived type, so a list of record filters can be cloned without a cast. Clone hands
// the same object out as its base type.
std::unique_ptr<CDIFFCDFilterNode> CDIFFCDFilterNode::CloneRecordFilter() const {
  return std::make_unique<CDIFFCDFilterNode>(m_signature, m_name, m_excluded, m_defaultExcluded);
}

// Hides the item version of WriteLine. The data type comes from the caller because an entry does
// not know which list holds it. An excluded entry with signature 136 and default 0, written for
// type 1, gives "1,136,1,0".
void CDIFFCDFilterNode::WriteLine(std::string& out, uint16_t dataType) const {
  out += std::to_string(dataType) + "," + std::to_string(m_signature) + "," + (m_excluded ? "1" : "0") + "," +
         (m_defaultExcluded ? "1" : "0") + "\n";
}

std::shared_ptr<CDIFFFilterNode> MakeItemFilter(const CKRVString& name, bool excluded) {
  if (name.EndsWith(CKRVString("*"))) return std::make_shared<CDIFFPrefixFilterNode>(name, excluded);
  return std::make_shared<CDIFFFilterNode>(name, excluded);
}
