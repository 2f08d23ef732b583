// Hide-when options from a paragraph definition and its formula document's reference.
#include "writers/VisibilityProperties.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "rivov/ods.h"

namespace {

// Where the hide bits are: the definition's flags, its second flags, and the further flags
// of the extension words after the fixed part (the platform's layout).
enum HideSource { HIDE_FLAGS, HIDE_FLAGS2, HIDE_EXTENSION };
constexpr uint16_t kFlags2HasExtension = 0x8000;
constexpr size_t kExtensionFlagsAt = 12;      // bit 0x1: the further flags are set
constexpr size_t kExtensionHideFlagsAt = 16;  // 32-bit
constexpr size_t kExtensionBytes = 20;

struct HideOption {
  HideSource source;
  uint32_t bit;
  const char* entry;
};
constexpr HideOption kHideOptions[] = {
    {HIDE_FLAGS, 0x10, "Read"},         {HIDE_FLAGS, 0x20, "Edit"},           {HIDE_FLAGS, 0x40, "Print"},
    {HIDE_FLAGS, 0x200, "Clipboard"},   {HIDE_FLAGS, 0x800, "Formula"},       {HIDE_FLAGS, 0x2000, "Read_Preview"},
    {HIDE_FLAGS, 0x4000, "Edit_Preview"}, {HIDE_FLAGS, 0x8000, "Rivov"},      {HIDE_FLAGS2, 0x1, "Web"},
    {HIDE_EXTENSION, 0x1, "EE"},        {HIDE_EXTENSION, 0x2, ".mobile"},
};

// fhwpFormula: one entry of a note-reference list (16-bit count, universal id).
constexpr uint32_t kReferenceBytes = sizeof(uint16_t) + sizeof(UNID);

std::vector<CKRVString> HideOptions(const CKRVCDRecord& paragraph) {
  RecordFixedPart part({paragraph.GetData(), paragraph.GetLength()}, ODS_PARAGRAPH_DEFINITION);
  uint32_t words[3] = {part.Word(offsetof(ODS_PARAGRAPH_DEFINITION_RECORD, Flags)),
                       part.Word(offsetof(ODS_PARAGRAPH_DEFINITION_RECORD, Flags2)), 0};
  const uint8_t* extension = nullptr;
  if ((words[HIDE_FLAGS2] & kFlags2HasExtension) && part.Cursor().Take(kExtensionBytes, &extension) &&
      (ReadLittleDword(extension + kExtensionFlagsAt) & 0x1))
    words[HIDE_EXTENSION] = ReadLittleDword(extension + kExtensionHideFlagsAt);
  std::vector<CKRVString> entries;
  for (const HideOption& option : kHideOptions)
    if (words[option.source] & option.bit) entries.emplace_back(option.entry);
  return entries;
}

}  // namespace

KRVSTATUS WriteHideWhenProperties(NOTEHANDLE note, const CKRVCDRecord* paragraph, const UNID* formulaDocument) {
  for (const char* item : {"fhwpFormula", "fhwpFormulaUNID", "fhwpHide"}) DeleteItemAll(note, item);
  KRVSTATUS status = 0;
  if (formulaDocument) {
    uint8_t value[kReferenceBytes] = {1, 0};
    std::memcpy(value + sizeof(uint16_t), formulaDocument, sizeof(UNID));
    status = ItemAppend(note, 0, "fhwpFormula", ItemNameLength("fhwpFormula"), TYPE_NOTEREF_LIST, value,
                        kReferenceBytes);
    CKRVString text;
    FormatUnid(text, *formulaDocument);
    WriteTextItem(note, "fhwpFormulaUNID", text);
  }
  if (paragraph) WriteTextListFromList(note, "fhwpHide", HideOptions(*paragraph));
  return status;
}
