// Message ids of the analysis's start window, its dialogs and its interactive flow; the
// texts are in messages/QordMessages.cpp.
#pragma once
#include "core/messages/MessageTable.h"

// Refusals of the flow and of the audit page's choices.
constexpr KRVSTATUS MSG_QORD_SELECT_DATABASE_FIRST = 77569;  // "Korvane Orimex: Please select a database first."
constexpr KRVSTATUS MSG_QORD_RULES_NOT_OPENED = 74488;       // "Could not open specified filters database."
constexpr KRVSTATUS MSG_QORD_NO_FILTERS = 77576;             // "This database either contains no filters ..."
constexpr KRVSTATUS MSG_QORD_OUTPUT_NOT_VALID = 77577;       // "The output database specified is not valid."
constexpr KRVSTATUS MSG_QORD_ENTER_TITLE = 77578;            // "Please enter a database title."
constexpr KRVSTATUS MSG_QORD_RULES_IS_DIRECTORY = 77580;     // "The filter database is directory."
constexpr KRVSTATUS MSG_QORD_SPECIFY_RULES = 77581;          // "Please specify the filter database."

// Captions of the choosers, the default title of a new analysis and the audit page's tab.
constexpr KRVSTATUS MSG_QORD_SELECT_ANALYSIS_DB = 77570;  // "Select Analysis Database"
constexpr KRVSTATUS MSG_QORD_SELECT_TEMPLATE = 77571;     // "Select Template"
constexpr KRVSTATUS MSG_QORD_ANALYSIS_OF = 77572;         // "Analysis of %s"
constexpr KRVSTATUS MSG_QORD_SELECT_RULES_DB = 77573;     // "Select filter database"
constexpr KRVSTATUS MSG_QORD_SELECT_OUTPUT_DB = 77574;    // "Select audit output database"
constexpr KRVSTATUS MSG_QORD_AUDIT_TAB = 77575;           // "Audit"
