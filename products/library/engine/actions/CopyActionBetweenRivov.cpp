/*
 * Opens both notes, copies the action in memory and saves only the target; each failure returns
 * early, before the target is saved.
 */
#include "engine/actions/CopyActionBetweenRivov.h"

#include "core/design/DesignElementKind.h"
#include "engine/actions/ActionBarEdit.h"

KRVSTATUS CopyActionBetweenRivov(DBHANDLE sourceDb, NOTEID sourceId, DBHANDLE targetDb, NOTEID targetId, size_t number,
                                 int32_t after, size_t* newNumber) {
  // The target's order keeps the source's note handle until Save, so both edits live to the end of
  // the function.
  CActionBarEdit source, target;
  if (KRVSTATUS status = source.Open(sourceDb, sourceId)) return status;
  if (KRVSTATUS status = target.Open(targetDb, targetId)) return status;
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(target.GetNote(), &kind);
  size_t at = 0;
  if (KRVSTATUS status = target.InsertCopy(source, number, after, kind == DESIGN_KIND_SHARED_ACTIONS, &at))
    return status;
  if (KRVSTATUS status = target.Save()) return status;
  if (newNumber) *newNumber = at;
  return NOERROR;
}
