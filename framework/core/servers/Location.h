// The current location: its name from the settings and the databases its location
// document names (mail server and file, address book, directory server, headline and
// bookmark databases), which references to "the mail file" or "the address book" resolve to.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// Each text of the record holds at most 255 bytes and its NUL.
enum : uint32_t { LOCATION_FIELD_SIZE = 256 };

struct LocationRecord {
  uint32_t NoteId;  // of the location document in the address book
  int32_t LocationType;
  char BookmarkDb[LOCATION_FIELD_SIZE];
  char HeadlineDb[LOCATION_FIELD_SIZE];
  char DirectoryServer[LOCATION_FIELD_SIZE];
  char NamesPath[LOCATION_FIELD_SIZE];
  char MailServer[LOCATION_FIELD_SIZE];
  char MailFile[LOCATION_FIELD_SIZE];
};

// The location's name ("" when none is set); answers `out`.
CKRVString& GetCurrentLocationName(CKRVString* out);
// Fills the record from the settings and the location document; true when the document
// opened (the record is then complete).
bool ReadLocationDocument(LocationRecord* record);
