// Finding log entries through the log's lookup views: an element's latest entry and its
// history, a database's labels, and what changed in a database between two times.
#pragma once
#include <map>
#include <vector>

#include "core/string/KRVString.h"
#include "engine/config/DbConfigCache.h"
#include "engine/log/LogItems.h"

struct LogLatestEntry {
  NOTEID noteId = 0;
  uint32_t revision = 0;  // 0 when the view has none
  bool deleted = false;
};

struct LogLabelEntry {
  CKRVString label;
  CKRVString comment;
  TIMEDATE time{};
  NOTEID noteId = 0;
};

struct LogChange {
  TIMEDATE time{};
  NOTEID noteId = 0;
};
struct NoCaseLess {
  bool operator()(const CKRVString& a, const CKRVString& b) const;
};
// Per element (UNID text): its entries in time order, the one before the range first.
using LogChangeList = std::map<CKRVString, std::vector<LogChange>, NoCaseLess>;

// Labels cut their comment to this many characters and "..." when it is longer than the limit.
constexpr int32_t LABEL_COMMENT_KEPT_CHARS = 77;
constexpr int32_t LABEL_COMMENT_LIMIT_CHARS = 80;
constexpr uint16_t LABEL_TEXT_BYTES = 255;
constexpr uint16_t LABEL_COMMENT_BYTES = 1024;

// The element's universal id as 32 hexadecimal digits.
CKRVString LogUnidText(NOTEHANDLE element);
// The element's version as a history entry records it: its originator id's sequence and
// time, and its check-out time.
CKRVString LogElementVersion(NOTEHANDLE element);
// Whether the element's latest entry is a history entry of the element as it is now.
bool IsVersionLogged(const LogDbContext& context, NOTEHANDLE element);
// The view of the pair the log has, and the database key its entries are filed under;
// 68987 when it has neither.
KRVSTATUS FindLogView(const LogDbContext& context, const LogLookupView& view, NOTEID* viewId,
                      CKRVString* databaseKey);

// 1028 when the element has no entry.
KRVSTATUS FindLatestLogEntry(const LogDbContext& context, NOTEHANDLE element, LogLatestEntry* latest);
// A new note-id table (the caller destroys it) with the element's entries.
KRVSTATUS CollectHistoryIds(const LogDbContext& context, DHANDLE* table, NOTEHANDLE element, bool withLabels);
// A new note-id table (the caller destroys it) with the database's deletion entries.
KRVSTATUS CollectDeletedIds(const LogDbContext& context, DHANDLE* table);
KRVSTATUS ListLabels(const LogDbContext& context, std::vector<LogLabelEntry>& labels);
KRVSTATUS BuildChangeList(const LogDbContext& context, const TIMEDATE& begin, const TIMEDATE& end,
                          LogChangeList& changes);
