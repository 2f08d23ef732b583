// The ids of the search-and-replace library's messages that its code names (the texts are
// in DaxrMessages.cpp).
#pragma once
#include "core/messages/MessageTable.h"

// Refusals of the texts and pattern of a run.
constexpr KRVSTATUS MSG_DAXR_BAD_EXPRESSION = 69120;     // "The regular expression syntax is incorrect."
constexpr KRVSTATUS MSG_DAXR_FIND_TOO_LONG = 69129;      // "Error: The find string is must be less than ..."
constexpr KRVSTATUS MSG_DAXR_REPLACE_TOO_LONG = 69211;   // "Error: The replace string is must be less than ..."

// Answers of a decision function that skip the rest of a note.
constexpr KRVSTATUS MSG_DAXR_SKIPPED_SAVED = 69124;      // "The remainder of this note was skipped and changes ..."
constexpr KRVSTATUS MSG_DAXR_SKIPPED_NOT_SAVED = 69125;  // "... and NO changes were saved."

// Log lines of a searched chunk.
constexpr KRVSTATUS MSG_DAXR_FOUND_EDITED = 69144;       // "Found %d.  Manually edited."
constexpr KRVSTATUS MSG_DAXR_FOUND_REPLACED = 69145;     // "Found %d.  Replaced %d."
constexpr KRVSTATUS MSG_DAXR_REST_SKIPPED = 69172;       // "Rest of note was skipped."
constexpr KRVSTATUS MSG_DAXR_REST_ABANDONED = 69173;     // "Rest of note was skipped. *Changes abandoned*"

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
