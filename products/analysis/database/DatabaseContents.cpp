// What the database holds: its default form and view, the replication history, the number
// of documents, the design elements by kind and the template's build.
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "database/DatabaseDocument.h"
#include "database/OptionalDbCalls.h"
#include "database/ReplicationHistory.h"
#include "design/walks/KeptSearch.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/search.h"
#include "rivov/time.h"
#include "writers/DesignNameMap.h"

namespace {

// Special notes of the default form and view.
constexpr uint16_t SPECIAL_NOTE = 0x8000;

// Kinds listed by name only, in fdbpListOthers.
struct KindName {
  // Key into the name map that the design search fills; it decides whether or what gets listed.
  DesignElementKind kind;
  // A keyword in `kOtherKinds`, but the name of the receiving item in `kListedKinds`.
  const char* name;
};
// Table order is the order of the keywords in fdbpListOthers, so moving a row changes the written
// list.
constexpr KindName kOtherKinds[] = {{DESIGN_KIND_HELP_ABOUT, "HelpAbout"},
                                    {DESIGN_KIND_HELP_USING, "HelpUsing"},
                                    {DESIGN_KIND_DATABASE_SCRIPT, "DBScript"},
                                    {DESIGN_KIND_SHARED_ACTIONS, "SharedActions"},
                                    {DESIGN_KIND_REPLICATION_FORMULA, "RepFormula"}};
// Kinds listed with their elements' titles.
constexpr KindName kListedKinds[] = {{DESIGN_KIND_NAVIGATOR, "fdbpListNavigators"},
                                     {DESIGN_KIND_OUTLINE, "fdbpListOutlines"},
                                     {DESIGN_KIND_FRAMESET, "fdbpListFramesets"},
                                     {DESIGN_KIND_PAGE, "fdbpListPages"},
                                     {DESIGN_KIND_FORM, "fdbpListForms"},
                                     {DESIGN_KIND_SUBFORM, "fdbpListSubforms"},
                                     {DESIGN_KIND_VIEW, "fdbpListViews"},
                                     {DESIGN_KIND_SHARED_FIELD, "fdbpListSharedFields"},
                                     {DESIGN_KIND_AGENT, "fdbpListAgents"},
                                     {DESIGN_KIND_SCRIPT_LIBRARY, "fdbpListScriptLibs"},
                                     {DESIGN_KIND_FOLDER, "fdbpListFolders"},
                                     {DESIGN_KIND_IMAGE_RESOURCE, "fdbpListImages"},
                                     {DESIGN_KIND_APPLET_RESOURCE, "fdbpListApplets"},
                                     {DESIGN_KIND_XPAGE, "fdbpListXPages"},
                                     {DESIGN_KIND_CUSTOM_CONTROL, "fdbpListCustomControls"}};

// `WriteTemplateBuild` addresses these by position: 0 takes the build number, 1 the date and 2 the
// name. Reordering them would put values into the wrong items.
constexpr const char* kTemplateBuildItems[] = {"fdbpTemplateBuildNum", "fdbpTemplateBuildDate",
                                               "fdbpTemplateBuildName"};

// A failed count comes back as 0, so the caller can't tell it from a database without documents.
uint32_t CountLiveDocuments(DBHANDLE db) {
  uint32_t live = 0;
  return DbNoteCount(db, NOTE_CLASS_DOCUMENT, &live) == NOERROR ? live : 0;
}

}  // namespace

// The special note id is the class with the 0x8000 bit set, and the lookup turns it into a real
// note id that can be opened. When either step fails the item is left as it was. For fdbpForm and
// fdbpView the clearing is done by `WriteIconItems`, so that step has to run before this one; run
// later, it would delete the titles written here.
void CDatabaseDocument::WriteDefaultElementTitle(const char* itemName, uint16_t noteClass) {
  NOTEID id = 0;
  NOTEHANDLE element = NULLHANDLE;
  if (SpecialNoteIdGet(m_db, SPECIAL_NOTE | noteClass, &id) != NOERROR ||
      NoteOpenById(m_db, id, 0, &element) != NOERROR)
    return;
  CKRVString title;
  GetDesignElementTitle(element, 0, &title);
  WriteTextListItem(m_note, itemName, title);
  NoteClose(element);
}

