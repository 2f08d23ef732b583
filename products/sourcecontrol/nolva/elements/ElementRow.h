// ElementRow: one design element as the main window's list and tree show it, built from
// its entry in the session's element set: its texts (UTF-16, ready to show), its times and
// whether it changed since its check-out or is held by its template.
#pragma once
#include <map>
#include <string>

#include "core/design/DesignElementKind.h"
#include "core/string/KRVString.h"
#include "design/notesets/NoteSet.h"
#include "rivov/types.h"

struct ElementRow {
  std::u16string owner;  // abbreviated, "[template]" for a template-linked one, "" for none
  std::u16string comment;
  std::u16string name;  // the first name, " *" behind it when modified
  CKRVString nameText;  // the first name as read (LMBCS), without the mark
  std::u16string alias;
  std::u16string type;
  std::u16string issue;
  std::u16string language;
  DesignElementKind kind = DESIGN_KIND_NONE;
  TIMEDATE checkOutStamp{};   // "$NOLVATime"
  TIMEDATE modifiedTime{};    // the element's last change
  TIMEDATE checkedOutTime{};  // "$NOLVACheckOutTime", no time without an owner
  bool modified = false;
  bool templateLinked = false;
  NOTEID noteId = 0;
  CKRVNoteSetNode* entry = nullptr;  // the set's, not owned
};

// The kinds' display names, each loaded the first time a row of the kind is built.
class ElementKindNames {
 public:
  const std::u16string& Of(DesignElementKind kind);

 private:
  std::map<DesignElementKind, std::u16string> m_names;
};

// What a row shows besides its entry: whether the configuration watches template-linked
// elements, whether an element without an alias shows its name as one, and where the
// kinds' names come from.
struct ElementRowOptions {
  bool watchesLinked = false;
  bool useNameAsAlias = false;
  ElementKindNames* kindNames = nullptr;
};

// Whether elements of the kind are listed (1 to 43, but for the database icon, the
// "everything" kind, replication formulas and the internal kinds 23 to 29).
bool IsListedElementKind(DesignElementKind kind);

// Fills a new row from an entry; false for a kind that is not listed.
bool BuildElementRow(CKRVNoteSetNode& node, const ElementRowOptions& options, ElementRow& row);

// The suffix of a modified element's name.
constexpr char16_t ELEMENT_MODIFIED_MARK[] = u" *";
