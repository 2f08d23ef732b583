// Make version: with every element checked in, a copy of the database stored in a version
// document of the log and a label entry for every manageable element under the next
// version number.
#include "core/handles/INAPHandle.h"
#include "core/databases/DbDisplayPath.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "design/indexviews/IndexViews.h"
#include "design/walks/DesignWalk.h"
#include "engine/log/LogLookup.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/HostProgress.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/Eligibility.h"
#include "engine/state/OwnerItems.h"
#include "engine/state/SourceControlEngine.h"
#include "engine/version/VersionDocument.h"
#include "rivov/rivov.h"

namespace {

constexpr uint32_t VERSION_COMMENT_MANDATORY = 0x20000000;
constexpr uint32_t FORCE_COMMENT_VERSION = 8;
constexpr size_t STATUS_TEXT_BYTES = 256;
// Ends the search at the first checked-out element.
constexpr KRVSTATUS STATUS_FOUND_CHECKED_OUT = MSG_NOLVA_STILL_CHECKED_OUT;
// The reported bit tells callers that the user has already seen the message.
constexpr KRVSTATUS STATUS_STILL_CHECKED_OUT = MSG_NOLVA_STILL_CHECKED_OUT | STATUS_REPORTED_BIT;
constexpr KRVSTATUS STATUS_VERSION_NOT_SAVED = MSG_NOLVA_VERSION_NOT_SAVED | STATUS_REPORTED_BIT;

// Shows one message and returns a status that may differ from it, so that a refusal fits on one
// line at the call.
KRVSTATUS Refuse(KRVSTATUS message, KRVSTATUS status) {
  ReportMessage(HUI_LEVEL_ERROR, message);
  return status;
}

// Id 0 sends an empty text, which clears the host's status line.
void StatusLine(KRVSTATUS id) {
  CKRVString text;
  if (id) LoadMessageString(id, &text);
  SendHostUI(HUI_STATUS_TEXT, reinterpret_cast<HUIVALUE>(text.GetText()), 0);
}

// The id is read from the entry only if the walk says it delivered one; otherwise the result is 0,
// which callers treat as no note.
NOTEID EntryNoteId(uint32_t fieldFlags, const void* entry) {
  return (fieldFlags & ENTRY_NOTEID) ? *static_cast<const NOTEID*>(entry) : 0;
}

// Each call overwrites the id, so it is the walk limit of 1 in LatestNumbers that makes the result
// the first entry.
KRVSTATUS TakeFirst(DBHANDLE, uint32_t fieldFlags, const void* entry, void* userData) {
  *static_cast<NOTEID*>(userData) = EntryNoteId(fieldFlags, entry);
  return NOERROR;
}

// The numbers and label of the latest version in the log, or the configured initial
// values and no label.
KRVSTATUS LatestNumbers(const LogDbContext& log, const CNOLVAConfigInfo& config, NolvaVersionNumbers* numbers,
                        CKRVString* label) {
  for (size_t position = 0; position < numbers->size(); ++position)
    (*numbers)[position] = config.versions.positions[position].initialValue;
  NOTEID viewId = 0, latest = 0;
  CKRVString key;
  // A log without the view, or without an entry under the key, is no error: the configured initial
  // values stand and the label is left alone.
  if (FindLogView(log, LOG_VIEW_LATEST, &viewId, &key) != NOERROR) return NOERROR;
  WalkViewEntries(log.logDatabase, viewId, key.GetText(), NAVIGATE_NEXT, ENTRY_NOTEID, 1, TakeFirst, &latest);
  if (latest == 0) return NOERROR;
  CINAPNoteHandle entry;
  // A latest version exists but cannot be read. Falling back to the initial values would start the
  // numbering again, so the call fails instead.
  if (NoteOpenById(log.logDatabase, latest, 0, &entry.handle) != NOERROR) return STATUS_VERSION_NOT_SAVED;
  entry.owns = true;
  ReadTextItem(entry.handle, LOG_ITEM_VERSION_LABEL, *label);
  for (size_t position = 0; position < numbers->size(); ++position) {
    // Starts from the configured initial value, which stays in place unless the item supplies a
    // number.
    double value = (*numbers)[position];
    ItemGetNumber(entry.handle, LOG_ITEM_VERSION_NUMBERS[position], &value);
    (*numbers)[position] = static_cast<uint16_t>(value);
  }
  return NOERROR;
}

// What LabelEntry needs, passed through the walk's untyped user data. The pointers refer to locals
// of MakeVersion, so the struct must not outlive that call.
struct LabelWalk {
  SourceControlEngine* engine;
  const LogDbContext* log;
  const CKRVString* comment;
  const NolvaVersionOptions* options;
  HostProgress* progress;
};

// Labels one view entry and answers NOERROR even if that fails, because another status could end
// the walk and leave later elements without a label.
KRVSTATUS LabelEntry(DBHANDLE db, uint32_t fieldFlags, const void* entry, void* userData) {
  auto* walk = static_cast<LabelWalk*>(userData);
  if (NOTEID id = EntryNoteId(fieldFlags, entry))
    ReportElementFailure(
        walk->engine->LabelElement(db, id, *walk->log, *walk->comment, *walk->options, walk->progress));
  // Steps for entries without a note id too, because the range of the progress window counts view
  // entries. A design view of 40 and a data view of 10 give a range of 50 and 50 steps from here.
  walk->progress->Step();
  return NOERROR;
}

struct CheckedOutSearch {
  bool watchLinked;
  bool found = false;
};

// Serves both the design walk and the data view walk. An entry that cannot be opened, or that has
// no owner, is passed over.
KRVSTATUS FindCheckedOut(DBHANDLE db, uint32_t fieldFlags, const void* entry, void* userData) {
  auto* search = static_cast<CheckedOutSearch*>(userData);
  CINAPNoteHandle note;
  if (NoteOpenById(db, EntryNoteId(fieldFlags, entry), OPEN_SUMMARY, &note.handle) != NOERROR) return NOERROR;
  note.owns = true;
  if (ReadOwner(note.handle).IsEmpty()) return NOERROR;
  bool inherits = false;
  // When linked elements are watched, `inherits` stays false and an owner alone is enough to
  // count. Otherwise an owned element that inherits from a template is ignored.
  if (!search->watchLinked) GetInheritanceTemplate(note.handle, &inherits, nullptr);
  search->found = !inherits;
  // The special status ends the walk at the first hit; WalkFailed knows that it is not an error.
  return search->found ? STATUS_FOUND_CHECKED_OUT : NOERROR;
}

// Counts without a callback, and gives 0 for view id 0, so a database whose data is not watched
// adds nothing to the total.
uint32_t CountEntries(DBHANDLE db, NOTEID viewId) {
  uint32_t count = 0;
  if (viewId) WalkViewEntries(db, viewId, nullptr, NAVIGATE_NEXT, WALK_COUNT_ONLY, WALK_ALL_ENTRIES, nullptr, &count);
  return count;
}

// Tells a real failure from a normal end or an early stop at a checked-out element, and reports
// the real one.
bool WalkFailed(KRVSTATUS status) {
  if (status == NOERROR || status == STATUS_FOUND_CHECKED_OUT) return false;
  ReportStatus(HUI_LEVEL_ERROR, status);
  return true;
}

}  // namespace

