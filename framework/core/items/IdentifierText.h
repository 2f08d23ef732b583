// The platform's identifiers and times printed as text: universal note ids, database and
// replica ids in upper-case hexadecimal, times in the platform's text form.
#pragma once
#include <string_view>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Longest time text FormatTimeDateText gives, in bytes.
constexpr uint16_t TIME_TEXT_MAX_BYTES = 80;

// The platform's text of an 8-byte time; the status of the conversion.
KRVSTATUS FormatTimeDateText(const TIMEDATE& time, CKRVString& text);

// 32 hexadecimal digits: of each 8-byte half the second 32-bit word first.
void FormatUnid(CKRVString& text, const UNID& unid);
// The inverse of FormatUnid: four words of at most 8 hexadecimal digits (blanks may stand
// before each) and an optional rest. Answers the fields read, the rest counting as a fifth;
// words not read are stored as 0.
int ParseUnidText(const char* text, UNID* unid);
// Exactly the 32 digits FormatUnid gives (either case) and nothing else: true and the id.
bool ParseUnidDigits(std::string_view text, UNID* unid);
// The universal id of an open note (the first 16 bytes of its originator id).
UNID NoteUnid(NOTEHANDLE note);

// 16 hexadecimal digits of the database's own id, or of its replica id, second word first.
KRVSTATUS FormatDbId(DBHANDLE db, CKRVString& text);
KRVSTATUS FormatReplicaId(DBHANDLE db, CKRVString& text);
// Callers elsewhere name the replica id the database's instance id.
inline KRVSTATUS FormatDbInstanceId(DBHANDLE db, CKRVString& text) { return FormatReplicaId(db, text); }
