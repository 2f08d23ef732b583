// Ids of the source-control engine's own messages (texts in NolvaEngineMessages.cpp). Ids
// the framework's table holds are named in core/messages/FrameworkMessageIds.h; callers
// compare these, so the values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// Who holds an element, and the comment dialog's titles.
constexpr KRVSTATUS MSG_NOLVA_CHECKED_OUT_TO = 68868;      // "Nolva!: %s is checked out to %s"
constexpr KRVSTATUS MSG_NOLVA_NOT_CHECKED_OUT = 68869;     // "Nolva!: %s is not checked out"
constexpr KRVSTATUS MSG_NOLVA_TITLE_CHECK_OUT = 68870;     // "Enter Check Out Comment"
constexpr KRVSTATUS MSG_NOLVA_TITLE_CHECK_IN = 68871;      // "Enter Check In Comment"
constexpr KRVSTATUS MSG_NOLVA_TITLE_GRAB = 68872;          // "Enter Reason For Grab"
constexpr KRVSTATUS MSG_NOLVA_TITLE_DELETE = 68873;        // "Nolva!: Enter Reason For Deletion"
constexpr KRVSTATUS MSG_NOLVA_TITLE_VERSION = 68884;       // "Enter Version Comment"
constexpr KRVSTATUS MSG_NOLVA_MULTIPLE_NOTES = 68889;      // "Multiple Notes"

// The comment dialog's refusals and the issue lists.
constexpr KRVSTATUS MSG_NOLVA_COMMENT_EMPTY = 68963;              // "The comment cannot be empty."
constexpr KRVSTATUS MSG_NOLVA_DEFAULT_COMMENT_MANDATORY = 68998;  // "The comment is mandatory. ..."
constexpr KRVSTATUS MSG_NOLVA_ISSUE_REQUIRED = 69005;             // "You must select an issue ..."
constexpr KRVSTATUS MSG_NOLVA_ISSUE_NUMBER_COLUMN = 69006;        // "Issue #"
constexpr KRVSTATUS MSG_NOLVA_ISSUE_DESCRIPTION_COLUMN = 69007;   // "Description"
constexpr KRVSTATUS MSG_NOLVA_ISSUE_LIST_CAPTION = 69008;         // "Issue list: "

// Operations and the configuration database.
constexpr KRVSTATUS MSG_NOLVA_CANCELLED = 68911;             // "Nolva!: Operation cancelled"
constexpr KRVSTATUS MSG_NOLVA_BAD_STATE = 68912;             // "Internal error: Note has bad Nolva! status"
constexpr KRVSTATUS MSG_NOLVA_NO_PREVIOUS_VERSIONS = 68913;  // undo without a log entry (no text of its own)
constexpr KRVSTATUS MSG_NOLVA_CONFIG_DB_UNAVAILABLE = 68914;  // "Unable to open Nolva! configuration database."
// The configuration database the settings name, or the log database a configuration names,
// cannot be used: the path and the platform's reason.
constexpr KRVSTATUS MSG_NOLVA_CONFIG_DB_UNUSABLE = 69019;  // "Nolva!: The configuration database %s cannot ..."
constexpr KRVSTATUS MSG_NOLVA_LOG_UNUSABLE = 69020;        // "Nolva!: The log database %s cannot be used: %s"

// The log database named by a configuration.
constexpr KRVSTATUS MSG_NOLVA_LOG_MISSING = 68920;             // "... log database does not exist."
constexpr KRVSTATUS MSG_NOLVA_LOG_PATH_INVALID = 68921;        // "... path is too long or invalid."
constexpr KRVSTATUS MSG_NOLVA_LOG_SERVER_UNREACHABLE = 68922;  // "... server cannot be found, ..."
constexpr KRVSTATUS MSG_NOLVA_LOG_PATH_DIRECTORY = 68923;      // "... path specifies a directory."
constexpr KRVSTATUS MSG_NOLVA_LOG_NOT_SPECIFIED = 68924;       // "No Nolva! log database has been specified ..."

// Default names of the three version number positions.
constexpr KRVSTATUS MSG_NOLVA_VERSION_MAJOR = 68955;  // "Major"
constexpr KRVSTATUS MSG_NOLVA_VERSION_MINOR = 68956;  // "Minor"
constexpr KRVSTATUS MSG_NOLVA_VERSION_POINT = 68957;  // "Point"

