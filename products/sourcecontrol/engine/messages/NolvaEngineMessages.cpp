// The source-control engine's messages, registered with the framework's tables; the
// Japanese table carries the English texts. Including the framework's message header
// registers its tables in the module too.
#include "core/messages/FrameworkMessages.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {

// Each row pairs an id with its text, and the row with id 0 and no text closes the table, so new
// rows go above it. The rows are grouped by subject and not sorted by id: 69008 is followed by
// 68883. The %s marks are filled by position, so rewording a text must keep their number and
// order. MSG_NOLVA_CONFIG_UNREADABLE, for one, takes the database, the reason, the document and
// the configuration database in that order. The two texts starting with "its Form" and "it has no"
// are reasons to be set inside another sentence, hence the small letter and no full stop.
const MessageTableEntry kNolvaEngineMessages[] = {
    {MSG_NOLVA_CHECKED_OUT_TO, "Nolva!: %s is checked out to %s"},
    {MSG_NOLVA_NOT_CHECKED_OUT, "Nolva!: %s is not checked out"},
    {MSG_NOLVA_TITLE_CHECK_OUT, "Enter Check Out Comment"},
    {MSG_NOLVA_TITLE_CHECK_IN, "Enter Check In Comment"},
    {MSG_NOLVA_TITLE_GRAB, "Enter Reason For Grab"},
    {MSG_NOLVA_TITLE_DELETE, "Nolva!: Enter Reason For Deletion"},
    {MSG_NOLVA_TITLE_VERSION, "Enter Version Comment"},
    {MSG_NOLVA_MULTIPLE_NOTES, "Multiple Notes"},
    {MSG_NOLVA_COMMENT_EMPTY, "The comment cannot be empty."},
    {MSG_NOLVA_DEFAULT_COMMENT_MANDATORY,
     "The comment is mandatory. Please provide the default comment in case the checkout comment isn't available."},
    {MSG_NOLVA_ISSUE_REQUIRED, "You must select an issue to associate with this change."},
    {MSG_NOLVA_ISSUE_NUMBER_COLUMN, "Issue #"},
    {MSG_NOLVA_ISSUE_DESCRIPTION_COLUMN, "Description"},
    {MSG_NOLVA_ISSUE_LIST_CAPTION, "Issue list: "},
    {MSG_NOLVA_READING_DESIGN, "Nolva!: Reading database design..."},
    {MSG_NOLVA_VERSION_NOT_SAVED, "Nolva! was unable to create a version document.  The version has not been saved."},
    {MSG_NOLVA_COPYING_DATABASE, "Nolva!: Creating local copy of database..."},
    {MSG_NOLVA_CREATING_LOG_ENTRY, "Nolva!: Creating log entry..."},
    {MSG_NOLVA_ATTACH_FAILED, "Nolva! Error: %s attaching file"},
    {MSG_NOLVA_STILL_CHECKED_OUT,
     "Nolva!: Some design notes are still checked out.  You must check in all design notes before performing that "
     "action."},
    {MSG_NOLVA_NO_TEMP_NAME, "Nolva! Error: Unable to create a temporary file name."},
    {MSG_NOLVA_VERSIONING, "Versioning...."},
    {MSG_NOLVA_CREATING_VERSION, "Creating version document..."},
    {MSG_NOLVA_MAKE_VERSION_TITLE, "Nolva! Make Version"},
    {MSG_NOLVA_LOG_OPEN_FAILED, "Could not open the Nolva! Log database.\nError: %s"},
    {MSG_NOLVA_TEMP_NOT_WRITABLE, "Nolva!: Cannot write to temporary file %s. Check that the file is not readonly."},
    {MSG_NOLVA_ZIP_FAILED, "Nolva!: Cannot create ZIP file %s. Check that the file is not readonly."},
    {MSG_NOLVA_CANCELLED, "Nolva!: Operation cancelled"},
    {MSG_NOLVA_BAD_STATE, "Internal error: Note has bad Nolva! status"},
    {MSG_NOLVA_CONFIG_DB_UNAVAILABLE, "Unable to open Nolva! configuration database."},
    {MSG_NOLVA_CONFIG_DB_UNUSABLE, "Nolva!: The configuration database %s cannot be used: %s"},
    {MSG_NOLVA_LOG_UNUSABLE, "Nolva!: The log database %s cannot be used: %s"},
    {MSG_NOLVA_LOG_MISSING, "The Nolva! log database does not exist."},
    {MSG_NOLVA_LOG_PATH_INVALID, "The Nolva! log database path is too long or invalid."},
    {MSG_NOLVA_LOG_SERVER_UNREACHABLE, "The Nolva! log database server cannot be found, or is not responding."},
    {MSG_NOLVA_LOG_PATH_DIRECTORY, "The Nolva! log database path specifies a directory."},
    {MSG_NOLVA_LOG_NOT_SPECIFIED, "No Nolva! log database has been specified in the configuration database."},
    {MSG_NOLVA_VERSION_MAJOR, "Major"},
    {MSG_NOLVA_VERSION_MINOR, "Minor"},
    {MSG_NOLVA_VERSION_POINT, "Point"},
    {MSG_NOLVA_UNDO_WITHOUT_LOG,
     "Unable to undo check out for %s. There are no previous versions in the log database."},
    {MSG_NOLVA_UNDO_MODIFIED,
     "%s has been modified since it was checked out.  These changes will be lost if you proceed. Proceed?"},
    {MSG_NOLVA_UNDO_DELETION,
     "The most recent log entry for %s is a deletion. If you proceed, the element will be deleted. Proceed?"},
    {MSG_NOLVA_GRAB_WARNING,
     "Grab will check out the selected items to you, even if they are currently checked out to someone else.  "
     "This may cause other people to lose changes they have made.  Are you sure you want to continue?"},
    {MSG_NOLVA_CHECK_IN_UNCHANGED,
     "%s has not been modified since it was checked out. Do you want to check in a new copy?"},
    {MSG_NOLVA_LINKED_TO_TEMPLATE, "Nolva!: %s is linked to template %s"},
    {MSG_NOLVA_GRAB_LINKED, "You cannot GRAB a template linked element."},
    {MSG_NOLVA_COMMENT_MANDATORY, "You did not specify a comment. The comment is mandatory for this database."},
    {MSG_NOLVA_NOT_AUTHORIZED, "The Config document does not authorize you to perform this operation."},
    {MSG_NOLVA_GRAB_OWN, "%s is already checked out by you.  Grab anyway?"},
    {MSG_NOLVA_LOG_TOO_NEW,
     "This log document was created with a newer version of Nolva!. Please upgrade your Nolva! client."},
    {MSG_NOLVA_LOG_VIEW_MISSING,
     "Could not locate Label lookup view. Please update the design of the Nolva! Log associated with this "
     "database."},
    {MSG_NOLVA_CONFIG_DESIGN_OUTDATED,
     "Your configuration: %s does not appear to be current for Nolva! Edition 24.  Please refresh the "
     "configuration's design ASAP to avoid major performance problems.  For help, write to %s."},
    {MSG_NOLVA_CONFIG_UNREADABLE,
     "Nolva!: The configuration document of %s cannot be read: %s. It is document %s in the configuration "
     "database %s; correct it there."},
    {MSG_NOLVA_CONFIG_FORM_WRONG, "its Form is \"%s\", not \"NOLVAConfig\""},
    {MSG_NOLVA_CONFIG_NO_DBID, "it has no $NOLVADBID item"},
    {0, nullptr},
};

// Registration is done by constructing this object while the module's static objects are
// initialized; no function here has to be called for it. Both registrars and the array sit in an
// unnamed namespace, so no other source file can refer to them by name, and an object that looks
// unused here must not be removed. The array is declared above the registrars and has static
// lifetime, so it is ready when they are constructed and stays valid while the module is loaded.
const CKRVMessageTableRegistrar kEnglish(kNolvaEngineMessages, MESSAGE_LANGUAGE_ENGLISH);
// Takes the same array as the English registrar, so an added or reworded row changes both
// languages at once. Giving Japanese its own texts means passing a separate array here. That array
// would need a row for each id in the English one, the same %s marks in the same order, and its
// own closing row.
const CKRVMessageTableRegistrar kJapanese(kNolvaEngineMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
