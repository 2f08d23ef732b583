// The fixed layout of the simple-action and query records (an agent's actions and search,
// an action hotspot's list) and of the field condition both families hold. The rewrites and
// the printers of these records read the same offsets.
#pragma once
#include <cstdint>

// Simple actions (platform structure types, the Java action's raw type 562). Byte-header
// actions keep their 32-bit flags at 2, the others at 4; the offsets after that are the 16-bit
// lengths of the texts that follow the fixed part, in stored order. Stored actions depend on
// these offsets.
enum : uint16_t {
  ACTION_BYTE_FLAGS = 2,
  ACTION_FLAGS = 4,
  MODIFY_FIELD_NAME_LENGTH = 8,
  MODIFY_FIELD_VALUE_LENGTH = 10,
  REPLY_BODY_LENGTH = 8,
  DB_COPY_SERVER_LENGTH = 8,
  DB_COPY_DATABASE_LENGTH = 10,
  FOLDER_NAME_LENGTH = 8,
  FOLDER_SPARE = 10,
  RUN_AGENT_NAME_LENGTH = 8,
  RUN_AGENT_SPARE = 10,
  ACTION_FORMULA_LENGTH = 8,
  ACTION_SCRIPT_LENGTH = 8,        // 32-bit
  BY_FORM_FIELD_COUNT = 8,         // field conditions after the fixed part, then the form name
  BY_FORM_NAME_LENGTH = 10,
  SEND_MAIL_LENGTHS = 8,           // To, CC, BCC, Subject, Body
  NEWSLETTER_GATHER_COUNT = 8,     // 32-bit
  NEWSLETTER_VIEW_NAME_LENGTH = 12,
  NEWSLETTER_SPARE = 14,
  NEWSLETTER_LENGTHS = 16,         // To, CC, BCC, Subject, Body after the view name
  ODS_ACTION_JAVA = 562,
  JAVA_CLASS_NAME_LENGTH = 4,
};
// Mail action flags that make the To, CC, BCC and Subject texts compiled formulas.
enum : uint32_t { MAIL_TO_FORMULA = 0x08, MAIL_CC_FORMULA = 0x10, MAIL_BCC_FORMULA = 0x20,
                  MAIL_SUBJECT_FORMULA = 0x40 };

// Query records (platform structure types): the byte-header query header keeps its flags at
// 2, every other record its 32-bit flags (or value) at 4. Stored queries depend on these
// offsets.
enum : uint16_t {
  QUERY_HEADER_FLAGS = 2,
  QUERY_FLAGS = 4,
  QUERY_TERM_LENGTHS = 8,          // text term: ten 32-bit lengths
  QUERY_TERM_COUNT = 10,
  QUERY_FIELD_TYPE = 8,            // by field: the value's data type, the operator, two dates,
  QUERY_FIELD_OPERATOR = 10,       //   two numbers, then the field name's and value's lengths
  QUERY_FIELD_DATE1 = 12,
  QUERY_FIELD_DATE2 = 20,
  QUERY_FIELD_NUMBER1 = 28,
  QUERY_FIELD_NUMBER2 = 36,
  QUERY_FIELD_NAME_LENGTH = 44,
  QUERY_FIELD_VALUE_LENGTH = 46,
  QUERY_FORMULA_LENGTH = 8,
  QUERY_FORM_ENTRY_COUNT = 8,      // by form: the field conditions, then the form name's length
  QUERY_FORM_NAME_LENGTH = 10,
  QUERY_FOLDER_NAME_LENGTH = 8,    // by folder: the folder name's length
  QUERY_TOPIC_LENGTH = 8,          // topic: the topic's, then the second text's length
  QUERY_TOPIC_SECOND_LENGTH = 10,
};
// Query flags: a text term's words are copied unchanged; a field condition searches by date
// (its texts copied unchanged) or the authors.
enum : uint32_t { QUERY_TERM_COPIED = 0x20, QUERY_FIELD_BY_DATE = 0x01, QUERY_FIELD_BY_AUTHOR = 0x02 };

// A field condition (structure type 339, no header): its whole length, its operator, its field
// name's and value's lengths, the value's data type; the name and the typed value follow.
enum : uint16_t {
  CONDITION_LENGTH = 0,
  CONDITION_OPERATOR = 2,
  CONDITION_NAME_LENGTH = 4,
  CONDITION_VALUE_LENGTH = 6,
  CONDITION_VALUE_TYPE = 8,
  CONDITION_SPARE = 10,
  CONDITION_FIXED_LENGTH = 12,
};
