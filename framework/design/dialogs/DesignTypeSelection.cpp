// The type-code table, the parser of type-code texts and the id set.
#include "design/dialogs/DesignTypeSelection.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"

namespace {

// The two-letter code of each kind that has one; these kinds are also the default selection.
struct TypeCode {
  DesignElementKind kind;
  const char* code;
};
// FindCode and SetDefaults both read this table, so a new row makes its code valid in texts and
// also adds its kind to the defaults.
constexpr TypeCode kTypeCodes[] = {
    {DESIGN_KIND_FORM, "FM"},          {DESIGN_KIND_SUBFORM, "SF"},
    {DESIGN_KIND_VIEW, "VI"},          {DESIGN_KIND_NAVIGATOR, "NA"},
    {DESIGN_KIND_SHARED_FIELD, "SH"},  {DESIGN_KIND_DATABASE_ICON, "IC"},
    {DESIGN_KIND_AGENT, "AG"},         {DESIGN_KIND_V3_MACRO, "V3"},
    {DESIGN_KIND_HELP_ABOUT, "HA"},    {DESIGN_KIND_HELP_USING, "HU"},
    {DESIGN_KIND_SCRIPT_LIBRARY, "SL"}, {DESIGN_KIND_DATABASE_SCRIPT, "DS"},
    {DESIGN_KIND_FOLDER, "FL"},        {DESIGN_KIND_OUTLINE, "OU"},
    {DESIGN_KIND_FRAMESET, "FR"},      {DESIGN_KIND_PAGE, "PA"},
    {DESIGN_KIND_IMAGE_RESOURCE, "IM"}, {DESIGN_KIND_APPLET_RESOURCE, "AP"},
    {DESIGN_KIND_SHARED_ACTIONS, "AC"}, {DESIGN_KIND_REPLICATION_FORMULA, "RF"},
    {DESIGN_KIND_PROFILE_DOCUMENT, "PR"}, {DESIGN_KIND_FILE_RESOURCE, "FI"},
    {DESIGN_KIND_STYLE_SHEET, "SS"},   {DESIGN_KIND_DATA_CONNECTION, "DC"},
    {DESIGN_KIND_SHARED_COLUMN, "SC"}, {DESIGN_KIND_WEB_SERVICE, "WS"},
    {DESIGN_KIND_DB2_ACCESS_VIEW, "DV"}, {DESIGN_KIND_XPAGE, "XP"},
    {DESIGN_KIND_WEBSERVICE_CONSUMER, "WC"}, {DESIGN_KIND_COMPOSITE_APPLICATION, "CA"},
    {DESIGN_KIND_WIRING_PROPERTIES, "WP"}, {DESIGN_KIND_COMPONENT, "CO"},
    {DESIGN_KIND_CUSTOM_CONTROL, "CC"}, {DESIGN_KIND_THEME, "TH"},
    {DESIGN_KIND_JAVA_FILE, "JF"},     {DESIGN_KIND_PROPERTIES_FILE, "PF"},
};

// The text that clears every flag, the separator of codes and the mark of a passed-over token.
constexpr char kSelectNothing[] = "-*";
constexpr char kCodeSeparator = '-';
constexpr char kPassOver = '*';

// The result points into the static table and is not to be freed; null means no row has this code.
const TypeCode* FindCode(const std::string& token) {
  for (const TypeCode& entry : kTypeCodes)
    if (SameText(token.data(), static_cast<uint32_t>(token.size()), entry.code, 2, COMPARE_TEXT_NOCASE)) return &entry;
  return nullptr;
}

// Agents and V3 macros are selected together.
void SelectKindOf(DesignTypeSelection* selection, DesignElementKind kind) {
  // Either code sets both flags: "AG" alone also takes the V3 macros, and "V3" alone the agents.
  if (kind == DESIGN_KIND_AGENT || kind == DESIGN_KIND_V3_MACRO) {
    selection->typeFlags[DESIGN_KIND_AGENT] = 1;
    selection->typeFlags[DESIGN_KIND_V3_MACRO] = 1;
    return;
  }
  selection->typeFlags[kind] = 1;
}

KRVSTATUS SelectToken(DesignTypeSelection* selection, const std::string& token) {
  // Empty tokens are no error, so "FM--VI" and "FM-" are accepted. "*FM" is passed over without
  // looking up its code.
  if (token.empty() || token[0] == kPassOver) return 0;
  const TypeCode* entry = FindCode(token);
  if (!entry) return MSG_BAD_CONTEXT_FILTER;
  SelectKindOf(selection, entry->kind);
  return 0;
}

}  // namespace

