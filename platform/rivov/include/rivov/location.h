// The user's current location: named by the "Location" variable of rivov.ini as
// "location name,hexadecimal note id of its document,...", the document living in the
// address book. Its items name the mail server and file, directory server and the
// headline and bookmark databases.
#pragma once
#include <stdint.h>

#include "status.h"
#include "types.h"

// Items of a location document the suite reads.
#define LOCATION_ITEM_NAME "Name"
#define LOCATION_ITEM_TYPE "LocationType"
#define LOCATION_ITEM_MAIL_SERVER "MailServer"
#define LOCATION_ITEM_MAIL_FILE "MailFile"
#define LOCATION_ITEM_DIRECTORY_SERVER "DirectoryServer"
#define LOCATION_ITEM_HEADLINE_DB "HeadlineDb"
#define LOCATION_ITEM_BOOKMARK_DB "BookmarkDb"

// Statuses of the location (the area's own range).
#define STATUS_LOCATION_NOT_SET 4315  // "Location" is unset or names no document

// The current location's name and document id. STATUS_LOCATION_NOT_SET when unset.
RIVOV_API STATUS LocationGet(char* name, uint16_t size, NOTEID* note_id);
// Makes `name` with document `note_id` the current location (writes "Location").
RIVOV_API STATUS LocationSet(const char* name, NOTEID note_id);
// The text of an item of the current location's document, cut to fit ("" when absent).
RIVOV_API STATUS LocationItemGet(const char* item, char* buffer, uint16_t size);
