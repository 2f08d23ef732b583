// Where the configuration database responsible for a database is: on the database's own
// server when the settings force it, else the path the settings give for the current
// location, unless source control is disabled for that location.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The settings section and keys (korvane.ini); the path key is followed by the location.
constexpr char NOLVA_SETTINGS_SECTION[] = "NOLVA";
constexpr char NOLVA_KEY_FORCE_CONFIG_LOCATION[] = "ForceConfigLocation";
constexpr char NOLVA_KEY_CONFIG_DB[] = "NOLVAConfigDb";
constexpr char NOLVA_KEY_LOCATION_DISABLED[] = "NOLVALocationDisabled";
constexpr char NOLVA_KEY_UPGRADE_CONFIG_WARNED[] = "NOLVAUpgradeConfigWarned";

// The file a forced location names on the database's server.
constexpr char NOLVA_FORCED_CONFIG_FILE[] = "NOLVA/NOLVAConfig.nsf";

// Whether ForceConfigLocation is 1.
bool IsConfigLocationForced();

// The server part of the database's network path ("" for this machine).
CKRVString DatabaseServerName(DBHANDLE db);

// The server's own name, the rivov.ini variable its configurations name its databases by:
// "" on a client, and on a server that has none (no configuration then names them).
constexpr char SERVER_NAME_VARIABLE[] = "ServerName";
CKRVString ServerOwnName();
// The server of a database as configurations name it: the server part of its path, or
// on a server, for one of its own databases, the server's own name.
CKRVString ConfiguredServerName(DBHANDLE db);

// The configuration database's path for `db` ("" when none is known; no database with a
// forced location gives "" too).
CKRVString GetConfigDatabasePath(DBHANDLE db);

// The location's path setting (null or "": the current location): 0 with the path, the
// location disabled (68966), the location forced (69002) or no setting (68914).
KRVSTATUS GetConfigDbPathFromIni(const char* location, CKRVString& path);

// The list of disabled locations: whether a location (null or "": the current one) is in
// it, and adding or removing one. Entries are whole names between commas.
bool IsLocationDisabled(const char* location);
KRVSTATUS SetLocationEnabled(const char* location, bool enable);