UnidSet::Key UnidSet::KeyOf(const UNID& unid) {
  Key key;
  static_assert(sizeof(UNID) == 16);
  // The id's bytes are copied as they lie in memory; the assertion stops the build if UNID and the
  // key ever differ in size.
  std::memcpy(key.data(), &unid, key.size());
  return key;
}

void UnidSet::Insert(const UNID& unid) {
  const Key key = KeyOf(unid);
  // One search serves twice: it shows whether the id is already there, and it gives the hint for
  // the insertion.
  const auto at = m_ids.lower_bound(key);
  if (at == m_ids.end() || *at != key) m_ids.insert(at, key);
}

void UnidSet::InsertMany(std::vector<Key> keys) {
  // `keys` is passed by value, so sorting does not disturb the caller's vector.
  std::sort(keys.begin(), keys.end());
  for (const Key& key : keys) {
    // The comparison is strict, so a repeat of the largest key goes to insert, which ignores it.
    // With 5 held and 7, 3, 7 given, the sorted order is 3, 7, 7: 3 is searched for, the first 7
    // is appended and the second is dropped.
    if (m_ids.empty() || *m_ids.rbegin() < key)
      m_ids.emplace_hint(m_ids.end(), key);
    else
      m_ids.insert(key);
  }
}

KRVSTATUS DesignTypeSelection::SelectUnid(const UNID& unid, bool select) {
  if (select)
    selectedIds.Insert(unid);
  else
    selectedIds.Erase(unid);
  return 0;
}

bool DesignTypeSelection::Selects(DesignElementKind kind, const UNID& unid) const {
  // A single id adds to the kind flags and never overrides them. Removing an id with SelectUnid
  // does not exclude a note whose kind is flagged.
  if (selectedIds.Contains(unid)) return true;
  // The range check keeps a kind without a flag from reading outside the array; such a note is
  // taken only by its id.
  return kind >= 0 && kind < DESIGN_TYPE_FLAG_COUNT && typeFlags[kind] == 1;
}

void DesignTypeSelection::SetDefaults() {
  selectedIds.Clear();
  std::memset(typeFlags, 0, sizeof typeFlags);
  for (const TypeCode& entry : kTypeCodes) typeFlags[entry.kind] = 1;
}

KRVSTATUS CreateDesignTypeSelection(std::unique_ptr<DesignTypeSelection>* out) {
  // The nothrow form gives null instead of throwing when the object cannot be allocated, and the
  // next line turns that into a status.
  out->reset(new (std::nothrow) DesignTypeSelection);
  if (!*out) return MSG_OUT_OF_MEMORY;
  (*out)->SetDefaults();
  return 0;
}

KRVSTATUS ParseDesignTypeSelection(DesignTypeSelection* selection, const char* text) {
  // A null text counts as empty. Both select the default kinds, unlike "-*", which selects none.
  if (!text || !*text) {
    selection->SetDefaults();
    return 0;
  }
  // The old selection is cleared before the text is checked, so it is lost even if a code proves
  // unknown.
  selection->selectedIds.Clear();
  std::memset(selection->typeFlags, 0, sizeof selection->typeFlags);
  if (std::strcmp(text, kSelectNothing) == 0) return 0;
  const std::string codes(text);
  size_t start = 0;
  // The equal case reads the empty token after a final separator. For "FM-VI" the tokens start at
  // 0 and 3; `start` then becomes 6, past the size of 5, and the loop ends.
  while (start <= codes.size()) {
    size_t end = codes.find(kCodeSeparator, start);
    if (end == std::string::npos) end = codes.size();
    if (KRVSTATUS status = SelectToken(selection, codes.substr(start, end - start))) return status;
    start = end + 1;
  }
  return 0;
}
