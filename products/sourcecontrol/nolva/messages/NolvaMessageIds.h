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
