// The report writer: opening the report database, the header documents, element documents
// and the bodies the log lines go to. A builder that failed is discarded once and
// forgotten, so no later step closes it again.
#include "report/SearchReport.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "compare/dialogs/DIFFPPageGeneral.h"
#include "compare/report/ReportDocument.h"
#include "compare/report/SearchReportDocument.h"
#include "core/databases/DbDisplayPath.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/string/KRVString.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/compound_text.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// Save flags: the category document is saved with the name-key warning flag, the others
// plainly.
constexpr uint16_t CATEGORY_SAVE_FLAGS = UPDATE_NAME_KEY_WARNING;
constexpr uint16_t DOCUMENT_SAVE_FLAGS = 0;
// The time text of the description holds at most this many characters.
constexpr uint16_t TIME_TEXT_MAX = 80;
// Each log line starts a paragraph of its own.
constexpr char LINE_START[] = "\r\n";

using TextItems = std::initializer_list<std::pair<const char*, const CKRVString*>>;

// Writes each text item, its line feeds stored as line breaks; the first failure.
KRVSTATUS WriteTexts(NOTEHANDLE note, TextItems items) {
  for (const auto& [name, text] : items)
    if (const KRVSTATUS status = WriteTextItem(note, name, *text)) return status;
  return 0;
}

// The universal id is the leading part of the originator id, so copying its first bytes is enough.
UNID UniversalId(NOTEHANDLE note) {
  ORIGINATORID originator{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &originator);
  UNID id{};
  std::memcpy(&id, &originator, sizeof id);
  return id;
}

// "Pendax report generated on: <now> for database: <display path>".
CKRVString Description(const CKRVString& displayPath) {
  TIMEDATE now{};
  TimeNow(&now);
  char when[TIME_TEXT_MAX + 1] = {};
  uint16_t length = 0;
  // A time that cannot be converted counts as length 0, so the description is still built, with an
  // empty time.
  if (TimeToText(nullptr, nullptr, &now, when, sizeof when, &length) != NOERROR) length = 0;
  when[length < sizeof when ? length : TIME_TEXT_MAX] = '\0';
  CKRVString description;
  FormatMessageString(MSG_DAXR_REPORT_DESCRIPTION, &description, when, displayPath.GetText());
  return description;
}

}  // namespace

