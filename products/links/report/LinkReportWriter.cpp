// The report documents of a link check: identity of the checked database, the result
// documents and the summaries that end a run.
#include "report/LinkReportWriter.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "compare/report/LinkReportDocument.h"
#include "compare/report/ReportDocument.h"
#include "core/databases/DbPaths.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "records/QuesselMessageIds.h"
#include "render/writer/RichTextField.h"
#include "report/LinkDetailItems.h"
#include "report/ResultCodeTexts.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/names.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "windows.h"

namespace {

// Buffers of the platform's name and message texts.
constexpr uint16_t kNameSize = 256;
// Large enough for the 16 hex digits of a database id and for "0x" with the digits of a note id,
// each with its terminating NUL.
constexpr size_t kIdTextSize = 24;

// The system's text of an error code without its line end; empty when it has none.
constexpr uint32_t kSystemTextUnits = 512;
// Asks the system for the message with inserts ignored, because no arguments are supplied for its
// placeholders. Zero from FormatMessageW, meaning no text was found, leads to an empty string.
CKRVString SystemErrorText(uint32_t error) {
  char16_t text[kSystemTextUnits] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                kSystemTextUnits - 1, nullptr);
  // Keeps the index `length - 1` and the string built below inside the buffer.
  if (length >= kSystemTextUnits) length = 0;
  while (length > 0 && (text[length - 1] == u'\r' || text[length - 1] == u'\n' || text[length - 1] == u' ')) --length;
  return FromWideString(std::u16string(text, length));
}

// The product's text of message or status `id`.
CKRVString MessageOf(KRVSTATUS id) {
  // Stays empty if the load leaves it untouched; the load's own result is not looked at.
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// What "frptLinkError" says of a result's status.
CKRVString ErrorTextOf(const LinkCheckResult& result) {
  // A text of its own is used only with a nonzero status. With status 0 the function falls through
  // to the product's message for 0. A system error needs the operating system's table, since its
  // numbers are not product message ids.
  if (result.statusKind == STATUS_KIND_TEXT && result.status != 0) return result.statusText;
  if (result.statusKind == STATUS_KIND_SYSTEM_ERROR) return SystemErrorText(static_cast<uint32_t>(result.status));
  return MessageOf(static_cast<KRVSTATUS>(result.status));
}

// Pads to at least four lowercase digits and never shortens: 0x8FA gives "0x08fa" and 0x12345
// gives "0x12345".
CKRVString NoteIdText(NOTEID noteId) {
  char text[kIdTextSize];
  std::snprintf(text, sizeof text, "0x%.4x", noteId);
  return CKRVString(text);
}

// The document's link back to the checked data document, and the links item it needs.
void WriteSourceLink(NOTEHANDLE note, const NoteCheckContext& context, const CKRVString& title,
                     std::unique_ptr<CKRVRichTextField>* field) {
  // Both early returns leave `*field` without a usable source link, so WriteResult tests the
  // pointer before appending the links item, and WriteConflictDetails makes its own field when it
  // finds null.
  if (context.noteClass != NOTE_CLASS_DOCUMENT) return;
  if (CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, "frptLinkSourceLink", field) != 0) return;
  UNID unid;
  std::memcpy(&unid, context.noteUnid, sizeof unid);
  // A link whose target database could not be described is still written.
  (*field)->AppendHotspotText(context.database, unid, title, 0, 0);
  // Appended only when the hotspot call put something into the field.
  if (!(*field)->IsEmpty()) (*field)->AppendToNote(0);
}

// Closes the note whether or not the save worked, so the handle is dead after this call. The
// answer is the save's status.
KRVSTATUS SaveAndClose(NOTEHANDLE note) {
  const KRVSTATUS status = NoteSave(note, 0);
  NoteClose(note);
  return status;
}

}  // namespace

// A text of exactly TEXT_ITEM_MAX_BYTES is still written whole; only a longer one is shortened.
// The limit counts bytes, not characters.
void WriteReportText(NOTEHANDLE note, const char* itemName, const CKRVString& text) {
  if (text.GetLength() <= TEXT_ITEM_MAX_BYTES) {
    WriteTextItem(note, itemName, text);
    return;
  }
  WriteTextItem(note, itemName, CKRVString(text.GetText(), size_t{TEXT_ITEM_MAX_BYTES}));
}