// Questions and refusals of check out, check in, undo, grab and delete.
constexpr KRVSTATUS MSG_NOLVA_UNDO_WITHOUT_LOG = 68874;     // "Unable to undo check out for %s. ..."
constexpr KRVSTATUS MSG_NOLVA_UNDO_MODIFIED = 68875;        // "%s has been modified since it was checked out. ..."
constexpr KRVSTATUS MSG_NOLVA_UNDO_DELETION = 68876;        // "The most recent log entry for %s is a deletion. ..."
constexpr KRVSTATUS MSG_NOLVA_GRAB_WARNING = 68877;         // "Grab will check out the selected items to you, ..."
constexpr KRVSTATUS MSG_NOLVA_CHECK_IN_UNCHANGED = 68882;   // "%s has not been modified since it was checked out. ..."
constexpr KRVSTATUS MSG_NOLVA_LINKED_TO_TEMPLATE = 68906;   // "Nolva!: %s is linked to template %s"
constexpr KRVSTATUS MSG_NOLVA_GRAB_LINKED = 68964;          // "You cannot GRAB a template linked element."
constexpr KRVSTATUS MSG_NOLVA_COMMENT_MANDATORY = 68967;    // "You did not specify a comment. ..."
constexpr KRVSTATUS MSG_NOLVA_NOT_AUTHORIZED = 68969;       // "The Config document does not authorize you ..."
constexpr KRVSTATUS MSG_NOLVA_GRAB_OWN = 69009;             // "%s is already checked out by you.  Grab anyway?"

// Reading the log back.
constexpr KRVSTATUS MSG_NOLVA_LOG_TOO_NEW = 68962;         // "This log document was created with a newer ..."
constexpr KRVSTATUS MSG_NOLVA_LOG_VIEW_MISSING = 68987;    // "Could not locate Label lookup view. ..."

// Where the configuration database is; the first two have no text of their own.
constexpr KRVSTATUS MSG_NOLVA_LOCATION_DISABLED = 68966;        // source control is off for the location
constexpr KRVSTATUS MSG_NOLVA_CONFIG_LOCATION_FORCED = 69002;   // the database's own server holds it
constexpr KRVSTATUS MSG_NOLVA_CONFIG_DESIGN_OUTDATED = 69012;   // "Your configuration: %s does not appear ..."
// A document that names a database but cannot be read as its configuration, and why.
constexpr KRVSTATUS MSG_NOLVA_CONFIG_UNREADABLE = 69016;        // "Nolva!: The configuration document of %s ..."
constexpr KRVSTATUS MSG_NOLVA_CONFIG_FORM_WRONG = 69017;        // "its Form is \"%s\", not \"NOLVAConfig\""
constexpr KRVSTATUS MSG_NOLVA_CONFIG_NO_DBID = 69018;           // "it has no $NOLVADBID item"

// Making a version.
constexpr KRVSTATUS MSG_NOLVA_READING_DESIGN = 68883;       // "Nolva!: Reading database design..."
constexpr KRVSTATUS MSG_NOLVA_VERSION_NOT_SAVED = 68885;    // "Nolva! was unable to create a version document. ..."
constexpr KRVSTATUS MSG_NOLVA_COPYING_DATABASE = 68886;     // "Nolva!: Creating local copy of database..."
constexpr KRVSTATUS MSG_NOLVA_CREATING_LOG_ENTRY = 68887;   // "Nolva!: Creating log entry..."
constexpr KRVSTATUS MSG_NOLVA_ATTACH_FAILED = 68888;        // "Nolva! Error: %s attaching file"
constexpr KRVSTATUS MSG_NOLVA_STILL_CHECKED_OUT = 68915;    // "Nolva!: Some design notes are still checked out. ..."
constexpr KRVSTATUS MSG_NOLVA_NO_TEMP_NAME = 68916;         // "Nolva! Error: Unable to create a temporary file name."
constexpr KRVSTATUS MSG_NOLVA_VERSIONING = 68939;           // "Versioning...."
constexpr KRVSTATUS MSG_NOLVA_CREATING_VERSION = 68941;     // "Creating version document..."
constexpr KRVSTATUS MSG_NOLVA_MAKE_VERSION_TITLE = 68944;   // "Nolva! Make Version"
constexpr KRVSTATUS MSG_NOLVA_LOG_OPEN_FAILED = 68948;      // "Could not open the Nolva! Log database.\nError: %s"
constexpr KRVSTATUS MSG_NOLVA_TEMP_NOT_WRITABLE = 68989;    // "Nolva!: Cannot write to temporary file %s. ..."
constexpr KRVSTATUS MSG_NOLVA_ZIP_FAILED = 68990;           // "Nolva!: Cannot create ZIP file %s. ..."
