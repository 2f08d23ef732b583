// Texts of the item and note node data that the framework's message tables do not hold:
// the value names of the agent-information, calendar and attachment fields, and the
// merge status of this library. Registered by this library under ids of its own (72600
// on); nothing stored depends on them.
#pragma once
#include "core/messages/MessageTable.h"

// Agent information: trigger, search and interval types, flags.
enum : KRVSTATUS {
  MSG_AGENT_UNKNOWN = 72600,        // "Unknown or unavailable", the 0 of every type
  MSG_AGENT_TRIGGER_FIRST = 72601,  // eight texts, triggers 1 to 8
  MSG_AGENT_SEARCH_FIRST = 72610,   // eight texts, searches 1 to 8
  MSG_AGENT_INTERVAL_FIRST = 72620, // four texts, intervals 1 to 4
  MSG_AGENT_FLAG_FIRST = 72625,     // five texts, flag bits 0x01 to 0x10
};

// Calendar format: formats, flags and minor versions.
enum : KRVSTATUS {
  MSG_CALENDAR_FORMAT_FIRST = 72630,  // seven texts, bits 0x01 to 0x40
  MSG_CALENDAR_FLAG_FIRST = 72640,    // sixteen texts, bits 0x0001 to 0x8000
  MSG_CALENDAR_MINOR_FIRST = 72660,   // five texts, minor versions 0 to 4
};

// Attachments: host types, compressions, attributes, flags.
enum : KRVSTATUS {
  MSG_HOST_TYPE_FIRST = 72670,         // eleven texts, host types 0x000 to 0xA00
  MSG_COMPRESSION_FIRST = 72681,       // four texts, compressions 0 to 3
  MSG_FILE_ATTRIBUTE_FIRST = 72685,    // two texts
  MSG_FILE_FLAG_FIRST = 72687,         // seven texts
};

// Labels the framework's tables hold, by the fields that show them.
enum : KRVSTATUS {
  MSG_ITEM = 69635, MSG_ITEM_NAME = 70175, MSG_ITEM_DATA_TYPE = 70176, MSG_ITEM_VALUE = 70177,
  MSG_FIELD_FLAGS = 71617, MSG_RESERVED = 71588, MSG_UNRECOGNIZED_VALUE = 71933,
};

// Texts of this library's item messages, registered for every language.
extern const MessageTableEntry g_ItemMessages[];
