// Design-element kinds: the number of each kind of design note, the classification of a
// note from its class and its "$Flags"/"$FlagsExt" characters, and the display title of a
// design note ("Form Orders"). A kind's label is message MSG_DESIGN_KIND_LABEL_FIRST + kind.
#pragma once
#include <cstdint>

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

typedef int32_t DesignElementKind;

// Kinds (stored in settings and reports by number; the values are fixed).
enum : DesignElementKind {
  DESIGN_KIND_NONE = 0, DESIGN_KIND_FORM = 1, DESIGN_KIND_SUBFORM = 2, DESIGN_KIND_VIEW = 3,
  DESIGN_KIND_NAVIGATOR = 4, DESIGN_KIND_SHARED_FIELD = 5, DESIGN_KIND_DATABASE_ICON = 6, DESIGN_KIND_AGENT = 7,
  DESIGN_KIND_V3_MACRO = 8, DESIGN_KIND_HELP_ABOUT = 9, DESIGN_KIND_HELP_USING = 10, DESIGN_KIND_SCRIPT_LIBRARY = 11,
  DESIGN_KIND_DATABASE_SCRIPT = 12, DESIGN_KIND_FOLDER = 13, DESIGN_KIND_DESIGN_NOTE = 14, DESIGN_KIND_DOCUMENT = 15,
  DESIGN_KIND_OUTLINE = 16, DESIGN_KIND_FRAMESET = 17, DESIGN_KIND_PAGE = 18, DESIGN_KIND_IMAGE_RESOURCE = 19,
  DESIGN_KIND_APPLET_RESOURCE = 20, DESIGN_KIND_SHARED_ACTIONS = 21, DESIGN_KIND_REPLICATION_FORMULA = 22,
  DESIGN_KIND_FORM_SUBFORM = 23, DESIGN_KIND_VIEW_NAVIGATOR = 24, DESIGN_KIND_GROUP_OBJECT = 25,
  DESIGN_KIND_DOCUMENT_CONFLICT = 26, DESIGN_KIND_PROFILE_DOCUMENT = 27, DESIGN_KIND_VIEW_FOLDER = 28,
  DESIGN_KIND_DOCUMENT_URL = 29, DESIGN_KIND_FILE_RESOURCE = 30, DESIGN_KIND_STYLE_SHEET = 31,
  DESIGN_KIND_DATA_CONNECTION = 32, DESIGN_KIND_SHARED_COLUMN = 33, DESIGN_KIND_WEB_SERVICE = 34,
  DESIGN_KIND_DB2_ACCESS_VIEW = 35, DESIGN_KIND_XPAGE = 36, DESIGN_KIND_WEBSERVICE_CONSUMER = 37,
  DESIGN_KIND_COMPOSITE_APPLICATION = 38, DESIGN_KIND_WIRING_PROPERTIES = 39, DESIGN_KIND_COMPONENT = 40,
  DESIGN_KIND_CUSTOM_CONTROL = 41, DESIGN_KIND_THEME = 42, DESIGN_KIND_JAVA_FILE = 43, DESIGN_KIND_PROPERTIES_FILE = 44,
};

// Options of GetDesignElementTitle's second form.
enum : uint32_t {
  DESIGN_TITLE_WITH_LABEL = 0x1,     // the kind's label and a blank in front
  DESIGN_TITLE_NO_ALIASES = 0x2,     // the element's title up to its first "|"
  DESIGN_TITLE_NO_CONFLICT = 0x4,    // no save-conflict suffix
};

// Classification; texts longer than 31 bytes are read as their first 31 bytes.
KRVSTATUS ClassifyDesignFlags(uint16_t noteClass, const char* flags, uint32_t flagsLength, const char* flagsExt,
                              uint32_t flagsExtLength, DesignElementKind* kind);
KRVSTATUS GetDesignElementKind(NOTEHANDLE note, DesignElementKind* kind);
// The same from a search match's class and summary buffer, so the note need not be opened;
// STATUS_ITEM_NOT_FOUND for a document, whose kind the summary cannot tell.
KRVSTATUS GetDesignElementKindFromSummary(uint16_t noteClass, const void* summary, DesignElementKind* kind);
// "$Flags" and "$FlagsExt" of a summary buffer (may be null) as SummaryValueGetText gives
// them, into buffers of `size` bytes (empty when absent), both found in one pass.
void GetDesignFlagsFromSummary(const void* summary, char* flags, char* flagsExt, uint16_t size);

// The display title: without options as with DESIGN_TITLE_WITH_LABEL.
KRVSTATUS GetDesignElementTitle(NOTEHANDLE note, CKRVString* title);
KRVSTATUS GetDesignElementTitle(NOTEHANDLE note, uint32_t options, CKRVString* title);
// The same from a search match's class and summary buffer ($Flags, $FlagsExt, $TITLE,
// $Conflict); STATUS_ITEM_NOT_FOUND when the summary holds no $TITLE text or the kind takes
// its title from other items: the caller then opens the note.
KRVSTATUS GetDesignElementTitleFromSummary(uint16_t noteClass, const void* summary, uint32_t options,
                                           CKRVString* title);
// The same, also giving the kind the title was composed for.
KRVSTATUS GetDesignElementTitleFromSummary(uint16_t noteClass, const void* summary, uint32_t options,
                                           CKRVString* title, DesignElementKind* kind);

// "$profile_007Options_User One" -> "Options" and "User One"; either output may be null.
bool ParseProfileName(const CKRVString& name, CKRVString* profileName, CKRVString* userName);

// True for the file resources source control never watches (ini "UnwatchedFiles" of
// section "NOLVA" adds entries: "*text" anywhere in the name, else a name prefix).
bool IsUnwatchedFileResource(DesignElementKind kind, const CKRVString& name);

// The kind of a design-element type code of link and named-element records; 0 if unknown.
DesignElementKind ReferenceKindToDesignKind(uint32_t typeCode);
// The kind a link's type name gives: "Page", "Form", "Frameset", "View", "Folder",
// "Navigator" and "Document" (exact spelling); 0 for any other text.
DesignElementKind KindNameToDesignKind(const char* text);
// True for the type names KindNameToDesignKind knows.
bool IsFormLikeKindName(const char* text);
