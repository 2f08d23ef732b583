// The note search of DbSearch: the notes of a class mask, optionally changed after a
// time and selected by a formula, each with its summary; deletion stubs on request.
#include <algorithm>
#include <atomic>
#include <span>
#include <vector>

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

// Notes are read a chunk at a time under one read transaction, which costs far less than
// one transaction a note. A chunk doubles up to the most while the callbacks only read,
// and falls back to one note after a write, so a writing callback never has notes read
// for nothing.
constexpr size_t kMostNotesPerRead = 64;

STATUS VisitNote(DBHANDLE db, const NoteSearch& search, const StoredNoteHeader& header, const StoredNote& note) {
  SEARCH_MATCH match{};
  match.OriginatorID = header.oid;
  match.NoteClass = header.note_class;
  if (header.deleted) {
    match.ID = header.id | NOTEID_DELETED_FLAG;
    return search.callback(search.context, &match, nullptr);
  }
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
}

// A note that could not be read whole, for a search that goes on past it.
STATUS ReportDamaged(const NoteSearch& search, const StoredNoteHeader& header) {
  SEARCH_MATCH match{};
  match.OriginatorID = header.oid;
  match.NoteClass = header.note_class;
  match.ID = header.id;
  match.MatchFlags = SEARCH_MATCH_DAMAGED;
  return search.callback(search.context, &match, nullptr);
}

// Visits the notes of the first `*chunk` of `headers`; `next` advances past those visited.
// A callback that writes to the file ends the chunk early, so the notes after it are read
// again as they now are.
STATUS VisitChunk(DBHANDLE db, DatabaseFile& file, const NoteSearch& search, std::span<const StoredNoteHeader> headers,
                  size_t* chunk, size_t* next) {
  headers = headers.first(std::min(headers.size(), *chunk));
  std::vector<NOTEID> ids;
  for (const StoredNoteHeader& header : headers)
    if (!header.deleted) ids.push_back(header.id);
  std::vector<StoredNote> notes;
  const STATUS read_status = file.ReadNotes(ids, &notes);
  const StoredNote stub;
  size_t read = 0;
  const int64_t writes = file.WriteCount();
  for (const StoredNoteHeader& header : headers) {
    if (!header.deleted && read == notes.size()) {  // the note that failed
      if (read_status != STATUS_DB_DAMAGED || !(search.flags & SEARCH_PASS_DAMAGED)) return read_status;
      ++*next;
      *chunk = 1;  // the notes after it are read again from the next one
      return ReportDamaged(search, header);
    }
    ++*next;
    if (STATUS status = VisitNote(db, search, header, header.deleted ? stub : notes[read++])) return status;
    if (file.WriteCount() != writes) {
      *chunk = 1;
      return NOERROR;
    }
  }
  *chunk = std::min(*chunk * 2, kMostNotesPerRead);
  return NOERROR;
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
  std::vector<StoredNoteHeader> headers;
  STATUS status = file->ForEachNote(search.class_mask, search.flags & SEARCH_ALL_STUBS,
                                    has_since ? TimeKey(*search.since) : kBeforeAllTimes,
                                    [&headers](const StoredNoteHeader& header) -> STATUS {
                                      headers.push_back(header);
                                      return NOERROR;
                                    });
  // Notes the caller already has go before any is read.
  if (search.seen && !status)
    std::erase_if(headers, [&search](const StoredNoteHeader& header) {
      return !header.deleted && search.seen(search.context, header.id, header.oid);
    });
  size_t chunk = 1;
  for (size_t next = 0; !status && next < headers.size();)
    status = VisitChunk(db, *file, search, std::span(headers).subspan(next), &chunk, &next);
  if (!status && search.until) *search.until = TimeFromKey(until);
  return status;
}

}  // namespace rivov
