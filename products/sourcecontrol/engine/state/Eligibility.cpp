/*
 * Decides whether a note can be under source control, and which template a design element inherits
 * from. IsManageableElement settles documents by their title item; for design notes it reads the
 * flags and title and passes them to IsManageableDesignKind, which can also be called without an
 * open note. "Not manageable" is a normal result delivered through the output flag, whereas a
 * returned status means that the question could not be answered.
 */
#include "engine/state/Eligibility.h"

#include <cstring>

#include "core/design/DesignElementKind.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Classes never under control besides documents: the icon and the design collection.
constexpr uint16_t UNMANAGED_CLASSES = NOTE_CLASS_ICON | NOTE_CLASS_DESIGN;

// Kinds 1 to 43 are managed but these.
constexpr DesignElementKind UNMANAGED_KINDS[] = {
    DESIGN_KIND_DATABASE_ICON,     DESIGN_KIND_DESIGN_NOTE,    DESIGN_KIND_REPLICATION_FORMULA,
    DESIGN_KIND_FORM_SUBFORM,      DESIGN_KIND_VIEW_NAVIGATOR, DESIGN_KIND_GROUP_OBJECT,
    DESIGN_KIND_DOCUMENT_CONFLICT, DESIGN_KIND_PROFILE_DOCUMENT, DESIGN_KIND_VIEW_FOLDER,
    DESIGN_KIND_DOCUMENT_URL};
// A kind numbered after this one stays unmanaged until the constant is moved.
constexpr DesignElementKind LAST_MANAGED_KIND = DESIGN_KIND_JAVA_FILE;

// The range is tested first, then the exceptions; a new kind inside the range is managed unless it
// is added to the list.
bool IsManagedKind(DesignElementKind kind) {
  if (kind < DESIGN_KIND_FORM || kind > LAST_MANAGED_KIND) return false;
  for (DesignElementKind unmanaged : UNMANAGED_KINDS)
    if (kind == unmanaged) return false;
  return true;
}

// Tests presence only: an item with an empty value counts as well.
bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

}  // namespace

KRVSTATUS IsManageableDesignKind(uint16_t noteClass, const char* title, const char* flags, const char* flagsExt,
                                 bool* manageable) {
  *manageable = false;
  // Documents are judged by an item these arguments do not carry, so this is an error and not a
  // "no". The class is a bit mask, hence the tests with &.
  if (noteClass & NOTE_CLASS_DOCUMENT) return MSG_NOLVA_BAD_STATE;
  if (noteClass & UNMANAGED_CLASSES) return NOERROR;
  // The letter counts at any position: "CV" is excluded just as "V" is.
  if (std::strchr(flags, ELIGIBILITY_HIDDEN_FLAG)) return NOERROR;
  DesignElementKind kind = DESIGN_KIND_NONE;
  if (KRVSTATUS status = ClassifyDesignFlags(noteClass, flags, static_cast<uint32_t>(std::strlen(flags)), flagsExt,
                                             static_cast<uint32_t>(std::strlen(flagsExt)), &kind))
    return status;
  if (IsUnwatchedFileResource(kind, CKRVString(title))) return NOERROR;
  *manageable = IsManagedKind(kind);
  return NOERROR;
}

KRVSTATUS IsManageableElement(NOTEHANDLE note, bool* manageable) {
  *manageable = false;
  uint16_t noteClass = 0;
  if (KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass)) return status;
  if (noteClass & NOTE_CLASS_DOCUMENT) {
    *manageable = HasItem(note, ELIGIBILITY_DATA_TITLE_ITEM);
    return NOERROR;
  }
  // The item's presence is enough to take the element out; its value is not read.
  if (HasItem(note, CHECK_OUT_DISABLE_ITEM)) return NOERROR;
  // One byte beyond the limit leaves room for the terminator, 32 in all; zero filling makes a
  // missing item read as an empty string.
  char flags[ELIGIBILITY_FLAGS_BYTES + 1] = {}, flagsExt[ELIGIBILITY_FLAGS_BYTES + 1] = {};
  ItemGetText(note, FIELD_FLAGS, flags, sizeof flags);
  ItemGetText(note, ELIGIBILITY_FLAGS_EXT_ITEM, flagsExt, sizeof flagsExt);
  CKRVString title;
  ReadTextItem(note, FIELD_TITLE, title);
  return IsManageableDesignKind(noteClass, title, flags, flagsExt, manageable);
}

KRVSTATUS GetInheritanceTemplate(NOTEHANDLE note, bool* inherits, CKRVString* templateName) {
  char flags[ELIGIBILITY_FLAGS_BYTES + 1] = {};
  ItemGetText(note, FIELD_FLAGS, flags, sizeof flags);
  CKRVString className;
  ReadTextItem(note, ELIGIBILITY_CLASS_ITEM, className);
  *inherits = !std::strchr(flags, ELIGIBILITY_PROHIBIT_REFRESH_FLAG) && !className.IsEmpty();
  // The name is optional for the caller. Without inheritance it is emptied, so with flags "P" and
  // a class "Base" the result is false and "".
  if (templateName) *templateName = *inherits ? className : CKRVString();
  return NOERROR;
}