// False means either that an element is checked out or that the search could not be completed. A
// version is therefore not made on an incomplete answer.
bool SourceControlEngine::AllCheckedIn(DBHANDLE db) {
  NolvaDbConfigPtr config;
  if (Config(db, config) != NOERROR) return false;
  CheckedOutSearch search{config->WatchesLinked()};
  if (WalkFailed(WalkDesignRivov(db, FindCheckedOut, &search, WALK_DESIGN_NO_PRIVATE))) return false;
  // The data view is searched only when the design has no hit, since one checked-out element
  // already settles the result.
  if (!search.found && config->WatchesData()) {
    NOTEID viewId = 0;
    KRVSTATUS status = FindDataView(db, &viewId);
    if (status == NOERROR)
      status = WalkViewEntries(db, viewId, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, FindCheckedOut,
                               &search);
    if (WalkFailed(status)) return false;
  }
  return !search.found;
}

// Writes the label entry for one element. Notes that cannot be opened or are not manageable are
// skipped as success. `progress` must not be null, though its window may be closed.
KRVSTATUS SourceControlEngine::LabelElement(DBHANDLE db, NOTEID noteId, const LogDbContext& log,
                                            const CKRVString& comment, const NolvaVersionOptions& options,
                                            HostProgress* progress) {
  CINAPNoteHandle note;
  if (NoteOpenById(db, noteId, 0, &note.handle) != NOERROR) return NOERROR;
  note.owns = true;
  bool manageable = false;
  if (IsManageableElement(note.handle, &manageable) != NOERROR || !manageable) return NOERROR;
  progress->SecondLineText(ElementTitle(note.handle).GetText());
  LogLatestEntry latest;
  // An element with no log entry yet gets a history entry first, without label or numbers, so that
  // the label does not stand alone. A failed lookup is treated the same way.
  if (FindLatestLogEntry(log, note.handle, &latest) != NOERROR)
    if (KRVSTATUS status = WriteLogDocument(log, note.handle, comment, nullptr, CKRVString(), nullptr, GetUserName(),
                                            NOLVA_LOG_HISTORY))
      return status;
  return WriteLogDocument(log, note.handle, comment, nullptr, options.label, &options.numbers, GetUserName(),
                          NOLVA_LOG_LABEL);
}