// Has to run before any document is written, because CreateDocument and WriteSourceItems read what
// is gathered here. It does not set `reportDb`, which the owner supplies separately. A lookup that
// fails does not stop the run; its item is just written without that value.
void LinkReportWriter::Prepare(DBHANDLE checked) {
  source = checked;
  // Both buffers start as empty strings, so a failed DbInfoGet gives an empty title instead of
  // stray bytes.
  char info[DB_INFO_SIZE] = "";
  char title[DB_INFO_FIELD_MAX + 1] = "";
  if (DbInfoGet(checked, info, sizeof info) == 0) DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  sourceTitle = CKRVString(title);
  CKRVString server;
  GetDbServerAndFile(checked, nullptr, &server, &sourcePath, nullptr);
  char abbreviated[kNameSize] = "";
  // An empty server name is not abbreviated, and `sourceServer` then keeps the value it had, which
  // is empty in a new writer.
  if (!server.IsEmpty() && NameAbbreviate(server, abbreviated, sizeof abbreviated) == 0)
    sourceServer = CKRVString(abbreviated);
  // Taken once, so every document of the run carries the same time and can be grouped by it.
  TimeNow(&runTime);
  DBID id{};
  DbIdGet(checked, &id);
  char idText[kIdTextSize];
  // The second word comes first, the same order ReplicaIdText uses for link targets, so the two
  // texts can be compared.
  std::snprintf(idText, sizeof idText, "%08X%08X", id.Innards[1], id.Innards[0]);
  sourceDbId = CKRVString(idText);
}

// On success the caller owns the open note and must end with SaveAndClose. On failure the status
// is returned before any item is written, and the callers leave without closing anything.
KRVSTATUS LinkReportWriter::CreateDocument(NOTEHANDLE* note) const {
  if (KRVSTATUS status = NoteCreate(reportDb, note)) return status;
  WriteTextItem(*note, REPORT_ITEM_FORM, CKRVString(LINK_REPORT_FORM));
  ItemSetTime(*note, LINK_REPORT_ITEM_TIME, &runTime);
  WriteReportText(*note, "frptLinkSourceServer", sourceServer);
  WriteReportText(*note, LINK_REPORT_ITEM_SOURCE_PATH, sourcePath);
  WriteReportText(*note, LINK_REPORT_ITEM_SOURCE_TITLE, sourceTitle);
  return 0;
}

// Kept apart from CreateDocument because the options come from each call, not from the writer's
// state.
void LinkReportWriter::WriteSourceItems(NOTEHANDLE note, uint32_t options) const {
  WriteTextListFromList(note, LINK_REPORT_ITEM_OPTIONS, ListOptionWords(options));
  WriteReportText(note, "frptLinkSourceDBID", sourceDbId);
}

// Builds the document in one pass: header, texts chosen by the result code, identity of the
// checked note, source link, detail. Apart from creating and saving, a failing step is not
// reported to the caller.
KRVSTATUS LinkReportWriter::WriteResult(uint32_t testName, const LinkCheckResult& result,
                                        const NoteCheckContext& context) {
  NOTEHANDLE note = 0;
  if (KRVSTATUS status = CreateDocument(&note)) return status;
  // One lookup supplies the type word, the short result and the explanation, so the three cannot
  // drift apart.
  const ResultCodeTexts texts = TextsOfResultCode(result.code);
  WriteReportText(note, LINK_REPORT_ITEM_TEST_NAME, MessageOf(testName));
  WriteReportText(note, LINK_REPORT_ITEM_ERROR_TYPE, CKRVString(texts.typeWord));
  WriteSourceItems(note, context.options);
  WriteReportText(note, LINK_REPORT_ITEM_RESULT, MessageOf(texts.result));
  // The raw status is stored next to its text, which keeps the number available when no message
  // exists for it.
  ItemSetNumber(note, "frptLinkErrorNum", result.status);
  WriteReportText(note, LINK_REPORT_ITEM_ERROR, ErrorTextOf(result));
  WriteReportText(note, "frptLinkNoteSourceID", NoteIdText(context.noteId));
  // Worked out once and used twice, as the title item and as the text of the source link.
  // NoteDisplayTitle may open the note to find it.
  const CKRVString title = NoteDisplayTitle(context);
  WriteReportText(note, LINK_REPORT_ITEM_NOTE_TITLE, title);
  CKRVString unidText;
  UNID unid;
  std::memcpy(&unid, context.noteUnid, sizeof unid);
  FormatUnid(unidText, unid);
  WriteReportText(note, "frptLinkSourceUNID", unidText);
  // Owned here so that the source link and a conflict's link can share one field. It is still null
  // at the end when neither was needed or could be made.
  std::unique_ptr<CKRVRichTextField> links;
  WriteSourceLink(note, context, title, &links);
  WriteReportText(note, LINK_REPORT_ITEM_MESSAGE, MessageOf(texts.explanation));
  WriteResultDetail(note, result, context, &links);
  // Must follow WriteResultDetail, which can add a second hotspot, and must come before the note
  // is saved and closed.
  if (links) links->AppendLinksItem();
  return SaveAndClose(note);
}

