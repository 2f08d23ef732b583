// The ids of the search-and-replace library's messages that its code names (the texts are
// in DaxrMessages.cpp).
#pragma once
#include "core/messages/MessageTable.h"

// Refusals of the texts and pattern of a run.
constexpr KRVSTATUS MSG_DAXR_BAD_EXPRESSION = 69120;     // "The regular expression syntax is incorrect."
constexpr KRVSTATUS MSG_DAXR_FIND_TOO_LONG = 69129;      // "Error: The find string is must be less than ..."
constexpr KRVSTATUS MSG_DAXR_REPLACE_TOO_LONG = 69211;   // "Error: The replace string is must be less than ..."

// The interactive entries' refusal of an empty database path.
constexpr KRVSTATUS MSG_DAXR_SELECT_DATABASE_FIRST = 69137;  // "Pendax: Please select a database first."

// Refusals of the scripted exports' arguments.
constexpr KRVSTATUS MSG_DAXR_NO_PATTERN_REPLACE = 69123;   // "You cannot use 'PNDX_MATCH_WILDCARD' or ..."
constexpr KRVSTATUS MSG_DAXR_BAD_SELECTION = 69126;        // "Error: The selection formula was invalid."
constexpr KRVSTATUS MSG_DAXR_BAD_SOURCE_DATABASE = 69128;  // "Error: The source database name is invalid."
constexpr KRVSTATUS MSG_DAXR_BAD_SEARCH_FLAGS = 69130;     // "Error: One or more SEARCH flags are invalid."

// Answers of a decision function that skip the rest of a note.
constexpr KRVSTATUS MSG_DAXR_SKIPPED_SAVED = 69124;      // "The remainder of this note was skipped and changes ..."
constexpr KRVSTATUS MSG_DAXR_SKIPPED_NOT_SAVED = 69125;  // "... and NO changes were saved."

// Log lines of a searched chunk.
constexpr KRVSTATUS MSG_DAXR_FOUND_EDITED = 69144;       // "Found %d.  Manually edited."
constexpr KRVSTATUS MSG_DAXR_FOUND_REPLACED = 69145;     // "Found %d.  Replaced %d."
constexpr KRVSTATUS MSG_DAXR_REST_SKIPPED = 69172;       // "Rest of note was skipped."
constexpr KRVSTATUS MSG_DAXR_REST_ABANDONED = 69173;     // "Rest of note was skipped. *Changes abandoned*"
constexpr KRVSTATUS MSG_DAXR_ITEM_TOO_LARGE = 69215;     // "The item '%s' would pass its size limit of 64 KB ..."

// The report documents and the report database.
constexpr KRVSTATUS MSG_DAXR_REPORT_DESCRIPTION = 69169;   // "Pendax report generated on: %s for database: %s"
constexpr KRVSTATUS MSG_DAXR_CREATE_REPORT_DB = 69194;     // "The file specified does not exist. Do you want to create it?"
constexpr KRVSTATUS MSG_DAXR_NO_DATABASE_TITLE = 69201;    // "Please enter a database title."
constexpr KRVSTATUS MSG_DAXR_REPORT_DB_TITLE = 69202;      // "Pendax Report"
constexpr KRVSTATUS MSG_DAXR_SUMMARY = 69210;              // "Summary"
constexpr KRVSTATUS MSG_DAXR_NOT_REPORT_DATABASE = 69214;  // "The database specified is not a Pendax report database."
// The framework's texts for a report database that cannot be made or is a directory.
constexpr KRVSTATUS MSG_REPORT_TEMPLATE_MISSING = 68035;   // "The reports template could not be found"
constexpr KRVSTATUS MSG_REPORT_DB_IS_DIRECTORY = 68038;    // "Error: The file specified was a directory and not ..."

