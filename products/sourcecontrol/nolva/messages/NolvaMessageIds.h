// Ids of the source-control library's own messages (texts in NolvaMessages.cpp); the
// engine's are in engine/messages/NolvaEngineMessageIds.h. The values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// Comparing an element with its previous version.
constexpr KRVSTATUS MSG_NOLVA_CURRENT_VERSION = 68901;   // "Current Version"
constexpr KRVSTATUS MSG_NOLVA_PREVIOUS_VERSION = 69004;  // "Previous Version"
constexpr KRVSTATUS MSG_NOLVA_NOTE_IS_NEW = 69011;       // "This note is new so there is no previous version ..."

// The check-out report.
constexpr KRVSTATUS MSG_NOLVA_NO_CONFIG_DATABASE = 68866;   // "Nolva!: No configuration database specified ..."
constexpr KRVSTATUS MSG_NOLVA_DATABASE_PATH_EMPTY = 68037;  // "Database path empty" (the framework's text)
constexpr KRVSTATUS MSG_NOLVA_GENERATING_REPORT = 68894;    // "Generating Nolva! Report"
constexpr KRVSTATUS MSG_NOLVA_DATABASE_NOT_FOUND = 68895;   // "This database was not found at the location ..."
constexpr KRVSTATUS MSG_NOLVA_NOT_FOUND_PREFIX = 68896;     // "Not found: "
constexpr KRVSTATUS MSG_NOLVA_TIME_UNAVAILABLE = 68897;     // "Unavailable"

// The change report.
constexpr KRVSTATUS MSG_NOLVA_CURRENT_LABEL = 68973;       // "Current"
constexpr KRVSTATUS MSG_NOLVA_CAPTION_BEFORE = 68974;      // "How it looked before"
constexpr KRVSTATUS MSG_NOLVA_CAPTION_AFTER = 68975;       // "How it looked after it was Checked in"
constexpr KRVSTATUS MSG_NOLVA_NO_PREVIOUS = 68976;         // "No previous version to compare with"
constexpr KRVSTATUS MSG_NOLVA_WAS_DELETED = 68977;         // "This element was deleted from the database."
constexpr KRVSTATUS MSG_NOLVA_WAS_ADDED = 68978;           // "This %s was added to the database."
constexpr KRVSTATUS MSG_NOLVA_KIND_DOCUMENT = 68979;       // "document"
constexpr KRVSTATUS MSG_NOLVA_KIND_ELEMENT = 68980;        // "design element"
constexpr KRVSTATUS MSG_NOLVA_FINDING_CHANGES = 68981;     // "Finding changes....."
constexpr KRVSTATUS MSG_NOLVA_FIRST_IN_VERSION = 68982;    // "NOTE: This %s  was first checked in during ..."
constexpr KRVSTATUS MSG_NOLVA_DOCUMENT_EXISTED = 68983;    // "\n  - Since this is a document, ..."
constexpr KRVSTATUS MSG_NOLVA_CHANGE_DATABASE = 68984;     // "Database: %s"
constexpr KRVSTATUS MSG_NOLVA_CREATING_CHANGES = 68985;    // "Creating Change List..."

// The C exports.
constexpr KRVSTATUS MSG_NOLVA_REPORT_TEMPLATE_MISSING = 68035;  // the framework's text
constexpr KRVSTATUS MSG_NOLVA_PATH_IS_DIRECTORY = 68038;        // the framework's text
constexpr KRVSTATUS MSG_NOLVA_UNKNOWN_FLAGS = 68970;            // "Unknown flags specified"
constexpr KRVSTATUS MSG_NOLVA_LABEL_NOT_FOUND = 68971;          // "The label specified was not found."
constexpr KRVSTATUS MSG_NOLVA_LABELS_SAME = 68972;              // "The labels must be different."
constexpr KRVSTATUS MSG_NOLVA_MAKE_VERSION_REPLACED = 69014;    // "NOLVAMakeVersion has been replaced ..."

