// Finding, making, renewing and deleting the hidden index views. Each view is described by
// one table entry; the two differ only in their texts, formulas and save flags.
#include "design/indexviews/IndexViews.h"

#include <cstring>
#include <span>

#include "core/items/SourceControlItemNames.h"
#include "rivov/db.h"
#include "rivov/formula.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// What a view note holds. The titles and versions are stored in every database the suite
// worked on: a changed version makes every stored view stale.
struct IndexView {
  const char* title;
  const char* version;
  const char* formulaClass;
  const char* selection;
  // A span over one of the static arrays below, so the view table owns no memory and the names
  // stay valid for the whole run.
  std::span<const char* const> summaryItems;
  const char* columnFormula;  // merged into the selection as a column; null: none
  const char* columnName;
  uint16_t saveFlags;
};

constexpr const char* kFlags = "0123456789Y";
constexpr uint16_t kTitleBuffer = 131;  // titles are compared within their first 130 bytes
constexpr uint16_t kVersionBuffer = 16;

constexpr const char* kDesignSummary[] = {
    "$TITLE",          "$Flags",
    "$Class",          "$KRVTitle",
    CHECK_OUT_OWNER_ITEM,     CHECK_OUT_COMMENT_ITEM,
    SOURCE_CONTROL_ISSUE_LIST_ITEM, SOURCE_CONTROL_FILE_NAME_ITEM,
    SOURCE_CONTROL_TIME_ITEM,      CHECK_OUT_TIME_ITEM,
    "$KRVLibrary",     "$KRVLastModified",
    "$FlagsExt",       "$LANGUAGE",
};
constexpr const char* kDataSummary[] = {
    "$TITLE",
    "$Flags",
    "$KRVTitle",
    CHECK_OUT_OWNER_ITEM,
    SOURCE_CONTROL_FILE_NAME_ITEM,
    SOURCE_CONTROL_TIME_ITEM,
    CHECK_OUT_COMMENT_ITEM,
    SOURCE_CONTROL_ISSUE_LIST_ITEM,
    CHECK_OUT_TIME_ITEM,
    "$KRVLibrary",
};

constexpr IndexView kDesignView{
    "($KRVDesign)", "4", "3998", "@@SELECT@@ @@102@@", kDesignSummary, "@Modified", "$KRVLastModified", UPDATE_FORCE};
constexpr IndexView kDataView{"($KRVData)", "2", "1", "@@SELECT@@ $KRVTitle!=''", kDataSummary, nullptr, nullptr, 0};

// CreateIndexView writes this item and RememberView reads it back, so both must use the same name;
// a view without it counts as stale.
constexpr const char* kVersionItem = "$KRVDesign_Version";

// A compiled formula's memory block, freed on every path.
struct FormulaBlock {
  DHANDLE handle = NULLHANDLE;
  ~FormulaBlock() {
    if (handle) MemFree(handle);
  }
};

struct NoteGuard {
  NOTEHANDLE note = NULLHANDLE;
  ~NoteGuard() {
    if (note) NoteClose(note);
  }
};

// FormulaCompile stores its handle straight into the caller's block, which then owns it whatever
// the status. A null column name is passed with length 0, as for a plain selection formula.
KRVSTATUS Compile(const char* text, const char* columnName, FormulaBlock* formula) {
  uint16_t length = 0;
  return FormulaCompile(text, static_cast<uint16_t>(std::strlen(text)), columnName,
                        columnName ? static_cast<uint16_t>(std::strlen(columnName)) : 0, &formula->handle, &length,
                        nullptr, nullptr, nullptr);
}

KRVSTATUS SetText(NOTEHANDLE note, const char* name, const char* text) {
  return ItemSetText(note, name, text, static_cast<uint16_t>(std::strlen(text)));
}

// The selection with its summary items and merged column, appended as "$Formula".
KRVSTATUS AppendFormula(NOTEHANDLE note, const IndexView& view) {
  // Both blocks are freed on return. When the view has no column formula, `column` keeps its null
  // handle and nothing is freed for it.
  FormulaBlock selection, column;
  if (KRVSTATUS status = Compile(view.selection, nullptr, &selection)) return status;
  for (const char* name : view.summaryItems) {
    if (KRVSTATUS status = FormulaSummaryItemAdd(selection.handle, name, static_cast<uint16_t>(std::strlen(name))))
      return status;
  }
  if (view.columnFormula) {
    if (KRVSTATUS status = Compile(view.columnFormula, view.columnName, &column)) return status;
    if (KRVSTATUS status = FormulaMerge(column.handle, selection.handle)) return status;
  }
  uint16_t size = 0;
  // The size is read only now because the summary items and the merged column have changed the
  // formula since it was compiled.
  if (KRVSTATUS status = FormulaSizeGet(selection.handle, &size)) return status;
  const void* bytes = MemLock(selection.handle);
  if (!bytes) return STATUS_INVALID_HANDLE;
  // The status is held rather than returned at once, so that the block is unlocked before its
  // destructor frees it. The 8 is the length of "$Formula".
  const KRVSTATUS status = ItemAppend(note, 0, "$Formula", 8, TYPE_FORMULA, bytes, size);
  MemUnlock(selection.handle);
  return status;
}

