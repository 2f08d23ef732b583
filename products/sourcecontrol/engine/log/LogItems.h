// The log database's documents: their forms and items, the format version this product
// writes, and the lookup views (each looked up by key first, by path when the log's design
// has no key views). Stored log documents and the log template depend on these names.
#pragma once
#include <cstdint>

// Entry kinds of WriteLogDocument, and the form each is stored under.
enum NolvaLogKind : int { NOLVA_LOG_LABEL = 0, NOLVA_LOG_HISTORY = 1, NOLVA_LOG_DELETE = 2, NOLVA_LOG_GRAB = 3 };
constexpr const char* NOLVA_LOG_FORMS[] = {"NOLVALabel", "NOLVAHistory", "NOLVADelete", "NOLVAGrab"};
constexpr char NOLVA_VERSION_FORM[] = "NOLVAVersion";

// The format version written, and the newest one restored.
constexpr char NOLVA_LOG_CLIENT_VERSION[] = "2";
constexpr int NOLVA_LOG_NEWEST_RESTORED = 2;

// Items of every log document.
constexpr char LOG_ITEM_NOTE_CLASS[] = "$NOLVANoteClass";
constexpr char LOG_ITEM_COMMENT[] = "$NOLVAComment";
constexpr char LOG_ITEM_VERSION_LABEL[] = "$NOLVAVersionLabel";
constexpr const char* LOG_ITEM_VERSION_NUMBERS[] = {"$NOLVAVersionNumPos1", "$NOLVAVersionNumPos2",
                                                    "$NOLVAVersionNumPos3"};
constexpr char LOG_ITEM_ACTUAL_USER[] = "$NOLVAActualUser";
constexpr char LOG_ITEM_USER[] = "$NOLVAUser";
constexpr char LOG_ITEM_UNID[] = "$NOLVAUNID";
constexpr char LOG_ITEM_TYPE[] = "$NOLVAType";
constexpr char LOG_ITEM_NAME[] = "$NOLVAName";
constexpr char LOG_ITEM_DISPLAY_NAME[] = "$NOLVADisplayName";
constexpr char LOG_ITEM_ISSUE_DATABASE[] = "$NOLVAIssueDatabase";
constexpr char LOG_ITEM_REVISION[] = "$NOLVARevision";
constexpr char LOG_ITEM_GRABBED_FROM[] = "$NOLVAGrabbedFrom";
constexpr char LOG_ITEM_DOC_FORM[] = "$NOLVADocForm";
constexpr char LOG_ITEM_CLIENT_VERSION[] = "$NOLVAClientVersion";
// A history entry's element as it was logged: its revision and when it was checked out, so
// that a check-in cut short after its entry was written does not log the version again.
constexpr char LOG_ITEM_ELEMENT_VERSION[] = "$NOLVAElementVersion";
// Issue lists: display entries, numbers, and number/description/note id triples.
constexpr char LOG_ITEM_ISSUE_LIST[] = "$NOLVAIssueList";
constexpr char LOG_ITEM_ISSUE_NUMBERS[] = "$NOLVAIssueListNumbers";
constexpr char LOG_ITEM_ISSUE_ENCODED[] = "$NOLVAIssueListEnc";

// Items of the element stored under other names in a log copy.
struct LogRenamedItem {
  const char* element;
  const char* stored;
};
constexpr LogRenamedItem LOG_READERS{"$Readers", "$NOLVAReaders"};
constexpr LogRenamedItem LOG_FRAMESET{"$FrameSet", "$NOLVAFrameset"};
constexpr LogRenamedItem LOG_HTML_ITEMS[] = {{"$HTMLCode", "$NOLVA_HTMLCode"},
                                             {"$HTMLCodeClient", "$NOLVA_HTMLCodeClient"}};

// Placeholder records: "%s;%hu;%hu" entries; a list is closed once its entries reach the
// limit and the next is named with "_" and a number; the legacy list holds names only.
constexpr char LOG_ITEM_PLACEHOLDERS[] = "$NOLVAPlaceHoldersEx";
constexpr char LOG_ITEM_LEGACY_PLACEHOLDERS[] = "$NOLVAPlaceHolders";
constexpr uint32_t LOG_PLACEHOLDER_LIST_BYTES = 32000;

// The lookup views: the name ending in "ByKey" (or "BYKEY") is used when present, else
// the same name ending in "ByPath" with a key built from the database's path.
struct LogLookupView {
  const char* byKey;
  const char* byPath;
};
constexpr LogLookupView LOG_VIEW_LATEST{"NOLVASCCNOLABELByKey", "NOLVASCCNOLABELByPath"};
constexpr LogLookupView LOG_VIEW_ALL{"NOLVASCCByKey", "NOLVASCCByPath"};
constexpr LogLookupView LOG_VIEW_CHANGES{"NOLVASCCNOLABELSPLITByKey", "NOLVASCCNOLABELSPLITByPath"};
constexpr LogLookupView LOG_VIEW_LABELS{"LOOKUPLABELBYKEY", "LOOKUPLABELBYPATH"};
constexpr LogLookupView LOG_VIEW_DELETED{"NOLVADeleteByKey", "NOLVADeleteByPath"};
constexpr char LOG_VIEW_ISSUES[] = "NOLVAIssue";
