/*
 * Converts the platform's binary ids to fixed-width hexadecimal text and back, and times to the
 * platform's own text. One pair of digit helpers handles 8 bytes in each direction with the same
 * word order, so strict parsing exactly reverses formatting; a note id is two such halves, a
 * database or replica id is one. The functions that return a KRVSTATUS assign their output text
 * only on success.
 */
#include "core/items/IdentifierText.h"

#include <cctype>
#include <cstdio>

#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/time.h"

namespace {

// Hex digits of an 8-byte id: its two little-endian words, second word first, each as 8
// upper-case digits. Written by hand: the scan of an analysis run formats one id per element.
constexpr size_t kIdDigits = 16;
// Writes exactly 16 characters and no terminator, so callers must pass the length on. Innards[1] =
// 0x0025ABCD with Innards[0] = 1 gives "0025ABCD00000001".
void PutIdDigits(const TIMEDATE& id, char* out) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const uint32_t words[] = {id.Innards[1], id.Innards[0]};
  for (uint32_t word : words)
    for (int shift = 28; shift >= 0; shift -= 4) *out++ = kHexDigits[(word >> shift) & 0xF];
}

// The 8-byte id of 16 digits in PutIdDigits' order; false at a character not a digit.
bool GetIdDigits(const char* text, TIMEDATE* id) {
  uint32_t words[2] = {};
  for (size_t i = 0; i < kIdDigits; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return false;
    // The first eight digits fill words[0] and the next eight words[1]; each digit shifts the
    // earlier ones up by four bits, so "1A" goes from 1 to 0x1A.
    words[i / 8] = words[i / 8] << 4 | static_cast<uint32_t>(digit);
  }
  // Stored only after all 16 digits have passed, so a bad digit leaves `id` untouched.
  id->Innards[1] = words[0];
  id->Innards[0] = words[1];
  return true;
}

void FormatIdWords(CKRVString& text, const TIMEDATE& id) {
  char buffer[kIdDigits];
  PutIdDigits(id, buffer);
  text.Assign(buffer, kIdDigits);
}

}  // namespace

KRVSTATUS FormatTimeDateText(const TIMEDATE& time, CKRVString& text) {
  char buffer[TIME_TEXT_MAX_BYTES + 1] = {};
  uint16_t length = 0;
  KRVSTATUS status = TimeToText(nullptr, nullptr, &time, buffer, TIME_TEXT_MAX_BYTES, &length);
  // The reported length is capped at the size that was offered to TimeToText, which keeps the copy
  // inside the buffer.
  if (status == NOERROR) text.Assign(buffer, length < TIME_TEXT_MAX_BYTES ? length : TIME_TEXT_MAX_BYTES);
  return status;
}

void FormatUnid(CKRVString& text, const UNID& unid) {
  char buffer[2 * kIdDigits];
  PutIdDigits(unid.File, buffer);
  PutIdDigits(unid.Note, buffer + kIdDigits);
  text.Assign(buffer, sizeof buffer);
}

UNID NoteUnid(NOTEHANDLE note) {
  // Zeroed first because the read's status is not passed on; a failed read that writes nothing
  // yields an id of zeros.
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  return UNID{oid.File, oid.Note};
}

int ParseUnidText(const char* text, UNID* unid) {
  unsigned int words[4] = {};
  int consumed = 0;
  // %n does not count towards the result, and `consumed` is set only once all four words have been
  // read. Empty text makes sscanf return a negative value, which becomes 0 fields.
  int read = text ? std::sscanf(text, "%8X%8X%8X%8X%n", &words[0], &words[1], &words[2], &words[3], &consumed) : 0;
  if (read < 0) read = 0;
  unid->File.Innards[1] = words[0];
  unid->File.Innards[0] = words[1];
  unid->Note.Innards[1] = words[2];
  unid->Note.Innards[0] = words[3];
  if (read < 4) return read;
  // Trailing blanks do not count as a rest: 32 digits followed by spaces answer 4, followed by "
  // x" they answer 5.
  const char* rest = text + consumed;
  while (std::isspace(static_cast<unsigned char>(*rest))) ++rest;
  return *rest ? 5 : 4;
}

bool ParseUnidDigits(std::string_view text, UNID* unid) {
  // The length is checked before any digit is read. The halves are stored one after the other, so
  // when the second is bad `unid->File` has already changed; use the id only on true.
  return text.size() == 2 * kIdDigits && GetIdDigits(text.data(), &unid->File) &&
         GetIdDigits(text.data() + kIdDigits, &unid->Note);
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
