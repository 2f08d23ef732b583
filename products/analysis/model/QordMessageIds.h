// Message ids of the design analysis that its code names; the texts are in
// messages/QordMessages.cpp (English and Japanese tables).
#pragma once
#include "core/messages/MessageTable.h"

// The analysis tree: grouping headings and its own failure.
constexpr KRVSTATUS MSG_QORD_UNKNOWN = 74259;            // "Unknown": a document code without a display name
constexpr KRVSTATUS MSG_QORD_DELETED_ITEMS = 74298;      // "Deleted Items"
constexpr KRVSTATUS MSG_QORD_DELETED_FROM = 74390;       // "Deleted From: " (trailing blank kept)
constexpr KRVSTATUS MSG_QORD_NODE_NOT_FOUND = 74448;     // "Internal error: Node not found"

// The first display name of the element-type codes (74513 "Action Bar" to 74567 "XPage Element").
constexpr KRVSTATUS MSG_QORD_FIRST_ELEMENT_TYPE = 74513;
