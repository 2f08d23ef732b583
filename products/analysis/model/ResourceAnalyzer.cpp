// The resource link analyzer: one "CRSC00" document per resource a form body names (a style
// sheet, script library, HTML file and the like), with the link, the resource's name and
// its type.
#include <span>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "items/PartDisplayName.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDHRef.h"
#include "writers/KeywordTables.h"
#include "writers/LinkProperties.h"

namespace {

constexpr PartDocumentKind kResourceDocument{54, "CRSC00", 18};

// The resource-type record: its type flags (the platform's values); the first set names the
// type.
enum : uint16_t { RESOURCE_TYPE_FLAGS = 6, RESOURCE_TYPE_LENGTH = RESOURCE_TYPE_FLAGS + sizeof(uint32_t) };
constexpr BitKeyword kResourceTypes[] = {{0x1, "JSLib"}, {0x2, "stylesheet"}, {0x4, "HTML"}, {0x8, "HTML_Res"}};

// The resource's name: the link's main part, a compiled formula turned into text or the text
// itself; empty without a link or for one whose parts run past it.
CKRVString ResourceName(const CKRVCDRecord* resource) {
  ResourceParts parts;
  if (!resource || ReadResourceParts(resource->GetData(), resource->GetLength(), &parts) != 0) return CKRVString();
  CKRVString name;
  if (parts.flags & RESOURCE_MAIN_IS_FORMULA)
    DecompileFormula(parts.main, parts.mainLength, &name);
  else
    name = CKRVString(reinterpret_cast<const char*>(parts.main), parts.mainLength);
  return name;
}

const char* ResourceType(std::span<const uint8_t> record) {
  if (record.empty()) return "subform";
  const RecordFixedPart type(record, 0, RESOURCE_TYPE_LENGTH);
  return FirstBitKeyword(type.Dword(RESOURCE_TYPE_FLAGS), kResourceTypes, "Unknown");
}

void WriteResourceItems(NOTEHANDLE note, int32_t sequence, const CKRVCDRecord* resource,
                        std::span<const uint8_t> resourceType) {
  if (resource) {
    WriteLinkProperties(note, "frsc", *resource, nullptr);
    DeleteItemAll(note, "frscType");
    DeleteItemAll(note, "frscClass");
  }
  WriteTextListItem(note, QORD_ITEM_NAME,
                    PartDisplayName(MSG_QORD_RESOURCE_LABELLED, MSG_QORD_RESOURCE, sequence, ResourceName(resource)));
  WriteTextListItem(note, "frscType", CKRVString(ResourceType(resourceType)));
}

}  // namespace

KRVSTATUS CQORDResource::Analyze(int32_t sequence, const CKRVCDRecord* resource, std::span<const uint8_t> resourceType) {
  return WritePartDocument(
      this, kResourceDocument, sequence,
      [&](NOTEHANDLE note) { WriteResourceItems(note, sequence, resource, resourceType); }, nullptr);
}
