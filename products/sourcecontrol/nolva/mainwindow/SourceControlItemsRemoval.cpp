// The removal of every user's source-control state from a database's design.
#include "nolva/mainwindow/SourceControlItemsRemoval.h"

#include <cstring>
#include <vector>

#include "design/indexviews/IndexViews.h"
#include "design/walks/DesignWalk.h"
#include "engine/config/NolvaDbConfig.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/OwnerItems.h"
#include "rivov/search.h"

namespace {

// Collects the note id that leads every entry of the design walk.
KRVSTATUS CollectNoteId(DBHANDLE, uint32_t fieldFlags, const void* entry, void* userData) {
  if (!(fieldFlags & ENTRY_NOTEID)) return NOERROR;
  NOTEID id = 0;
  std::memcpy(&id, entry, sizeof id);
  static_cast<std::vector<NOTEID>*>(userData)->push_back(id);
  return NOERROR;
}

bool MayGrab(SourceControlEngine& engine, DBHANDLE db) {
  NolvaDbConfigPtr config;
  if (engine.Cache().GetConfig(db, config) != NOERROR || !config) return false;
  return config->IsAuthorized(NOLVA_ACTION_GRAB, engine.GetUserName());
}

}  // namespace

KRVSTATUS RemoveSourceControlState(SourceControlEngine& engine, DBHANDLE db) {
  if (!MayGrab(engine, db)) return RefuseUnauthorized();
  std::vector<NOTEID> elements;
  const KRVSTATUS walk = SearchDesignRivov(db, CollectNoteId, &elements, WALK_DESIGN_NO_PRIVATE);
  const CKRVString user = engine.GetUserName();
  for (NOTEID id : elements) RemoveStateItemsCallback(db, id, user);
  DBHANDLE context = db;
  const KRVSTATUS search = DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DESIGN, nullptr,
                                    DeleteIndexViewCallback, &context, nullptr);
  // A walk cut short left state behind: the user hears of it.
  return search ? search : walk;
}
