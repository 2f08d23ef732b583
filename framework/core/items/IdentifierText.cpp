#include "core/items/IdentifierText.h"

#include <cinttypes>
#include <cstdio>

#include "rivov/db.h"
#include "rivov/time.h"

namespace {

// An 8-byte id as two little-endian words, printed second word first.
void FormatIdWords(CKRVString& text, const TIMEDATE& id) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%.8" PRIX32 "%.8" PRIX32, id.Innards[1], id.Innards[0]);
  text.AssignCString(buffer);
}

}  // namespace

KRVSTATUS FormatTimeDateText(const TIMEDATE& time, CKRVString& text) {
  char buffer[TIME_TEXT_MAX_BYTES + 1] = {};
  uint16_t length = 0;
  KRVSTATUS status = TimeToText(nullptr, nullptr, &time, buffer, TIME_TEXT_MAX_BYTES, &length);
  if (status == NOERROR) text.Assign(buffer, length < TIME_TEXT_MAX_BYTES ? length : TIME_TEXT_MAX_BYTES);
  return status;
}

void FormatUnid(CKRVString& text, const UNID& unid) {
  CKRVString file, note;
  FormatIdWords(file, unid.File);
  FormatIdWords(note, unid.Note);
  text.AssignConcat(file, note);
}

KRVSTATUS FormatDbId(DBHANDLE db, CKRVString& text) {
  DBID id{};
  KRVSTATUS status = DbIdGet(db, &id);
  if (status == NOERROR) FormatIdWords(text, id);
  return status;
}

KRVSTATUS FormatReplicaId(DBHANDLE db, CKRVString& text) {
  DBREPLICAINFO info{};
  KRVSTATUS status = DbReplicationInfoGet(db, &info);
  if (status == NOERROR) FormatIdWords(text, info.ID);
  return status;
}
