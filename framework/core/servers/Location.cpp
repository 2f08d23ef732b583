// The "Location" setting ("name,hex note id,...") and the location document it names in
// the address book of the "NAMES" setting.
#include "core/servers/Location.h"

#include <cstdlib>
#include <cstring>

#include "rivov/db.h"
#include "rivov/directory.h"
#include "rivov/environment.h"
#include "rivov/item.h"
#include "rivov/location.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// Settings read here and the sizes they are read into.
constexpr char LOCATION_SETTING[] = "LOCATION";
constexpr char NAMES_SETTING[] = "NAMES";
constexpr uint16_t LOCATION_TYPE_BUFFER = 254;

// The text up to the first comma (all of it without one).
void CutAtComma(char* text) {
  if (char* comma = strchr(text, ',')) *comma = '\0';
}

void ReadItem(NOTEHANDLE note, const char* item, char (&field)[LOCATION_FIELD_SIZE]) {
  ItemGetText(note, item, field, sizeof field);
}

void ReadDocumentItems(NOTEHANDLE note, LocationRecord* record) {
  ReadItem(note, LOCATION_ITEM_BOOKMARK_DB, record->BookmarkDb);
  ReadItem(note, LOCATION_ITEM_HEADLINE_DB, record->HeadlineDb);
  ReadItem(note, LOCATION_ITEM_DIRECTORY_SERVER, record->DirectoryServer);
  ReadItem(note, LOCATION_ITEM_MAIL_FILE, record->MailFile);
  ReadItem(note, LOCATION_ITEM_MAIL_SERVER, record->MailServer);
  char type[LOCATION_TYPE_BUFFER] = {};
  ItemGetText(note, LOCATION_ITEM_TYPE, type, sizeof type);
  record->LocationType = static_cast<int32_t>(strtol(type, nullptr, 10));
}

// The document id: the second comma-separated field of the setting, in hexadecimal.
uint32_t LocationNoteId(const char* setting) {
  const char* comma = strchr(setting, ',');
  return comma ? static_cast<uint32_t>(strtoul(comma + 1, nullptr, 16)) : 0;
}

}  // namespace

CKRVString& GetCurrentLocationName(CKRVString* out) {
  char setting[LOCATION_FIELD_SIZE] = {};
  EnvironmentGetText(LOCATION_SETTING, setting, sizeof setting);
  CutAtComma(setting);
  out->AssignCString(setting);
  return *out;
}

bool ReadLocationDocument(LocationRecord* record) {
  *record = LocationRecord{};
  char setting[LOCATION_FIELD_SIZE] = {};
  if (!EnvironmentGetText(LOCATION_SETTING, setting, sizeof setting)) return false;
  record->NoteId = LocationNoteId(setting);
  if (!EnvironmentGetText(NAMES_SETTING, record->NamesPath, sizeof record->NamesPath))
    strcpy(record->NamesPath, ADDRESS_BOOK_DEFAULT);
  CutAtComma(record->NamesPath);

  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(record->NamesPath, &db) != NOERROR) return false;
  NOTEHANDLE note = NULLHANDLE;
  const bool opened = NoteOpenById(db, record->NoteId, 0, &note) == NOERROR;
  if (opened) {
    ReadDocumentItems(note, record);
    NoteClose(note);
  }
  DbClose(db);
  return opened;
}
