// The background of a form or page: its colour from the document record and its picture,
// inline or from an image resource, with the picture's options.
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "richtext/records/CDHRef.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"
#include "writers/ImageRecords.h"
#include "writers/KeywordTables.h"
#include "writers/LinkProperties.h"

namespace {

// The document record's fields (memory form): colour index, flags, second flags, extended
// colour index, colour value.
enum : uint16_t { DOC_COLOUR = 2, DOC_FLAGS = 4, DOC_FLAGS2 = 8, DOC_EXTENDED_COLOUR = 12, DOC_COLOUR_VALUE = 14 };
constexpr uint16_t kFlagsHaveColourValue = 0x0080;
constexpr BitKeyword kFlagOptions[] = {{0x2000, "Hidden16Color"}};
constexpr BitKeyword kFlags2Options[] = {{0x8000, "HiddenDesign"}};

// The picture items, cleared before the picture is read again; the link items under the
// picture's prefix go with them.
constexpr const char* kPicturePrefix = "fbckImage";
constexpr const char* kPictureItems[] = {"fbckImage",       "fbckOptions",    "fbckImageType",  "fbckImageSource",
                                         "fbckImageName",   "fbckHasImage",   "fbckImageClass", "fbckImageValue",
                                         "fbckImageFormat"};
// Link items a resource picture does not keep.
constexpr const char* kDroppedLinkItems[] = {"fbckImageType", "fbckImageClass", "fbckImageValue"};
// The picture items of the design note, the newer first.
constexpr const char* kPictureSources[] = {"$BackgroundR5", "$Background"};

// Picture formats by the copy's out flags, the first set bit naming it.
constexpr BitKeyword kPictureFormats[] = {{IMAGE_HAS_DATA, "Bitmap"},
                                          {IMAGE_HEADER_TYPE_1, "GIF"},
                                          {IMAGE_HEADER_TYPE_2, "JPEG"},
                                          {IMAGE_RESOURCE_FORMULA, "Formula"}};

void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

void WriteColour(NOTEHANDLE note, const RecordFixedPart& document) {
  for (const char* item : {"dfrmColor", "dfrmColorName", "fbckRGBColor"}) DeleteItemAll(note, item);
  uint16_t number = document.Word(DOC_COLOUR);
  if (document.Word(DOC_FLAGS) & kFlagsHaveColourValue) {
    if (document.Word(DOC_COLOUR_VALUE) != 0 && document.GetLength() >= uint32_t{DOC_COLOUR_VALUE} + COLOUR_VALUE_BYTES)
      WriteColourProperty(note, "fbckRGBColor", {document.GetBytes() + DOC_COLOUR_VALUE, COLOUR_VALUE_BYTES});
    if (const uint16_t extended = document.Word(DOC_EXTENDED_COLOUR)) {
      WriteTextItem(note, "dfrmColorName", extended <= UINT8_MAX ? PaletteColourName(static_cast<uint8_t>(extended))
                                                                 : CKRVString());
      number = extended;
    }
  }
  WriteText(note, "dfrmColor", std::to_string(number).c_str());
}

// A picture named by an image resource: its link items, then its formula or its name and
// the resource's picture.
void WriteResourcePicture(NOTEHANDLE note, const CKRVCDRecord& reference, CKRVItemComposite& picture) {
  WriteText(note, "fbckImageSource", "Resource");
  WriteLinkProperties(note, kPicturePrefix, reference, nullptr);
  for (const char* item : kDroppedLinkItems) DeleteItemAll(note, item);
  ResourceParts parts;
  if (ReadResourceParts(reference.GetData(), reference.GetLength(), &parts) != 0) return;
  if (parts.flags & RESOURCE_MAIN_IS_FORMULA) {
    CKRVString formula;
    DecompileFormula(parts.main, parts.mainLength, &formula);
    CreateCodeCompoundText(note, kPicturePrefix, formula, CODE_FORMULA);
    return;
  }
  WriteTextItem(note, "fbckImageName",
                CKRVString(std::string(reinterpret_cast<const char*>(parts.main), parts.mainLength).c_str()));
  picture.WriteToNote(note, kPicturePrefix, 0);
}

const char* PictureFormat(uint32_t flags) {
  for (const BitKeyword& format : kPictureFormats)
    if (flags & format.bit) return format.keyword;
  return "Unknown";
}

void WriteOptions(NOTEHANDLE note, NOTEHANDLE designNote, const RecordFixedPart& document) {
  std::vector<CKRVString> options;
  AddBitKeywords(document.Word(DOC_FLAGS), kFlagOptions, &options);
  AddBitKeywords(document.Word(DOC_FLAGS2), kFlags2Options, &options);
  CKRVString repeat;
  if (ReadTextItem(designNote, "$BackgroundRepeat", repeat) == 0) options.emplace_back("NoTile");
  if (TextEquals(designNote, "$NoBackgroundOverride", "1")) options.emplace_back("NoOverride");
  if (!options.empty()) WriteTextListFromList(note, "fbckOptions", options);
}

// The picture item of the design note, the newer first; null without one.
const char* PictureSource(NOTEHANDLE designNote) {
  for (const char* name : kPictureSources)
    if (HasItem(designNote, name)) return name;
  return nullptr;
}

}  // namespace

KRVSTATUS CQORDFormBase::WriteBackgroundProperties(NOTEHANDLE note, NOTEHANDLE designNote,
                                                   const RecordFixedPart& document, std::vector<CKRVString>*) {
  WriteColour(note, document);
  for (const char* item : kPictureItems) DeleteItemAll(note, item);
  DeleteLinkTargetItems(note, kPicturePrefix);
  const char* source = PictureSource(designNote);
  if (!source) return 0;
  KRVSTATUS status = 0;
  CKRVItemComposite background(designNote, source, &status);
  if (status) return 0;
  // The copy starts as an empty value (which its constructor reports as such).
  const uint8_t emptyValue[2] = {TYPE_COMPOSITE & 0xFF, TYPE_COMPOSITE >> 8};
  CKRVItemComposite picture(emptyValue, sizeof emptyValue, &status);
  auto sourceAt = background.GetRecords().end();
  auto at = picture.GetRecords().begin();
  uint32_t flags = 0;
  uint16_t width = 0, height = 0;
  const CKRVCDRecord* reference = nullptr;
  bool insideBlock = false;
  if (CopyGraphicRecords(this, background.GetRecords(), &sourceAt, picture.GetRecords(), &at, &flags, &width,
                         &height, &reference, &insideBlock) != 0)
    return 0;
  WriteText(note, "fbckHasImage", "1");
  if (reference)
    WriteResourcePicture(note, *reference, picture);
  else
    WriteText(note, "fbckImageSource", "Inline");
  WriteText(note, "fbckImageFormat", PictureFormat(flags));
  WriteOptions(note, designNote, document);
  return 0;
}