// Builds the note in memory: header fields first, then the text items, then the formula. Nothing
// is saved before the last line, so a failure on the way closes the note without storing a partial
// view. The new note's id is not handed back; callers find it by searching.
KRVSTATUS CreateIndexView(DBHANDLE database, const IndexView& view) {
  NoteGuard guard;
  if (KRVSTATUS status = NoteCreate(database, &guard.note)) return status;
  ORIGINATORID oid{};
  const NOTEID newId = 0;
  const uint16_t noteClass = NOTE_CLASS_DESIGN;
  if (KRVSTATUS status = DbOidGenerate(database, &oid)) return status;
  if (KRVSTATUS status = NoteHeaderSet(guard.note, NOTE_FIELD_OID, &oid)) return status;
  if (KRVSTATUS status = NoteHeaderSet(guard.note, NOTE_FIELD_ID, &newId)) return status;
  if (KRVSTATUS status = NoteHeaderSet(guard.note, NOTE_FIELD_CLASS, &noteClass)) return status;
  const char* const texts[][2] = {
      {"$TITLE", view.title}, {kVersionItem, view.version}, {"$FormulaClass", view.formulaClass}, {"$Flags", kFlags}};
  for (const auto& text : texts) {
    if (KRVSTATUS status = SetText(guard.note, text[0], text[1])) return status;
  }
  if (KRVSTATUS status = AppendFormula(guard.note, view)) return status;
  return NoteSave(guard.note, view.saveFlags);
}

// The last view note of the title a search met, and whether its version is the current one.
struct ViewSearch {
  const IndexView& view;
  NOTEID id = 0;
  bool current = false;
};

// Runs once per note the search meets. Notes with another title leave the result untouched, and a
// later match overwrites an earlier one, so `id` and `current` always describe the same note. Each
// path answers NOERROR to let the search go on.
STATUS RememberView(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* search = static_cast<ViewSearch*>(context);
  char title[kTitleBuffer] = {};
  if (!summary || !SummaryValueGetText(summary, "$TITLE", title, sizeof title)) return NOERROR;
  if (std::strcmp(title, search->view.title) != 0) return NOERROR;
  char version[kVersionBuffer] = {};
  search->id = match->ID;
  // A missing version item gives false here, just as a different version does.
  search->current = SummaryValueGetText(summary, kVersionItem, version, sizeof version) &&
                    std::strcmp(version, search->view.version) == 0;
  return NOERROR;
}

// SEARCH_SUMMARY is needed because RememberView skips a note that comes without its summary. The
// result is not reset here: a caller that searches twice must clear `id` first.
KRVSTATUS SearchView(DBHANDLE database, ViewSearch* search) {
  return DbSearch(database, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DESIGN, nullptr, RememberView, search,
                  nullptr);
}

// Searches, drops a stale view, creates one if allowed, then searches again. For example, a
// "($KRVDesign)" note with version "3" does not match "4": it is deleted, `id` returns to 0 and a
// new note is written.
KRVSTATUS FindIndexView(DBHANDLE database, const IndexView& view, NOTEID* viewId, bool mayCreate) {
  *viewId = 0;
  ViewSearch found{view};
  // A search that failed has not seen every note: its answer is no answer.
  if (KRVSTATUS status = SearchView(database, &found)) return status;
  // This step does not depend on `mayCreate`: with creation forbidden a stale view is still
  // deleted, and the caller gets STATUS_NOT_FOUND.
  if (found.id && !found.current) {
    NoteDelete(database, found.id, 0);
    found.id = 0;
  }
  if (!found.id && mayCreate) {
    if (KRVSTATUS status = CreateIndexView(database, view)) return status;
    // The second search supplies the new note's id, which CreateIndexView does not return.
    if (KRVSTATUS status = SearchView(database, &found)) return status;
  }
  if (!found.id) return STATUS_NOT_FOUND;
  *viewId = found.id;
  return 0;
}

}  // namespace

KRVSTATUS FindDesignView(DBHANDLE database, NOTEID* viewId, uint16_t flags) {
  // The flag is inverted: with bit 0 clear, `mayCreate` is true.
  return FindIndexView(database, kDesignView, viewId, !(flags & FIND_VIEW_NO_CREATE));
}

KRVSTATUS FindDataView(DBHANDLE database, NOTEID* viewId) { return FindIndexView(database, kDataView, viewId, true); }

KRVSTATUS CreateDesignView(DBHANDLE database) { return CreateIndexView(database, kDesignView); }

KRVSTATUS CreateDataView(DBHANDLE database) { return CreateIndexView(database, kDataView); }

STATUS DeleteIndexViewCallback(void* context, const SEARCH_MATCH* match, const void* summary) {
  // The context is a pointer to the handle, not the handle itself, so the caller's variable must
  // live until the search ends.
  const DBHANDLE database = *static_cast<const DBHANDLE*>(context);
  char title[kTitleBuffer] = {};
  if (!summary || !SummaryValueGetText(summary, "$TITLE", title, sizeof title)) return NOERROR;
  if (std::strcmp(title, kDataView.title) == 0 || std::strcmp(title, kDesignView.title) == 0)
    NoteDelete(database, match->ID, UPDATE_NOSTUB);
  return NOERROR;
}