// Opens the database or creates it when it is not found; other open errors go back unchanged. The
// `open` flag is set only after Begin succeeds, so until then AppendLine ignores lines and
// SummaryDocument answers none.
KRVSTATUS SearchReport::Open(const char* path, DBHANDLE searched, const char* newDatabaseTitle,
                             const char* reportTitle, int32_t interactiveRun) {
  interactive = interactiveRun;
  DBHANDLE db = NULLHANDLE;
  const STATUS opened = DbOpenByPath(path, &db);
  // Only the code bits are compared, so other bits set in the status do not hide a missing file.
  if ((opened & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND) {
    if (CreateDatabaseFromTemplate(path, newDatabaseTitle, REPORT_DATABASE_TEMPLATE, &db) != 0) {
      // A creation can fail after it has handed back a handle, which must then be closed here.
      if (db) DbClose(db);
      return MSG_REPORT_TEMPLATE_MISSING;
    }
  } else if (opened != NOERROR) {
    return opened;
  }
  uint16_t kind = DB_KIND_DATABASE;
  if (DbKindGet(db, &kind) == NOERROR && kind == DB_KIND_DIRECTORY) {
    DbClose(db);
    return MSG_REPORT_DB_IS_DIRECTORY;
  }
  // The member must be set before Begin, which creates the documents in it and closes it through
  // Close on failure.
  database = db;
  const KRVSTATUS status = Begin(searched, reportTitle);
  if (status == 0) open = 1;
  return status;
}

KRVSTATUS SearchReport::Begin(DBHANDLE searched, const char* reportTitle) {
  KRVSTATUS status = CreateHeaderDocuments(searched, reportTitle);
  if (status == 0) status = StartBody(summary, &mainBuilder);
  // Close does its work although `open` is still 0, because the status is not 0; the original
  // status is what Begin returns.
  if (status != 0) Close(status, true);
  return status;
}

KRVSTATUS SearchReport::CreateHeaderDocuments(DBHANDLE searched, const char* reportTitle) {
  CKRVString displayPath;
  GetDbDisplayPath(searched, DB_DISPLAY_WITH_FILE, &displayPath);
  const CKRVString description = Description(displayPath);
  const CKRVString categoryForm(SEARCH_FORM_CATEGORY), reportForm(SEARCH_FORM_REPORT);

  NOTEHANDLE category = NULLHANDLE;
  if (const STATUS status = NoteCreate(database, &category)) return status;
  KRVSTATUS status = WriteTexts(category, {{SEARCH_ITEM_DESCRIPTION, &description},
                                           {SEARCH_ITEM_REPORT_TITLE, &description},
                                           {SEARCH_ITEM_FORM, &categoryForm}});
  if (status == 0) status = NoteSave(category, CATEGORY_SAVE_FLAGS);
  // Read before the note is closed, since the handle is gone afterwards; the id is used only if
  // the save succeeded.
  const UNID categoryId = UniversalId(category);
  NoteClose(category);
  if (status != 0) return status;

  if (const STATUS created = NoteCreate(database, &summary)) {
    summary = NULLHANDLE;
    return created;
  }
  // A null or empty report title falls back to the description, so the summary's title item is not
  // left blank.
  const CKRVString title = reportTitle && *reportTitle ? CKRVString(reportTitle) : description;
  CKRVString noteTitle;
  LoadMessageString(MSG_DAXR_SUMMARY, &noteTitle);
  status = WriteTexts(summary, {{SEARCH_ITEM_DESCRIPTION, &description},
                                {SEARCH_ITEM_DATABASE, &displayPath},
                                {SEARCH_ITEM_REPORT_TITLE, &title},
                                {SEARCH_ITEM_FORM, &reportForm}});
  if (status == 0) status = SetParentReference(summary, categoryId);
  if (status == 0) status = WriteTexts(summary, {{SEARCH_ITEM_NOTE_TITLE, &noteTitle}});
  if (status == 0) status = ItemSetNumber(summary, SEARCH_ITEM_SORT, SEARCH_SORT_SUMMARY);
  if (status == 0) status = NoteSave(summary, DOCUMENT_SAVE_FLAGS);
  if (status != 0) {
    NoteClose(summary);
    summary = NULLHANDLE;
    return status;
  }
  // Kept for BeginElement, which makes each element document a child of the summary through this
  // id.
  summaryId = UniversalId(summary);
  return 0;
}

// Hands the builder over only when the style and the first paragraph are in place. On failure it
// is discarded here and `*builder` stays as it was, so the caller has only the note to clean up.
KRVSTATUS SearchReport::StartBody(NOTEHANDLE note, DHANDLE* builder) {
  DHANDLE made = NULLHANDLE;
  if (const STATUS status = CompoundTextCreate(note, SEARCH_ITEM_BODY, &made)) return status;
  COMPOUNDSTYLE style;
  CompoundTextStyleInit(&style);
  KRVSTATUS status = CompoundTextStyleDefine(made, &style, SEARCH_REPORT_STYLE_NAME, &styleId);
  if (status == 0) status = CompoundTextAddParagraphCompat(made, styleId, SEARCH_REPORT_FIRST_FONT, "", 0);
  if (status != 0) {
    CompoundTextDiscard(made);
    return status;
  }
  *builder = made;
  return 0;
}

// Copies the description, title and database path back from the summary, so an element document
// carries the same texts, including the same time, as its parent. Without per-element documents or
// a summary it does nothing and answers 0.
KRVSTATUS SearchReport::BeginElement(const char* elementName) {
  if (!responsePerElement || !summary) return 0;
  EndOpenElement();
  NOTEHANDLE note = NULLHANDLE;
  if (const STATUS status = NoteCreate(database, &note)) return status;
  CKRVString description, reportTitle, displayPath;
  ReadTextItem(summary, SEARCH_ITEM_DESCRIPTION, description);
  ReadTextItem(summary, SEARCH_ITEM_REPORT_TITLE, reportTitle);
  ReadTextItem(summary, SEARCH_ITEM_DATABASE, displayPath);
  const CKRVString form(SEARCH_FORM_REPORT), noteTitle(elementName);
  KRVSTATUS status = WriteTexts(note, {{SEARCH_ITEM_FORM, &form}});
  if (status == 0) status = SetParentReference(note, summaryId);
  if (status == 0)
    status = WriteTexts(note, {{SEARCH_ITEM_DESCRIPTION, &description},
                               {SEARCH_ITEM_REPORT_TITLE, &reportTitle},
                               {SEARCH_ITEM_DATABASE, &displayPath},
                               {SEARCH_ITEM_NOTE_TITLE, &noteTitle}});
  if (status == 0) status = ItemSetNumber(note, SEARCH_ITEM_SORT, SEARCH_SORT_ELEMENT);
  // The body comes last: no step after it can fail, so the failure path below closes the note
  // without having a builder to release.
  if (status == 0) status = StartBody(note, &responseBuilder);
  if (status != 0) {
    NoteClose(note);
    return status;
  }
  element = note;
  elementHasContent = 0;
  return 0;
}

KRVSTATUS SearchReport::EndElement(double found, double replaced, double errors) {
  if (!element) return 0;
  KRVSTATUS status = ItemSetNumber(element, SEARCH_ITEM_TOTAL_FOUND, found);
  if (status == 0) status = ItemSetNumber(element, SEARCH_ITEM_TOTAL_REPLACED, replaced);
  if (status == 0) status = ItemSetNumber(element, SEARCH_ITEM_TOTAL_ERRORS, errors);
  // Without its builder (an append failed) the element is dropped.
  const bool hasBody = responseBuilder != NULLHANDLE;
  // The builder is closed even when writing a count failed, so it is released on both paths; the
  // first failure is the one kept. The close has to come before the save below.
  if (hasBody) {
    const STATUS closed = CompoundTextClose(responseBuilder);
    responseBuilder = NULLHANDLE;
    if (status == 0) status = closed;
  }
  // BeginElement does not save the note, so an element that received no line leaves no document
  // behind, and that still answers 0.
  if (status == 0 && hasBody && elementHasContent) status = NoteSave(element, DOCUMENT_SAVE_FLAGS);
  NoteClose(element);
  element = NULLHANDLE;
  elementHasContent = 0;
  return status;
}

KRVSTATUS SearchReport::EndOpenElement() { return EndElement(0, 0, 0); }

// Finishes the summary on success and drops its body otherwise. CreateHeaderDocuments has already
// saved the document once, so after a failed run that earlier form, without the log, is what
// remains.
KRVSTATUS SearchReport::CloseSummary(KRVSTATUS status) {
  KRVSTATUS result = status;
  if (status == 0 && mainBuilder) {
    result = CompoundTextClose(mainBuilder);  // releases the builder whatever it answers
    mainBuilder = NULLHANDLE;
  }
  if (result == 0 && summary) result = NoteSave(summary, DOCUMENT_SAVE_FLAGS);
  // Still set only when the run failed, as the successful path above has cleared it after closing.
  if (mainBuilder) CompoundTextDiscard(mainBuilder);
  mainBuilder = NULLHANDLE;
  if (summary) NoteClose(summary);
  summary = NULLHANDLE;
  return result;
}

// Ends the summary, then any open element, and the database last, since both notes belong to it. A
// second call with status 0 returns at once. An element's failure outranks the caller's status,
// which outranks the summary's: element 5 with status 7 answers 5.
KRVSTATUS SearchReport::Close(KRVSTATUS status, bool closeDatabase) {
  if (status == 0 && !open) return 0;
  const KRVSTATUS summaryStatus = CloseSummary(status);
  // This runs for a failed run too, so an element that already has lines is saved with zero
  // counts.
  const KRVSTATUS elementStatus = EndOpenElement();
  if (closeDatabase && database) {
    DbClose(database);
    database = NULLHANDLE;
  }
  open = 0;
  if (elementStatus != 0) return elementStatus;
  return status != 0 ? status : summaryStatus;
}

void SearchReport::AppendLine(const char* text, uint32_t fontId) {
  if (!open) return;
  // A pointer to the member rather than a copy of the handle, so that a failed append can clear
  // the right one. Once the element's builder is cleared, later lines go to the summary until the
  // next element begins.
  DHANDLE* builder = responseBuilder ? &responseBuilder : &mainBuilder;
  if (!*builder) return;
  CKRVString line(LINE_START);
  line.Append(CKRVString(text));
  if (CompoundTextAddTextCompat(*builder, styleId, fontId, line.GetText(), static_cast<uint32_t>(line.GetLength())) ==
      0) {
    if (builder == &responseBuilder) elementHasContent = 1;
    return;
  }
  CompoundTextDiscard(*builder);
  *builder = NULLHANDLE;
}