// The history, recover, configuration, version, client-information and report dialogs.
constexpr KRVSTATUS MSG_NOLVA_SELECT_CONFIG_DB = 68867;      // "Select Configuration Database..."
constexpr KRVSTATUS MSG_NOLVA_NO_HISTORY = 68880;            // "There are no previous versions of this ..."
constexpr KRVSTATUS MSG_NOLVA_NO_DELETED = 68881;            // "There are no deleted items in the log database."
constexpr KRVSTATUS MSG_NOLVA_SELECT_LOG_DB = 68899;         // " Select Log Database"
constexpr KRVSTATUS MSG_NOLVA_LOG_PATH_EMPTY = 68900;        // "You must specify a log database."
constexpr KRVSTATUS MSG_NOLVA_COLUMN_ITEM = 68902;           // "Item"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_WHEN = 68903;           // "When"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_WHO = 68904;            // "Who"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_WHAT = 68905;           // "What"
constexpr KRVSTATUS MSG_NOLVA_CREATE_LOG_DB = 68907;         // "The specified log database does not exist. ..."
constexpr KRVSTATUS MSG_NOLVA_LOG_DB_NOT_CREATED = 68908;    // "Cannot create the log database. ..."
constexpr KRVSTATUS MSG_NOLVA_NEW_DB_TITLE_EMPTY = 68909;    // "Please enter a database title"
constexpr KRVSTATUS MSG_NOLVA_LOG_DB_TITLE = 68943;          // "Nolva! log"
constexpr KRVSTATUS MSG_NOLVA_LABEL_CHARACTERS = 68951;      // "The version label can only contain ..."
constexpr KRVSTATUS MSG_NOLVA_NEXT_MAJOR_LOWER = 68952;      // the next first number is below the current one
constexpr KRVSTATUS MSG_NOLVA_NEXT_MINOR_LOWER = 68953;      // the next second number is below the current one
constexpr KRVSTATUS MSG_NOLVA_NEXT_POINT_NOT_HIGHER = 68954;  // the next third number is not above the current one
constexpr KRVSTATUS MSG_NOLVA_NO_CHANGE = 68965;             // "**No Change**"
constexpr KRVSTATUS MSG_NOLVA_LOCATION_OFF = 68992;          // "Nolva! is disabled for this location."
constexpr KRVSTATUS MSG_NOLVA_PROMPT_FOR_CONFIG = 68993;     // "Nolva! will prompt for Configuration."
constexpr KRVSTATUS MSG_NOLVA_CLIPBOARD_FAILED = 68997;      // "Nolva!: Could not copy to the clipboard."
constexpr KRVSTATUS MSG_NOLVA_COLUMN_LOCATION = 68999;       // "Location"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_CONFIG_PATH = 69000;    // "Configuration Path"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_ISSUE = 69015;          // "Issue"
constexpr KRVSTATUS MSG_NOLVA_BAD_REPORT_PATH = 77614;       // "Unable to construct a valid path to the database. ..."
constexpr KRVSTATUS MSG_NOLVA_REPORT_TITLE = 77615;          // "Nolva! Report created on: %s"
constexpr KRVSTATUS MSG_NOLVA_REPORTS_DB_TITLE = 77616;      // "Nolva! Reports"
constexpr KRVSTATUS MSG_NOLVA_CREATE_REPORT_DB = 77617;      // "The database does not exist. Do you want to create it?"
constexpr KRVSTATUS MSG_NOLVA_REPORT_DB_NOT_CREATED = 77618;  // "Unable to create the database. ..."
constexpr KRVSTATUS MSG_NOLVA_REPORT_PATH_EMPTY = 77620;     // "Please enter the name of a database to write ..."
constexpr KRVSTATUS MSG_NOLVA_SELECT_REPORT_DB = 77622;      // "Select Report Database"
constexpr KRVSTATUS MSG_NOLVA_REPORT_TEMPLATE = 77625;       // "vezezed.izi"

