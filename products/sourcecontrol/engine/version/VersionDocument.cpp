/*
 * Writes one version entry into the log database: it copies the controlled database into a private
 * temporary folder, fills a new note with the version's items, attaches the copy and saves the
 * note. The note exists only in memory until that last save, so a failure at any step leaves no
 * half-written entry in the log. Each failure is shown where it occurs and returned with the
 * reported bit.
 */
#include "engine/version/VersionDocument.h"

#include <string>

#include "core/handles/INAPHandle.h"
#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/messages/MessageText.h"
#include "core/servers/UserNames.h"
#include "engine/log/LogItems.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/version/LocalDatabaseCopy.h"
#include "engine/version/PrivateTempFolder.h"
#include "engine/version/ZipArchive.h"
#include "rivov/rivov.h"

namespace {

// The name of the copy before it is renamed for the archive.
constexpr char TEMP_COPY_NAME[] = "copy.tmp";
constexpr size_t STATUS_TEXT_BYTES = 256;

void ShowProgress(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  SendHostUI(HUI_STATUS_TEXT, reinterpret_cast<HUIVALUE>(text.GetText()), 0);
}

// The bit tells callers that the user has already seen a message for this status, so it must
// follow a report.
KRVSTATUS Reported(KRVSTATUS status) { return status | STATUS_REPORTED_BIT; }

// Every write is skipped once one has failed, so the first failure is the status returned, and the
// caller reports it.
KRVSTATUS WriteVersionItems(const LogDbContext& context, NOTEHANDLE note, const CKRVString& comment,
                            const NolvaVersionOptions& options) {
  KRVSTATUS status = WriteTextItem(note, NOLVA_ITEM_FORM, CKRVString(NOLVA_VERSION_FORM));
  if (status == NOERROR) status = WriteMultilineTextItem(note, LOG_ITEM_COMMENT, comment);
  if (status == NOERROR) status = WriteTextItem(note, LOG_ITEM_VERSION_LABEL, options.label);
  // Position 0 goes to the first item name and so on; LOG_ITEM_VERSION_NUMBERS needs a name for
  // each element of options.numbers.
  for (size_t position = 0; status == NOERROR && position < options.numbers.size(); ++position)
    status = ItemSetNumber(note, LOG_ITEM_VERSION_NUMBERS[position], options.numbers[position]);
  TIMEDATE now{};
  TimeNow(&now);
  if (status == NOERROR) status = ItemSetTime(note, SOURCE_CONTROL_TIME_ITEM, &now);
  CKRVString user;
  GetCurrentUserName(&user);
  if (status == NOERROR) status = WriteTextItem(note, LOG_ITEM_USER, user);
  if (status == NOERROR) status = WriteLogDatabaseItems(context, note);
  // The configuration may be of another type; the original name is then written empty instead of
  // failing the version.
  const auto* info = dynamic_cast<const CNOLVAConfigInfo*>(context.config.get());
  if (status == NOERROR) status = WriteTextItem(note, LOG_ITEM_ORIGINAL_NAME, info ? info->databasePath : CKRVString());
  if (status == NOERROR)
    status = WriteTextItem(note, LOG_ITEM_ODS_VERSION, OdsVersionText(options.dbClass, RIVOV_RELEASE_MAJOR));
  return status;
}

// Attaches the copy, zipped or compressed; failures reported.
KRVSTATUS AttachCopy(NOTEHANDLE note, const PrivateTempFolder& folder, const std::string& copyPath,
                     const NolvaVersionOptions& options) {
  // For the file name "apps/Sales" the base is "Sales": unzipped, the attachment is Sales.nsf, or
  // Sales.ntf for a template; zipped, it is Sales.zip with that file inside.
  const std::string base = SafeVersionFileName(options.fileName).GetText();
  const std::string copyName = base + (options.asTemplate ? VERSION_TEMPLATE_EXTENSION : VERSION_DATABASE_EXTENSION);
  std::string attachPath = copyPath, attachName = copyName;
  uint16_t compression = FILE_COMPRESS_PLATFORM;
  if (options.zip) {
    const std::string namedCopy = folder.File(copyName);
    // From here on nothing exists at copyPath any more, so the zip branch must also set a new
    // attachPath.
    if (std::rename(copyPath.c_str(), namedCopy.c_str()) != 0) {
      ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_TEMP_NOT_WRITABLE, namedCopy.c_str());
      return Reported(MSG_NOLVA_TEMP_NOT_WRITABLE);
    }
    attachName = base + VERSION_ZIP_EXTENSION;
    attachPath = folder.File(attachName);
    // The archive's content is already deflated, so compressing the attachment again would gain
    // next to nothing.
    compression = FILE_COMPRESS_NONE;
    if (!WriteSingleFileZip(attachPath, namedCopy, copyName)) {
      ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_ZIP_FAILED, attachPath.c_str());
      return Reported(MSG_NOLVA_ZIP_FAILED);
    }
  }
  // The length leaves out the terminating zero that sizeof counts.
  const uint16_t itemLength = static_cast<uint16_t>(sizeof ATTACH_ITEM_NAME - 1);
  if (KRVSTATUS status =
          NoteAttachFile(note, ATTACH_ITEM_NAME, itemLength, attachPath.c_str(), attachName.c_str(), compression)) {
    // The platform's status is turned into text here so that it can stand inside the attach
    // message.
    char text[STATUS_TEXT_BYTES] = {};
    LoadMessageText(status, text, sizeof text);
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_ATTACH_FAILED, text);
    return Reported(status);
  }
  return NOERROR;
}

}  // namespace

KRVSTATUS WriteVersionDocument(const LogDbContext& context, const CKRVString& comment,
                               const NolvaVersionOptions& options, uint32_t extraFlags) {
  ShowProgress(MSG_NOLVA_COPYING_DATABASE);
  // Declared before the note, so it is destroyed after it: the note handle is released first, then
  // the folder and the copies in it are removed, on early returns too.
  PrivateTempFolder folder;
  if (!folder.Create()) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_NO_TEMP_NAME);
    return Reported(MSG_NOLVA_NO_TEMP_NAME);
  }
  const std::string copyPath = folder.File(TEMP_COPY_NAME);
  // The copy comes before the note is created, so a database that cannot be copied costs no work
  // on the log.
  if (KRVSTATUS status = MakeLocalDatabaseCopy(context.database, copyPath.c_str(), options.title.GetText(),
                                               options.copyFlags | extraFlags, options.dbClass)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return Reported(status);
  }
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteCreate(context.logDatabase, &note.handle)) {
    ReportNoteOpenError(status, context.logDatabase);
    return Reported(status);
  }
  note.owns = true;
  ShowProgress(MSG_NOLVA_CREATING_LOG_ENTRY);
  if (KRVSTATUS status = WriteVersionItems(context, note.handle, comment, options)) {
    ReportNoteUpdateError(status, note.handle);
    return Reported(status);
  }
  // AttachCopy has already reported its failure and set the bit, so its status is passed on as it
  // is.
  if (KRVSTATUS status = AttachCopy(note.handle, folder, copyPath, options)) return status;
  if (KRVSTATUS status = NoteSave(note.handle, 0)) {
    ReportNoteUpdateError(status, note.handle);
    return Reported(status);
  }
  return NOERROR;
}