// The items are deleted before the history is read, so that the early return on a missing routine
// or failed call leaves none of them behind from an earlier analysis.
void CDatabaseDocument::WriteReplicationHistory() {
  DeleteItemAll(m_note, "fdbpRepHist");
  DeleteItemAll(m_note, "fdbpRepHistEncoded");
  DeleteItemAll(m_note, "fdbRepCDROMPublished");
  uint32_t count = 0;
  std::vector<uint8_t> block;
  if (DbGetReplHistoryCompat(m_db, &count, &block) != 0) return;
  // The block is raw bytes, so the entry count from the same call has to go with it.
  const ReplicationHistoryLines history = ReadReplicationHistory(block, count);
  // The time is written only when the history reports a publication; otherwise the item stays
  // deleted.
  if (history.published) ItemSetTime(m_note, "fdbRepCDROMPublished", &history.publishedTime);
  WriteTextListFromList(m_note, "fdbpRepHist", history.display);
  WriteTextListFromList(m_note, "fdbpRepHistEncoded", history.encoded);
}

// The form and view titles go to items that `WriteIconItems` also clears, so this step belongs
// after it.
void CDatabaseDocument::WriteContents() {
  WriteDefaultElementTitle("fdbpForm", NOTE_CLASS_FORM);
  WriteDefaultElementTitle("fdbpView", NOTE_CLASS_VIEW);
  WriteReplicationHistory();
  ItemSetNumber(m_note, "fdbpDocuments", CountLiveDocuments(m_db));
}

// A single search gathers the element names by kind and the note id of the field carrying the
// template build; everything after it works from that result, without searching again for each
// kind.
void CDatabaseDocument::WriteDesignLists(const CKRVKeptSearch* kept) {
  DesignNameSearch search;
  search.db = m_db;
  // `search.db` must be set before this call, since the callback receives only the `search`
  // object. The steps below read what it collected, so they can't be moved above it.
  SearchSummaries(kept, m_db, KEPT_SEARCH_DESIGN_CLASSES, CollectDesignNamesCallback, &search, SEARCH_PASS_DAMAGED);
  std::vector<CKRVString> others;
  // Only the presence of a kind counts here, not its titles. A database with an about document and
  // a replication formula gives "HelpAbout", "RepFormula".
  for (const KindName& other : kOtherKinds)
    if (search.names.count(other.kind)) others.emplace_back(other.name);
  WriteTextListFromList(m_note, "fdbpListOthers", others);
  for (const KindName& listed : kListedKinds) WriteMappedProperty(m_note, listed.name, listed.kind, search.names);
  WriteTemplateBuild(search.templateBuildField);
}

// The build items are deleted first, so a database without the shared field, or one whose field
// can't be opened, ends up with none of them. The zero id is tested before the open, so no open is
// tried for it.
void CDatabaseDocument::WriteTemplateBuild(NOTEID sharedField) {
  for (const char* item : kTemplateBuildItems) DeleteItemAll(m_note, item);
  NOTEHANDLE field = NULLHANDLE;
  if (!sharedField || NoteOpenById(m_db, sharedField, 0, &field) != NOERROR) return;
  CKRVString text;
  // Each value is copied independently, so a field with a number but no date still yields the
  // number. `text` is reused for the name below, which is why each write depends on the status of
  // its own read.
  if (ReadTextItem(field, "$TemplateBuild", text) == 0) WriteTextListItem(m_note, kTemplateBuildItems[0], text);
  TIMEDATE built{};
  // The success tests differ: `ItemGetTime` is true when it found a time, whereas `ReadTextItem`
  // returns 0 on success.
  if (ItemGetTime(field, "$TemplateBuildDate", &built)) ItemSetTime(m_note, kTemplateBuildItems[1], &built);
  if (ReadTextItem(field, "$TemplateBuildName", text) == 0) WriteTextListItem(m_note, kTemplateBuildItems[2], text);
  NoteClose(field);
}