// A summary concerns the whole run and has no note to name, so the title text fills both the
// result and the note title. The error text is passed in finished.
KRVSTATUS LinkReportWriter::WriteSummary(uint32_t options, KRVSTATUS title, const CKRVString& error) const {
  NOTEHANDLE note = 0;
  if (KRVSTATUS status = CreateDocument(&note)) return status;
  WriteSourceItems(note, options);
  const CKRVString titleText = MessageOf(title);
  WriteReportText(note, LINK_REPORT_ITEM_RESULT, titleText);
  WriteReportText(note, LINK_REPORT_ITEM_NOTE_TITLE, titleText);
  WriteReportText(note, LINK_REPORT_ITEM_ERROR, error);
  return SaveAndClose(note);
}

// Takes the writer's state from Prepare like the other documents; only the options vary.
KRVSTATUS LinkReportWriter::WriteNoErrors(uint32_t options) {
  return WriteSummary(options, MSG_QUESSEL_NO_ERRORS, CKRVString("No Errors"));
}

// A stop is told apart from a failure because it needs no explanation beyond the status's own
// message. For any other status that message is inserted into the run-failed text.
KRVSTATUS LinkReportWriter::WriteUnfinished(uint32_t options, KRVSTATUS status) {
  if (status == STATUS_STOPPED) return WriteSummary(options, MSG_QUESSEL_RUN_STOPPED, MessageOf(status));
  CKRVString text;
  FormatMessageString(MSG_QUESSEL_RUN_FAILED, &text, MessageOf(status).GetText());
  return WriteSummary(options, MSG_QUESSEL_RUN_FAILED, text);
}

// Writes one document for all the notes together, not one for each. An empty list still produces a
// document, with count 0 and size 0.
KRVSTATUS LinkReportWriter::WriteAgentData(uint32_t options, const std::vector<AgentDataEntry>& entries) {
  NOTEHANDLE note = 0;
  if (KRVSTATUS status = CreateDocument(&note)) return status;
  // Set directly because this document does not go through WriteResultDetail, which writes the
  // detail type of the others.
  WriteReportText(note, LINK_REPORT_ITEM_DETAIL_TYPE, CKRVString("AGENTDATA"));
  WriteSourceItems(note, options);
  ItemSetNumber(note, "frptLinkErrorNum", LINK_RESULT_ORPHANED_AGENT_DATA);
  const CKRVString title = MessageOf(MSG_QUESSEL_AGENT_DATA_TITLE);
  WriteReportText(note, LINK_REPORT_ITEM_RESULT, title);
  WriteReportText(note, LINK_REPORT_ITEM_NOTE_TITLE, title);
  CKRVString count;
  FormatMessageString(MSG_QUESSEL_AGENT_DATA_COUNT, &count, static_cast<int>(entries.size()));
  WriteReportText(note, LINK_REPORT_ITEM_ERROR, count);
  WriteReportText(note, LINK_REPORT_ITEM_MESSAGE, MessageOf(MSG_QUESSEL_AGENT_DATA_REMOVE));
  // Names and total size are collected in a single pass: entries of 300 and 500 bytes give two
  // names, a size of 800 and a number of 2.
  std::vector<CKRVString> names;
  uint32_t bytes = 0;
  for (const AgentDataEntry& entry : entries) {
    names.push_back(entry.name);
    bytes += entry.size;
  }
  WriteTextListFromList(note, "frptAgentdataList", names);
  ItemSetNumber(note, "frptAgentdataByteSize", bytes);
  ItemSetNumber(note, "frptAgentdataNumber", static_cast<double>(entries.size()));
  return SaveAndClose(note);
}