// The note and header passes: names, questions, compilation and saving.
constexpr KRVSTATUS MSG_DAXR_NOT_SAVED = 69133;           // "Changes to note were not saved."
constexpr KRVSTATUS MSG_DAXR_RESTARTING = 69134;          // "Changes to note abandoned. Restarting at begining of note."
constexpr KRVSTATUS MSG_DAXR_SYNTAX_ERROR_IN = 69135;     // "A syntax error was found in %s."
constexpr KRVSTATUS MSG_DAXR_COMPILE_ERROR_IN = 69136;    // "There was an error compiling '%s'."
constexpr KRVSTATUS MSG_DAXR_SAVE_CHANGES = 69150;        // "Save changes to %s?\n..."
constexpr KRVSTATUS MSG_DAXR_SEARCHING_HEADER = 69156;    // "Searching database header"
constexpr KRVSTATUS MSG_DAXR_DATABASE_HEADER = 69157;     // "Database header"
constexpr KRVSTATUS MSG_DAXR_DOCUMENT = 69158;            // "Document"
constexpr KRVSTATUS MSG_DAXR_NOT_UPDATED = 69159;         // "The note has not been updated because of the following error."
constexpr KRVSTATUS MSG_DAXR_NOT_AUTHORIZED = 69160;      // "Error: You are not authorized to perform that operation."
constexpr KRVSTATUS MSG_DAXR_FOUND_ON_NOTE = 69163;       // "Total Found on note: %d"
constexpr KRVSTATUS MSG_DAXR_REPLACED_ON_NOTE = 69164;    // "Total Replaced on note: %d"
constexpr KRVSTATUS MSG_DAXR_SAVE_WITH_ERRORS = 69191;    // "A Syntax Error(s) was found in %s.\nSave changes anyway?..."
constexpr KRVSTATUS MSG_DAXR_RUN_HAD_ERRORS = 69192;      // "Error(s) occurred during run, please see the log for detail"
constexpr KRVSTATUS MSG_DAXR_COMPILED = 69193;            // "%s was compiled"
constexpr KRVSTATUS MSG_DAXR_UNRECOGNIZED = 69197;        // "Pendax cannot compile this note because it contains ..."
constexpr KRVSTATUS MSG_DAXR_DUPLICATE_FIELDS = 69198;    // "After performing the replace, two fields had the same name."
constexpr KRVSTATUS MSG_DAXR_DUPLICATE_QUESTION = 69199;  // "Two fields exist with same name.\nYes: ..."
constexpr KRVSTATUS MSG_DAXR_SCRIPT_HIDDEN = 69200;       // "Pendax cannot compile this note because RivovScript ... hidden."
constexpr KRVSTATUS MSG_DAXR_ACL = 69206;                 // "Access Control List"
constexpr KRVSTATUS MSG_DAXR_SEARCHING_ACL = 69207;       // "Searching Access Control List"
constexpr KRVSTATUS MSG_DAXR_NOT_COMPILED = 69213;        // "%s was not compiled"
// The framework's texts the passes log (registered with the framework's tables).
constexpr KRVSTATUS MSG_DAXR_ERROR_STATUS = 67932;        // "Error (%d) %s."
constexpr KRVSTATUS MSG_DAXR_DESIGN_HIDDEN = 68372;       // "The database design is hidden"

// The replace window: its questions, the replacement label and the error of a part that
// cannot be written.
constexpr KRVSTATUS MSG_DAXR_WRITE_ERROR_QUESTION = 69149;  // "Error: '%s'.\nChoose OK to return to the editor ..."
constexpr KRVSTATUS MSG_DAXR_REPLACE_ALL_QUESTION = 69161;  // "This will replace every occurrence ... continue?"
constexpr KRVSTATUS MSG_DAXR_CANCEL_QUESTION = 69162;       // "The changes you have made ... Do you want to cancel?\n"
constexpr KRVSTATUS MSG_DAXR_SKIP_NOTE_QUESTION = 69170;    // "Save changes to current note?\n..."
constexpr KRVSTATUS MSG_DAXR_REPLACE_WITH = 69171;          // "Replace with: %s"
constexpr KRVSTATUS MSG_DAXR_REPLACE_WITH_EMPTY = 69190;    // "Replace with: <empty>"
constexpr KRVSTATUS MSG_DAXR_REPLACE_WITH_JAVA = 69203;     // "Replace with: **No replace available when searching Java**"

// The search window, its "Output" page and the progress window.
constexpr KRVSTATUS MSG_DAXR_DELETE_FIND_QUESTION = 69148;  // "Pendax: Are you sure you want to delete the 'find' text?"
constexpr KRVSTATUS MSG_DAXR_LOG_COPIED = 69154;            // "The log has been copied to the clipboard."
constexpr KRVSTATUS MSG_DAXR_LOG_NOT_COPIED = 69155;        // "Unable to copy the log to the clipboard."
constexpr KRVSTATUS MSG_DAXR_CURRENT_DATABASE = 69168;      // "%s on %s:%s (%s)"
constexpr KRVSTATUS MSG_DAXR_SELECT_REPORT_DB = 69189;      // "Select Log Database"
constexpr KRVSTATUS MSG_DAXR_INVALID_REPORT_DB = 69195;     // "The log file was invalid.\nPress CANCEL to correct it. ..."
