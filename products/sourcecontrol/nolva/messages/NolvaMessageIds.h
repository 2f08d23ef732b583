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
