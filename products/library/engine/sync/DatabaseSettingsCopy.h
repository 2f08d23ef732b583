// The database-level settings a synchronisation copies from a template into a database that
// inherits from it, as the user ticks them: options (with the extended options and the
// icon's flags), the access control list or only its roles, and replication settings.
// Each failing step is reported (level 3) and skipped; the next goes on.
#pragma once
#include "rivov/types.h"

// The settings the sync dialog offers; ACL wins over roles only.
struct HolbSyncSettings {
  bool databaseOptions = false;
  bool acl = false;
  bool rolesOnly = false;
  bool replicationSettings = false;
};

// The platform's extended-options calls, looked up by name (null when the platform lacks
// them).
struct HolbExtendedOptionCalls {
  STATUS (*get)(DBHANDLE, uint32_t[4]) = nullptr;
  STATUS (*set)(DBHANDLE, const uint32_t[4], const uint32_t[4]) = nullptr;
  static HolbExtendedOptionCalls Lookup();
};

void CopyDatabaseSettings(DBHANDLE from, DBHANDLE to, const HolbSyncSettings& settings,
                          const HolbExtendedOptionCalls& extended);
