// Putting a database under source control: the configuration document is created, or
// updated, from what the user chose in the configuration dialog. The dialog itself is a
// seam: the caller passes the function that fills in the user's answers.
#pragma once
#include <functional>
#include <vector>

#include "core/messages/MessageTable.h"
#include "engine/config/DbConfigCache.h"
#include "engine/config/NOLVAConfigInfo.h"

// What the configuration dialog is offered and gives back.
struct ConfigDialogFields {
  CKRVString project;       // in: the current one, if any; out: chosen
  CKRVString databaseText;  // in: the database's title; out: chosen
  CKRVString logServer, logPath;
  std::vector<CKRVString> projects;  // the projects the cache knows, to choose from
};
// Fills the fields and answers true for OK, false for Cancel.
using ConfigDialogProc = std::function<bool(ConfigDialogFields& fields)>;

// Creates or updates the database's configuration document: 0, the configuration
// database's open status, 68911 | 0x8000 when the user cancelled, a note open or create
// status | 0x8000 (reported), or the save's (or the refresh's) status.
KRVSTATUS ConfigureDatabase(DbConfigCache& cache, DBHANDLE db, const ConfigDialogProc& askUser);

// Writes the nine version numbering items (names with line feeds kept as line breaks).
KRVSTATUS WriteVersionNumbering(NOTEHANDLE note, const CNOLVAConfigInfo& config);