// The session: configuration checks, putting a database under control, the log's design,
// the check-out comment and the report commands.
constexpr KRVSTATUS MSG_NOLVA_EDIT_CONFIG_LOCATION = 68865;   // "Do you want to edit the location of ..."
constexpr KRVSTATUS MSG_NOLVA_CONFIG_READ_ERROR = 68878;      // "Nolva!: Error '%lu' reading configuration ..."
constexpr KRVSTATUS MSG_NOLVA_NO_LABELS = 68986;              // "Could not find any previous labels."
constexpr KRVSTATUS MSG_NOLVA_NO_CONFIG_ON_SERVER = 69001;    // "Nolva!: No configuration database found on ..."
constexpr KRVSTATUS MSG_NOLVA_CONFIG_PROBLEM_ASK = 69021;     // why the configuration database cannot be used, "\n", 68865
constexpr KRVSTATUS MSG_NOLVA_LOG_OUTDATED = 69013;           // "The logfile: %s does not appear to be current ..."
constexpr KRVSTATUS MSG_NOLVA_VIEW_EDIT_COMMENT = 77579;      // "View/Edit Comment"
constexpr KRVSTATUS MSG_NOLVA_OFFER_TO_WATCH = 77584;         // "Nolva! has not been configured to watch %s. ..."
constexpr KRVSTATUS MSG_NOLVA_WATCH_LINKED = 77585;           // "%s is linked to the template database %s. ..."
constexpr KRVSTATUS MSG_NOLVA_COMMENT_NOT_CHECKED_OUT = 77602;  // "'%s' is not checked out."
constexpr KRVSTATUS MSG_NOLVA_REPORT_FAILED = 77619;          // "An error occurred during the creation of the report."
constexpr KRVSTATUS MSG_NOLVA_REPORT_CREATED_NEW = 77623;     // "The report has been successfully created in %s. ..."
constexpr KRVSTATUS MSG_NOLVA_REPORT_CREATED = 77624;         // "The report has been successfully created in %s."
constexpr KRVSTATUS MSG_NOLVA_STATUS_READING_DESIGN = 77626;         // "Nolva!: Reading database design..."
constexpr KRVSTATUS MSG_NOLVA_FINDING_LABELS = 77661;         // "Nolva!: Finding all labels for this database....."
constexpr KRVSTATUS MSG_NOLVA_LOCATION_DISABLED_ASK = 77667;  // "Nolva! is currently disabled for this location. ..."
constexpr KRVSTATUS MSG_NOLVA_IS_CONFIG_DATABASE = 77668;     // "%s is the Nolva! configuration database and ..."

// The element list: column titles and the owner's tooltip.
constexpr KRVSTATUS MSG_NOLVA_COLUMN_MODIFIED = 77594;     // "Modified"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_NAME = 77596;         // "Name"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_OWNER = 77610;        // "Owner"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_TYPE = 77631;         // "Type"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_ALIAS = 77633;        // "Alias"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_COMMENT = 77634;      // "Comment"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_CHECKED_OUT = 77635;  // "Checked Out"
constexpr KRVSTATUS MSG_NOLVA_OWNER_TIP = 77660;           // "Owner: %s\r\nChecked Out: %s\r\nComment:\r\n%s"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_ELEMENT_ISSUE = 77669;  // "Issue"
constexpr KRVSTATUS MSG_NOLVA_COLUMN_LANGUAGE = 77670;     // "Language"

// The main window's texts.
constexpr KRVSTATUS MSG_NOLVA_NOT_DIFFERENT = 69010;      // "The note does not differ from the previous version."
constexpr KRVSTATUS MSG_NOLVA_UNAVAILABLE = 77582;        // "<Unavailable>"
constexpr KRVSTATUS MSG_NOLVA_RESTORE_FONTS_ASK = 77659;  // "Restore font properties back to defaults?"
