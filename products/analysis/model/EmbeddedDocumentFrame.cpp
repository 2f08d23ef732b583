// What the embedded-element documents share.
#include "model/EmbeddedDocumentFrame.h"

#include "core/items/ItemInstances.h"
#include "render/code/CodeRichText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "writers/BorderProperties.h"
#include "writers/LinkProperties.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

// Holds what the embedded-element writers have in common: name, border, counted text and the frame
// around a member's items. WriteEmbeddedMember keeps one cross-reference for the length of its
// call; the item writer may add fields to it, for instance through a formula name, and the
// hide-when items come after. A literal name gets link properties instead, when it has a link.
void WriteEmbeddedElementName(NOTEHANDLE note, const char* item, const EmbeddedParts& parts, FieldCrossReference* xref) {
  CreateCodeCompoundText(note, item, parts.name, parts.nameIsFormula ? static_cast<uint32_t>(CODE_FORMULA) : 0u);
  if (parts.nameIsFormula && xref && !parts.nameFormula.empty())
    xref->ScanFormula(parts.nameFormula.data(), static_cast<uint16_t>(parts.nameFormula.size()));
  if (parts.nameIsFormula || !parts.nameLink) return;
  WriteLinkProperties(note, item, *parts.nameLink, xref);
  // These removals must follow WriteLinkProperties, since they strip items from its output:
  // femvName loses femvNameType, femvNameClass and femvNameValue.
  for (const char* suffix : {"Type", "Class", "Value"}) DeleteItemAll(note, (std::string(item) + suffix).c_str());
}

void WriteEmbeddedBorder(NOTEHANDLE note, std::span<const uint8_t> border) {
  // Set before the attempt, so an empty or failed border leaves 0.
  ItemSetNumber(note, "fHasBorderInfo", 0);
  if (!border.empty() && WriteBorderProperties(note, border) == 0) ItemSetNumber(note, "fHasBorderInfo", 1);
}

// Reads on from where the cursor stands, so callers must take texts in stored order; length 0
// leaves the cursor alone.
std::string TakeEmbeddedText(RecordFixedPart& part, uint16_t length) {
  const uint8_t* bytes = nullptr;
  if (length == 0 || !part.Cursor().Take(length, &bytes)) return "";
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

KRVSTATUS WriteEmbeddedMember(CQORDNode* node, const PartDocumentKind& kind, int32_t sequence,
                              const EmbeddedParts& parts, ORIGINATORID* originator,
                              const std::function<void(NOTEHANDLE, FieldCrossReference*)>& writeItems) {
  FieldCrossReference xref;
  return WritePartDocument(
      node, kind, sequence,
      [&](NOTEHANDLE note) {
        writeItems(note, &xref);
        WriteHideWhenProperties(note, parts.paragraph, parts.hideFormula);
      },
      originator);
}
