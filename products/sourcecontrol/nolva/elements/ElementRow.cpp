/*
 * Builds the display row of one design element from its note-set entry. BuildElementRow refuses
 * unlisted kinds, copies texts and times, and then derives the modified and template-linked
 * states, which rewrite the name and the owner. Kind names come from message strings, through the
 * caller's ElementKindNames cache when one is given.
 */
#include "nolva/elements/ElementRow.h"

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/LanguageNames.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "rivov/names.h"
#include "rivov/time.h"

namespace {

// The kinds without a row within 1 to 43.
constexpr DesignElementKind FIRST_LISTED_KIND = DESIGN_KIND_FORM;
constexpr DesignElementKind LAST_LISTED_KIND = DESIGN_KIND_JAVA_FILE;

// Buffer of an abbreviated name (the platform's longest name and a NUL).
constexpr uint16_t NAME_BUFFER = 256;

std::u16string AbbreviatedOwner(const CKRVString& owner) {
  if (owner.IsEmpty()) return {};
  char shortName[NAME_BUFFER] = {};
  // If the name cannot be abbreviated, the owner is shown in full.
  if (NameAbbreviate(owner.GetText(), shortName, sizeof shortName) != NOERROR) return ToWideString(owner);
  return TextToWideString(shortName);
}

std::u16string KindName(DesignElementKind kind) {
  CKRVString text;
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<KRVSTATUS>(kind), &text);
  return ToWideString(text);
}

std::u16string KindName(DesignElementKind kind, ElementKindNames* names) {
  return names ? names->Of(kind) : KindName(kind);
}

CKRVString LabelText(const CKRVNoteSetNode& node, uint32_t flags) {
  CKRVString label;
  GetEntryKindLabel(node, flags, &label);
  return label;
}

std::u16string Label(const CKRVNoteSetNode& node, uint32_t flags) { return ToWideString(LabelText(node, flags)); }

// The second name; the label call answers the only name when there is no other.
std::u16string Alias(const CKRVNoteSetNode& node) {
  return node.entry->Names.size() < 2 ? std::u16string() : Label(node, ENTRY_LABEL_LAST_ALIAS);
}

}  // namespace

// References into a std::map survive later insertions, so a returned name stays valid as long as
// the cache does.
const std::u16string& ElementKindNames::Of(DesignElementKind kind) {
  auto found = m_names.find(kind);
  if (found == m_names.end()) found = m_names.emplace(kind, KindName(kind)).first;
  return found->second;
}

bool IsListedElementKind(DesignElementKind kind) {
  if (kind < FIRST_LISTED_KIND || kind > LAST_LISTED_KIND) return false;
  if (kind == DESIGN_KIND_DATABASE_ICON || kind == DESIGN_KIND_DESIGN_NOTE) return false;
  return kind < DESIGN_KIND_REPLICATION_FORMULA || kind > DESIGN_KIND_DOCUMENT_URL;
}

bool BuildElementRow(CKRVNoteSetNode& node, const ElementRowOptions& options, ElementRow& row) {
  const CKRVDIEntry& entry = *node.entry;
  // Checked before the row is touched, so a refused entry leaves it as it was.
  if (!IsListedElementKind(entry.Kind)) return false;
  row.kind = entry.Kind;
  row.noteId = entry.NoteId;
  row.entry = &node;
  row.type = KindName(entry.Kind, options.kindNames);
  row.nameText = LabelText(node, ENTRY_LABEL_FIRST_NAME);
  row.name = ToWideString(row.nameText);
  row.alias = Alias(node);
  // Copied before the modified mark is added below, so an alias taken from the name never carries
  // " *".
  if (row.alias.empty() && options.useNameAsAlias) row.alias = row.name;
  row.owner = AbbreviatedOwner(entry.Owner);
  row.comment = ToWideString(entry.CheckOutComment);
  row.issue = ToWideString(entry.IssueList);
  row.checkOutStamp = entry.ControlTime;
  row.checkedOutTime = entry.CheckOutTime;
  row.modifiedTime = entry.LastModified;
  if (!entry.Language.IsEmpty()) row.language = ToWideString(LanguageTagDisplayName(entry.Language));
  // Only an element with an owner can be modified, and its last change must be strictly later than
  // the check-out stamp; equal times leave it unmodified.
  if (!row.owner.empty() && TimeCompare(&row.modifiedTime, &row.checkOutStamp) > 0) {
    row.modified = true;
    row.name += ELEMENT_MODIFIED_MARK;
  }
  bool inherits = false;
  CKRVNoteSet::GetEntryInheritance(node, &inherits, nullptr);
  // Has to come after the modified test: the bracketed template name put into the owner would
  // otherwise make an element without an owner pass it. The template's name is asked for only
  // here, where it is needed. A row can end up both modified and template-linked.
  if (inherits && !options.watchesLinked) {
    CKRVString from;
    CKRVNoteSet::GetEntryInheritance(node, &inherits, &from);
    row.templateLinked = true;
    row.owner = u"[" + ToWideString(from) + u"]";
  }
  return true;
}
