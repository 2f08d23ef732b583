// The source-control library's messages, registered with the framework's tables; the
// Japanese table carries the English texts.
#include "core/messages/FrameworkMessages.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

const MessageTableEntry kNolvaMessages[] = {
    {MSG_NOLVA_CURRENT_VERSION, "Current Version"},
    {MSG_NOLVA_PREVIOUS_VERSION, "Previous Version"},
    {MSG_NOLVA_NOTE_IS_NEW, "This note is new so there is no previous version to compare with."},
    {MSG_NOLVA_NO_CONFIG_DATABASE, "Nolva!: No configuration database specified for location %s. %s"},
    {MSG_NOLVA_GENERATING_REPORT, "Generating Nolva! Report"},
    {MSG_NOLVA_DATABASE_NOT_FOUND,
     "This database was not found at the location specified in the Nolva! Configuration Database.  Error: "},
    {MSG_NOLVA_NOT_FOUND_PREFIX, "Not found: "},
    {MSG_NOLVA_TIME_UNAVAILABLE, "Unavailable"},
    {MSG_NOLVA_CURRENT_LABEL, "Current"},
    {MSG_NOLVA_CAPTION_BEFORE, "How it looked before"},
    {MSG_NOLVA_CAPTION_AFTER, "How it looked after it was Checked in"},
    {MSG_NOLVA_NO_PREVIOUS, "No previous version to compare with"},
    {MSG_NOLVA_WAS_DELETED, "This element was deleted from the database."},
    {MSG_NOLVA_WAS_ADDED, "This %s was added to the database."},
    {MSG_NOLVA_KIND_DOCUMENT, "document"},
    {MSG_NOLVA_KIND_ELEMENT, "design element"},
    {MSG_NOLVA_FINDING_CHANGES, "Finding changes....."},
    {MSG_NOLVA_FIRST_IN_VERSION,
     "NOTE: This %s  was first checked in during a Make Version.\nThere are a few reasons why this may happen:\n  - "
     "Nolva! was not active for this database at the time it was created.\n  - The Nolva! hook was not running."},
    {MSG_NOLVA_DOCUMENT_EXISTED,
     "\n  - Since this is a document, it may have already existed when you first started to watch documents."},
    {MSG_NOLVA_CHANGE_DATABASE, "Database: %s"},
    {MSG_NOLVA_CREATING_CHANGES, "Creating Change List..."},
    {MSG_NOLVA_UNKNOWN_FLAGS, "Unknown flags specified"},
    {MSG_NOLVA_LABEL_NOT_FOUND, "The label specified was not found."},
    {MSG_NOLVA_LABELS_SAME, "The labels must be different."},
    {MSG_NOLVA_MAKE_VERSION_REPLACED,
     "NOLVAMakeVersion has been replaced with a function called NOLVAMakeVersionImp.  Please see the documetation "
     "and upgrade your code accordingly."},
    {MSG_NOLVA_SELECT_CONFIG_DB, "Select Configuration Database..."},
    {MSG_NOLVA_NO_HISTORY, "There are no previous versions of this design element in the log database."},
    {MSG_NOLVA_NO_DELETED, "There are no deleted items in the log database."},
    {MSG_NOLVA_SELECT_LOG_DB, " Select Log Database"},
    {MSG_NOLVA_LOG_PATH_EMPTY, "You must specify a log database."},
    {MSG_NOLVA_COLUMN_ITEM, "Item"},
    {MSG_NOLVA_COLUMN_WHEN, "When"},
    {MSG_NOLVA_COLUMN_WHO, "Who"},
    {MSG_NOLVA_COLUMN_WHAT, "What"},
    {MSG_NOLVA_CREATE_LOG_DB, "The specified log database does not exist.  Do you want to create it?"},
    {MSG_NOLVA_LOG_DB_NOT_CREATED,
     "Cannot create the log database.\nMake sure the Nolva! Log template is present in your data directory.\nError "
     "(0x%.4X): %s."},
    {MSG_NOLVA_NEW_DB_TITLE_EMPTY, "Please enter a database title"},
    {MSG_NOLVA_LOG_DB_TITLE, "Nolva! log"},
    {MSG_NOLVA_LABEL_CHARACTERS,
     "The version label can only contain the following characters:\nA-Z 0-9 and '_' (underscore)."},
    {MSG_NOLVA_NEXT_MAJOR_LOWER, "The next release number cannot be lower than the current release."},
    {MSG_NOLVA_NEXT_MINOR_LOWER, "The next minor number cannot be lower than the current minor number."},
    {MSG_NOLVA_NEXT_POINT_NOT_HIGHER, "The next release must be higher than the current release."},
    {MSG_NOLVA_NO_CHANGE, "**No Change**"},
    {MSG_NOLVA_LOCATION_OFF, "Nolva! is disabled for this location."},
    {MSG_NOLVA_PROMPT_FOR_CONFIG, "Nolva! will prompt for Configuration."},
    {MSG_NOLVA_CLIPBOARD_FAILED, "Nolva!: Could not copy to the clipboard."},
    {MSG_NOLVA_COLUMN_LOCATION, "Location"},
    {MSG_NOLVA_COLUMN_CONFIG_PATH, "Configuration Path"},
    {MSG_NOLVA_COLUMN_ISSUE, "Issue"},
    {MSG_NOLVA_BAD_REPORT_PATH,
     "Unable to construct a valid path to the database.\nCheck that the server & path entries are correct."},
    {MSG_NOLVA_REPORT_TITLE, "Nolva! Report created on: %s"},
    {MSG_NOLVA_REPORTS_DB_TITLE, "Nolva! Reports"},
    {MSG_NOLVA_CREATE_REPORT_DB, "The database does not exist. Do you want to create it?"},
    {MSG_NOLVA_REPORT_DB_NOT_CREATED,
     "Unable to create the database. Check that 'vezezed.izi' exists and you have permission to create databases."},
    {MSG_NOLVA_REPORT_PATH_EMPTY, "Please enter the name of a database to write the report to."},
    {MSG_NOLVA_SELECT_REPORT_DB, "Select Report Database"},
    {MSG_NOLVA_REPORT_TEMPLATE, "vezezed.izi"},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kNolvaMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kNolvaMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
