// Walking up the parent texts of analysis documents, each universal id visited once.
#include "model/RootAnalysisDocument.h"

#include <cstring>
#include <set>
#include <string>

#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "rivov/note.h"

namespace {

// Copies the leading bytes of the originator id, which begins with the universal id.
UNID OwnUnid(NOTEHANDLE document) {
  ORIGINATORID oid{};
  NoteHeaderGet(document, NOTE_FIELD_OID, &oid);
  UNID unid;
  std::memcpy(&unid, &oid, sizeof unid);
  return unid;
}

// The raw bytes with an explicit length, so a zero byte inside the id does not cut the key short.
std::string Key(const UNID& unid) { return std::string(reinterpret_cast<const char*>(&unid), sizeof unid); }

}  // namespace

KRVSTATUS FindRootAnalysisUnid(DBHANDLE analysisDb, NOTEHANDLE document, UNID* out) {
  // The start's own id goes in first, so a chain that leads back to the start is also caught as a
  // loop.
  std::set<std::string> visited{Key(OwnUnid(document))};
  NOTEHANDLE current = document;
  KRVSTATUS status = 0;
  while (true) {
    CKRVString parentText;
    ReadTextItem(current, QORD_ITEM_UNID_PARENT, parentText);
    if (parentText.IsEmpty()) {
      *out = OwnUnid(current);
      break;
    }
    UNID parent{};
    ParseUnidText(parentText.GetText(), &parent);
    // The database's document names itself: the top.
    if (Key(parent) == Key(OwnUnid(current))) {
      *out = parent;
      break;
    }
    // Parents A, B, C, then B again stop here, because B is already in the set. The self-parent
    // test has to come before this one, since a document naming itself would otherwise count as a
    // loop.
    if (!visited.insert(Key(parent)).second) {
      status = ROOT_ANALYSIS_LOOP;
      break;
    }
    NOTEID nextId = 0;
    NOTEHANDLE next = NULLHANDLE;
    if ((status = NoteIdByUnid(analysisDb, &parent, 0, &nextId, &next))) break;
    // Only ancestors opened by this walk are closed; the caller's `document` stays open
    // throughout.
    if (current != document) NoteClose(current);
    current = next;
  }
  if (current != document) NoteClose(current);
  return status;
}

KRVSTATUS OpenRootAnalysisDocument(DBHANDLE analysisDb, NOTEHANDLE document, NOTEHANDLE* out) {
  UNID root{};
  if (KRVSTATUS status = FindRootAnalysisUnid(analysisDb, document, &root)) return status;
  NOTEID rootId = 0;
  // The top is opened by its id even when it is `document` itself.
  return NoteIdByUnid(analysisDb, &root, 0, &rootId, out);
}
