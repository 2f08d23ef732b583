// The link writer: the "CLNK00" document of a URL, named-element or Rivov link met in an
// element's body, with its type items, display name, HTML attributes and hide-when items.
#include <cstring>
#include <string>

#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "items/PartDisplayName.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "records/OdsRecordReaders.h"
#include "rivov/item.h"
#include "writers/CodeProperties.h"
#include "writers/LinkProperties.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// Writes one link's document from the parts handed over by the body walk. Analyze runs a callback
// through WritePartDocument; within it WriteTypeItems writes what depends on the link type and
// answers the display name, which goes into the name item and back to the caller. The originator
// id filled on the way supplies the UNID the caller may ask for.
constexpr PartDocumentKind kLinkDocument{28, "CLNK00", 40};

// Link types as the body walk gives them.
enum : int32_t { LINK_URL = 0, LINK_NAMED_ELEMENT = 1, LINK_RIVOV = 2 };

void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

// The type items; answers the display name.
CKRVString WriteTypeItems(NOTEHANDLE note, int32_t sequence, const LinkParts& parts) {
  // A type outside the three still gets a display name, from the general link message, but no type
  // item.
  switch (parts.type) {
    case LINK_URL:
      WriteText(note, "flnkType", "URL");
      return PartDisplayName(MSG_QORD_URL_LINK, MSG_QORD_LINK, sequence, parts.value);
    case LINK_NAMED_ELEMENT:
      WriteText(note, "flnkType", "NamedElement");
      // A named element's database item is written only when there is a name to store; a Rivov
      // link writes its database and server items even when empty.
      if (!parts.database.IsEmpty()) WriteTextItem(note, "flnkDatabase", parts.database);
      if (parts.replicaId) WriteDatabaseLink(note, "flnk", *parts.replicaId);
      WriteText(note, "flnkClass", ElementClassName(parts.elementKind).c_str());
      return PartDisplayName(MSG_QORD_RESOURCE_LINK, MSG_QORD_LINK, sequence, parts.value);
    case LINK_RIVOV:
      WriteText(note, "flnkType", "RivovLink");
      WriteTextItem(note, "flnkDatabase", parts.database);
      WriteTextItem(note, "flnkServer", parts.server);
      return PartDisplayName(MSG_QORD_DOC_LINK, MSG_QORD_DOC_LINK, sequence, CKRVString());
    default:
      return PartDisplayName(MSG_QORD_LINK, MSG_QORD_LINK, sequence, CKRVString());
  }
}

}  // namespace

// Both displayName and unid may be null when the caller doesn't need them.
KRVSTATUS CQORDLink::Analyze(int32_t sequence, const LinkParts& parts, CKRVString* displayName, UNID* unid) {
  ORIGINATORID originator{};
  const KRVSTATUS status = WritePartDocument(
      this, kLinkDocument, sequence,
      [&](NOTEHANDLE note) {
        WriteTextItem(note, "flnkValue", parts.value);
        WriteTextItem(note, "flnkTarget", parts.target);
        const CKRVString name = WriteTypeItems(note, sequence, parts);
        WriteTextItem(note, QORD_ITEM_NAME, name);
        // Set inside the callback, so the caller can hold a name even when the returned status is
        // an error.
        if (displayName) *displayName = name;
        if (parts.attributes) WriteHtmlAttributes(RecordSpan(*parts.attributes), note, nullptr);
        // An empty cross reference is passed, as no field references are collected from a link
        // here.
        WriteFieldCrossReference(FieldCrossReference(), note);
        WriteHideWhenProperties(note, parts.paragraph, parts.hideFormula);
      },
      &originator);
  // Copies only the leading bytes of the originator id, as many as a UNID has; on failure the
  // caller's UNID stays untouched.
  if (status == 0 && unid) std::memcpy(unid, &originator, sizeof *unid);
  return status;
}
