// The note search of DbSearch: the notes of a class mask, optionally changed after a
// time and selected by a formula, each with its summary; deletion stubs on request.
#include <atomic>

#include "db/database.h"
#include "note/open_note.h"
#include "rivov/db.h"
#include "rivov/search.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "search/search_modes.h"
#include "search/selection_formula.h"
#include "search/summary_buffer.h"
#include "store/time_key.h"

namespace rivov {

namespace {

std::atomic<SelectionEvaluator> installed_evaluator{nullptr};

std::vector<uint8_t> NoteSummary(const StoredNote& note) {
  std::vector<SummaryEntry> entries;
  for (const StoredItem& item : note.items) {
    if (item.flags & ITEM_SUMMARY)
      entries.push_back({item.name, std::string_view(reinterpret_cast<const char*>(item.value.data()), item.value.size())});
  }
  return BuildSummary(entries);
}

STATUS Selects(DBHANDLE db, DHANDLE formula, const StoredNote& stored, bool* selected) {
  SelectionEvaluator evaluator = installed_evaluator.load();
  *selected = true;
  if (!formula || !evaluator) return NOERROR;
  NOTEHANDLE note = AddNote(std::make_shared<OpenNote>(db, stored));
  if (!note) return STATUS_OUT_OF_MEMORY;
  STATUS status = evaluator(formula, note, selected);
  RemoveNote(note);
  return status;
}

}  // namespace

void SetSelectionEvaluator(SelectionEvaluator evaluator) { installed_evaluator = evaluator; }

SelectionEvaluator CurrentSelectionEvaluator() { return installed_evaluator.load(); }

STATUS SearchNotes(DBHANDLE db, const NoteSearch& search) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  int64_t until = 0;
  if (STATUS status = file->GetInt(header_key::kClock, 0, &until)) return status;
  const bool has_since = search.since && search.since->Innards[0] != TIME_PART_ABSENT &&
                         search.since->Innards[1] != TIME_PART_ABSENT;
  const bool stubs = search.flags & SEARCH_ALL_STUBS;
  STATUS status = file->ForEachNote(
      search.class_mask, stubs, has_since ? TimeKey(*search.since) : kBeforeAllTimes,
      [&](const StoredNoteHeader& header) -> STATUS {
        SEARCH_MATCH match{};
        match.OriginatorID = header.oid;
        match.NoteClass = header.note_class;
        if (header.deleted) {
          match.ID = header.id | NOTEID_DELETED_FLAG;
          return search.callback(search.context, &match, nullptr);
        }
        StoredNote note;
        if (STATUS read = file->ReadNote(header.id, &note)) return read == STATUS_NOTE_NOT_FOUND ? NOERROR : read;
        if (note.header.deleted) return NOERROR;  // deleted since the walk began
        bool selected = true;
        if (STATUS evaluated = Selects(db, search.formula, note, &selected)) return evaluated;
        if (!selected) return NOERROR;
        match.ID = header.id;
        match.MatchFlags = SEARCH_MATCH_SELECTED;
        if (!(search.flags & SEARCH_SUMMARY)) return search.callback(search.context, &match, nullptr);
        std::vector<uint8_t> summary = NoteSummary(note);
        match.SummaryLength = static_cast<uint32_t>(summary.size());
        return search.callback(search.context, &match, summary.data());
      });
  if (!status && search.until) *search.until = TimeFromKey(until);
  return status;
}

}  // namespace rivov
