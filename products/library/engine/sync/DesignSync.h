// The synchronisation run: the databases chosen in the Database pane brought up to date
// with the templates they inherit from, found by name below the chosen server's root, and
// the database-level settings the user ticked copied from each database's own template.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "engine/sync/DatabaseSettingsCopy.h"

class CHOLBDatabase;

// What the sync dialog returns.
struct HolbSyncChoices {
  CKRVString server;  // HOLB_LOCAL_SERVER for this machine's data directory
  HolbSyncSettings settings;
  bool replicationFormula = false;
};

// Whether any of the databases names a template it inherits from.
bool AnyInheritsFromTemplate(const std::vector<CHOLBDatabase*>& databases);

// One run over the databases in their order; `libraries` are the open libraries, whose
// collections serve the templates they are. Everything is logged through the host
// callback, failures at level 3. 0, or the status of building the server's root (the run
// then does nothing).
KRVSTATUS SynchronizeDesign(const std::vector<CHOLBDatabase*>& databases, const HolbSyncChoices& choices,
                            const std::vector<CHOLBDatabase*>& libraries);