// Makes the checks, settles the comment and the numbers, writes the version document, and labels
// the elements last. Up to the version document a failure or a cancelled dialog ends the call;
// after it, problems are reported and the result is still NOERROR.
KRVSTATUS SourceControlEngine::MakeVersion(DBHANDLE db, const CKRVString& label, const CKRVString& comment,
                                           uint32_t optionWord, uint32_t uiWord) {
  NolvaDbConfigPtr config;
  if (KRVSTATUS status = Config(db, config)) return status;
  LogDbContext log;
  if (KRVSTATUS status = Cache().OpenLog(db, log)) {
    char text[STATUS_TEXT_BYTES] = {};
    // The status serves as a message id here, so the reported bit has to come off before the text
    // is looked up.
    LoadMessageText(status & ~STATUS_REPORTED_BIT, text, sizeof text);
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_LOG_OPEN_FAILED, text);
    return MSG_NOLVA_VERSION_NOT_SAVED;
  }
  if (!config->IsAuthorized(NOLVA_ACTION_MAKE_VERSION, GetUserName()))
    return Refuse(MSG_NOLVA_NOT_AUTHORIZED, MSG_NOLVA_VERSION_NOT_SAVED);
  // Stays 0 when data documents are not watched, which later leaves them out of both the count and
  // the labelling.
  NOTEID dataView = 0;
  if (config->WatchesData() && FindDataView(db, &dataView) != NOERROR)
    return Refuse(MSG_NOLVA_VERSION_NOT_SAVED, STATUS_VERSION_NOT_SAVED);
  // With VERSION_UI_FINAL_STATUS the status line is held back until the labelling starts and is
  // cleared at the end. Without it the text appears before the check-in test.
  if (!(uiWord & VERSION_UI_FINAL_STATUS)) StatusLine(MSG_NOLVA_READING_DESIGN);
  if (!AllCheckedIn(db)) return Refuse(MSG_NOLVA_STILL_CHECKED_OUT, STATUS_STILL_CHECKED_OUT);
  CKRVString text = comment;
  if (KRVSTATUS status = AskVersionComment(db, config->IsCommentForced(FORCE_COMMENT_VERSION), uiWord, &text))
    return status;
  NolvaVersionOptions options = VersionOptionsFromWord(optionWord, label);
  const auto* info = dynamic_cast<const CNOLVAConfigInfo*>(config.get());
  // The version positions and increments are read from the concrete configuration class, so
  // another implementation of the interface cannot be used here.
  if (!info) return MSG_NOLVA_VERSION_NOT_SAVED;
  // A copy, so that the latest numbers and label can be filled in for the dialog without changing
  // the shared configuration.
  CNOLVAConfigInfo shown = *info;
  if (KRVSTATUS status = LatestNumbers(log, *info, &options.numbers, &shown.versions.currentText))
    return Refuse(MSG_NOLVA_VERSION_NOT_SAVED, status);
  shown.versions.current = options.numbers;
  std::array<uint16_t, 3> increments{};
  for (size_t position = 0; position < increments.size(); ++position)
    increments[position] = info->versions.positions[position].increment;
  // With a dialog the numbers are not advanced here; the version uses what the options hold once
  // it returns. Without one, the next numbers follow from the latest ones, the increments and the
  // chosen position.
  if ((uiWord & VERSION_UI_DIALOG) && m_versionDialog) {
    if (m_versionDialog(db, shown, options) != NOERROR) return STATUS_OPERATION_CANCELLED;
  } else {
    options.numbers = NextVersionNumbers(options.numbers, increments, options.incrementPosition);
  }
  NOTEID designView = 0;
  // A failure to find the design view is not acted on yet. The version document is still written,
  // both label walks are then skipped, and WalkFailed reports the status.
  KRVSTATUS result = FindDesignView(db, &designView, 0);
  // Its destructor closes the window, which covers the early return when the version document
  // cannot be written.
  HostProgress progress;
  if (uiWord & VERSION_UI_PROGRESS) {
    progress.Open(MSG_NOLVA_MAKE_VERSION_TITLE);
    progress.FirstLine(MSG_NOLVA_VERSIONING);
    progress.Range(CountEntries(db, designView) + CountEntries(db, dataView));
    progress.SecondLine(MSG_NOLVA_CREATING_VERSION);
  }
  const uint32_t extraFlags = config->WatchesData() ? uint32_t{COPY_DATA_VIEW_DOCUMENTS} : 0u;
  // Written before the labels, so a failure here leaves no element labelled with a version that
  // has no document.
  if (WriteVersionDocument(log, text, options, extraFlags) != NOERROR)
    return Refuse(MSG_NOLVA_VERSION_NOT_SAVED, STATUS_VERSION_NOT_SAVED);
  if (uiWord & VERSION_UI_FINAL_STATUS) StatusLine(MSG_NOLVA_READING_DESIGN);
  progress.FirstLine(MSG_NOLVA_READING_DESIGN);
  LabelWalk walk{this, &log, &text, &options, &progress};
  if (result == NOERROR)
    result = WalkViewEntries(db, designView, nullptr, NAVIGATE_NEXT, DESIGN_VIEW_ENTRY_FLAGS, WALK_ALL_ENTRIES,
                             LabelEntry, &walk);
  if (result == NOERROR && dataView)
    result = WalkViewEntries(db, dataView, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID, WALK_ALL_ENTRIES, LabelEntry, &walk);
  WalkFailed(result);
  progress.Step();
  if (uiWord & VERSION_UI_FINAL_STATUS) StatusLine(0);
  return NOERROR;
}

// Decides whether to ask. An empty comment brings up the dialog if `uiWord` has a bit set; with
// `uiWord` 0 it is refused when forced and accepted when not. A given comment is shown for editing
// only if the caller set VERSION_UI_ASK_COMMENT.
KRVSTATUS SourceControlEngine::AskVersionComment(DBHANDLE db, bool forced, uint32_t uiWord, CKRVString* comment) {
  if (comment->IsEmpty() && uiWord != 0) {
    uiWord |= VERSION_UI_ASK_COMMENT;
  } else if (comment->IsEmpty() && forced) {
    return MSG_NOLVA_COMMENT_MANDATORY;
  }
  if (!(uiWord & VERSION_UI_ASK_COMMENT)) return NOERROR;
  CKRVString title, subtitle;
  LoadMessageString(MSG_NOLVA_TITLE_VERSION, &title);
  GetDbDisplayPath(db, 0, &subtitle);
  // A comment that was already given meets the rule, so the dialog is told to insist only when it
  // starts out empty.
  const uint32_t options = (forced && comment->IsEmpty()) ? VERSION_COMMENT_MANDATORY : 0;
  return RunVersionCommentDialog(title.GetText(), subtitle.GetText(), comment, options);
}
