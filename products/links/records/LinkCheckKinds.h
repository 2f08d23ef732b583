// The numbers the link checker's records carry between its stages: what kind of link was
// found, what a result says, how its status and details are to be read, and the options of
// a check run.
#pragma once
#include <cstdint>

// Link kinds; values are stored in the report's link documents.
enum LinkKind : int32_t {
  LINK_KIND_NONE = 0,
  LINK_KIND_INDEXED = 1,    // an index into "$Links" (or "$FormLinks")
  LINK_KIND_DOCLINK = 2,    // carries its own note link
  LINK_KIND_URL = 3,        // URL texts
  LINK_KIND_RIVOV_URL = 4,  // parsed Rivov URL targets
  LINK_KIND_NAMED_ELEMENT = 5,
  LINK_KIND_EMPTY = 6,  // a link without a target
  LINK_KIND_SCRIPT_URL = 7,
};

// Result codes; the report writer turns each into its type word and messages.
enum LinkResultCode : int32_t {
  LINK_RESULT_NO_ERROR = 0,
  LINK_RESULT_DATABASE_NOT_FOUND = 1,
  LINK_RESULT_VIEW_NOT_FOUND = 2,
  LINK_RESULT_NOTE_NOT_FOUND = 3,
  LINK_RESULT_PARENT_NOT_FOUND = 4,
  LINK_RESULT_URL_INVALID = 5,
  LINK_RESULT_UNSUPPORTED = 6,
  LINK_RESULT_KEYWORD_VALUES = 7,
  LINK_RESULT_WARNING = 8,
  LINK_RESULT_FIELDS_INCONSISTENT = 9,
  LINK_RESULT_NO_TARGET = 10,
  LINK_RESULT_MISSING_DEPENDENCY = 11,
  LINK_RESULT_NOT_EVALUATED = 12,
  LINK_RESULT_CONFLICT = 13,
  LINK_RESULT_ORPHANED_AGENT_DATA = 14,
  LINK_RESULT_OTHER = 15,
};

// How a result's status (and status text) is to be read.
enum StatusKind : int32_t {
  STATUS_KIND_TEXT = 0,
  STATUS_KIND_MESSAGE = 1,
  STATUS_KIND_LOOKUP = 2,
  STATUS_KIND_EVALUATION = 3,
  STATUS_KIND_SYSTEM_ERROR = 4,
};

// Which detail of a result the report writes.
enum DetailKind : int32_t {
  DETAIL_KIND_OTHER = 0,
  DETAIL_KIND_LOAD = 1,
  DETAIL_KIND_FIELD = 2,
  DETAIL_KIND_KEYWORD = 3,
  DETAIL_KIND_LINK = 4,
  DETAIL_KIND_CONFLICT = 5,
};

// Options of a check run (one word shared by every stage). NoKeywordFields is chosen as
// the combined value: it sets NoWarning and NoConflicts as well.
enum CheckOptions : uint32_t {
  CHECK_LOCAL_REPLICAS = 0x1,
  CHECK_NO_EXTERNAL = 0x2,
  CHECK_NO_URLS = 0x8,
  CHECK_REPORT_ALL = 0x10,
  CHECK_NO_WARNING = 0x20,
  CHECK_NO_FIELDS = 0x40,
  CHECK_NO_EMPTY_FIELDS = 0x80,
  CHECK_NO_CONFLICTS = 0x100,
  CHECK_NO_KEYWORD_FIELDS = 0x120,
};

// Note-link values: replica id, view and note universal ids.
enum : uint32_t { NOTE_LINK_SIZE = 40, NOTE_LINK_REPLICA_SIZE = 8, NOTE_LINK_NOTE_AT = 24 };
