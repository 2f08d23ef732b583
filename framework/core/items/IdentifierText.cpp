#include "core/items/IdentifierText.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "rivov/db.h"
#include "rivov/note.h"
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

UNID NoteUnid(NOTEHANDLE note) {
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  return UNID{oid.File, oid.Note};
}

int ParseUnidText(const char* text, UNID* unid) {
  unsigned int words[4] = {};
  int consumed = 0;
  int read = text ? std::sscanf(text, "%8X%8X%8X%8X%n", &words[0], &words[1], &words[2], &words[3], &consumed) : 0;
  if (read < 0) read = 0;
  unid->File.Innards[1] = words[0];
  unid->File.Innards[0] = words[1];
  unid->Note.Innards[1] = words[2];
  unid->Note.Innards[0] = words[3];
  if (read < 4) return read;
  const char* rest = text + consumed;
  while (std::isspace(static_cast<unsigned char>(*rest))) ++rest;
  return *rest ? 5 : 4;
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
