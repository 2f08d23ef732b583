// The section analyzer: one "CBAR00" document per collapsible section of a form body, with
// its kind, title, border, how it expands and collapses in each mode, its title font and,
// for an access-controlled section, the field naming its editors.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "design/itemvalues/CompositeRecordFields.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "records/DataFlagsRecord.h"
#include "records/FieldRecord.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/KeywordTables.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kSectionDocument{51, "CBAR00", 108};

// The section bar's fixed part (structure type 308): flags, then the title's font id.
enum : uint16_t { BAR_FLAGS = 4, BAR_FONT_ID = 8 };
// Section flags (the platform's values); the border style in bits 28 to 30.
enum : uint32_t {
  BAR_CAPTION_FORMULA = 0x00002000,
  BAR_HAS_BORDER_COLOUR = 0x04000000,
  BAR_BORDER_STYLE_SHIFT = 28,
  BAR_BORDER_STYLE_MASK = 0x7,
};
constexpr uint32_t kGradientStyle = 7;
constexpr const char* kBorderStyles[] = {"SHADOW", "NONE", "SINGLE", "DOUBLE", "TRIPLE", "TWOLINE", "WINDOW"};
// Data-flags words of a gradient border.
enum : uint32_t { BAR_BORDER_TAB = 0x1, BAR_BORDER_DIAGONAL = 0x2 };

// How a section opens in one mode: the expand bit wins over the collapse bit.
struct ModeBits {
  const char* item;
  uint32_t expand;
  uint32_t collapse;
};
constexpr ModeBits kModes[] = {{"fbarCollapsePreview", 0x20, 0x200},
                               {"fbarCollapseRead", 0x10, 0x100},
                               {"fbarCollapseEdit", 0x40, 0x400},
                               {"fbarCollapsePrint", 0x80, 0x800}};
constexpr ModeBits kEditorModes[] = {{"fbarEdCollapsePreview", 0x20000, 0x200000},
                                     {"fbarEdCollapseRead", 0x10000, 0x100000},
                                     {"fbarEdCollapseEdit", 0x40000, 0x400000},
                                     {"fbarEdCollapsePrint", 0x80000, 0x800000}};
constexpr BitKeyword kOtherOptions[] = {{0x4, "Preview"}, {0x4000, "HideTitle"}, {0x8000, "PostReply"}};

// A colour record: the colour value after its header word.
constexpr size_t kColourAt = 2;

void WriteText(NOTEHANDLE note, const char* name, const char* text) { WriteTextListItem(note, name, CKRVString(text)); }

// The caption after the fixed part, as long as the record says and within its bytes; with a
// border colour the first word is the colour, unless the caption is too short to hold it.
struct Caption {
  std::span<const uint8_t> title;
  bool hasColour = false;
  uint16_t colour = 0;
};
Caption ReadCaption(RecordFixedPart& bar) {
  Caption caption;
  const uint16_t stated = bar.Word(RECORD_LENGTH_OFFSET);
  if (!bar.IsRead() || stated <= bar.GetLength()) return caption;
  const uint16_t length = std::min<uint16_t>(stated - bar.GetLength(), bar.GetVariableLength());
  const uint8_t* bytes = nullptr;
  if (!bar.Cursor().Take(length, &bytes)) return caption;
  caption.title = {bytes, length};
  if ((bar.Dword(BAR_FLAGS) & BAR_HAS_BORDER_COLOUR) && length >= sizeof(uint16_t)) {
    caption.hasColour = true;
    caption.colour = ReadLittleWord(bytes);
    caption.title = caption.title.subspan(sizeof(uint16_t));
  }
  return caption;
}

void WriteTitle(NOTEHANDLE note, uint32_t flags, std::span<const uint8_t> title) {
  CKRVString text;
  if (flags & BAR_CAPTION_FORMULA) {
    DecompileFormula(title.data(), static_cast<uint16_t>(title.size()), &text);
    CreateCodeCompoundText(note, "fbarTitle", text, CODE_FORMULA);
  } else {
    text = CKRVString(reinterpret_cast<const char*>(title.data()), title.size());
    CreateCodeCompoundText(note, "fbarTitle", text, 0);
  }
}

// Styles 0 to 6 by name; a gradient's kind from its data-flags words, the last word that
// names one winning ("GRADIENT" without the record, nothing for another element's record).
CKRVString BorderStyle(uint32_t flags, std::span<const uint8_t> dataFlags) {
  const uint32_t style = (flags >> BAR_BORDER_STYLE_SHIFT) & BAR_BORDER_STYLE_MASK;
  if (style != kGradientStyle) return CKRVString(kBorderStyles[style]);
  DataFlags record;
  if (dataFlags.empty() || !ReadDataFlags(dataFlags, &record)) return CKRVString("GRADIENT");
  const char* kind = "";
  if (record.element == DATA_FLAGS_SECTION)
    for (const uint32_t word : record.words) {
      if (word & BAR_BORDER_TAB)
        kind = "TAB";
      else if (word & BAR_BORDER_DIAGONAL)
        kind = "DIAG";
    }
  return CKRVString(kind);
}

void WriteModes(NOTEHANDLE note, uint32_t flags, std::span<const ModeBits> modes) {
  for (const ModeBits& mode : modes) {
    const char* word = "NoAuto";
    if (flags & mode.expand)
      word = "expand";
    else if (flags & mode.collapse)
      word = "collapse";
    WriteText(note, mode.item, word);
  }
}

// The field naming the editors: its name, default formula as code with the fields that
// formula reads, and its kind.
void WriteAccessField(NOTEHANDLE note, const CKRVCDRecord& record) {
  const FieldRecord field(record);
  WriteTextListItem(note, "fbarFieldName",
                    CKRVString(reinterpret_cast<const char*>(field.name.data()), field.name.size()));
  FieldCrossReference xref;
  if (!field.defaultValue.empty()) {
    const uint16_t length = static_cast<uint16_t>(field.defaultValue.size());
    xref.ScanFormula(field.defaultValue.data(), length);
    CKRVString text;
    DecompileFormula(field.defaultValue.data(), length, &text);
    CreateCodeCompoundText(note, "fbarAccessFormula", text, CODE_FORMULA);
  }
  WriteFieldCrossReference(xref, note);
  WriteText(note, "fbarfldType", FieldKindWord(field.flags));
}

void WriteSectionItems(NOTEHANDLE note, int32_t sequence, const SectionParts& parts) {
  CKRVString name;
  FormatMessageText(MSG_QORD_SECTION, &name, static_cast<int>(sequence + 1));
  WriteTextListItem(note, QORD_ITEM_NAME, name);
  WriteText(note, "fbarType", parts.access ? "access" : "normal");

  RecordFixedPart bar(RecordSpan(*parts.bar), ODS_SECTION_BAR);
  const uint32_t flags = bar.Dword(BAR_FLAGS);
  const Caption caption = ReadCaption(bar);
  if (caption.hasColour) ItemSetNumber(note, "fbarBorderColorName", caption.colour);
  WriteTitle(note, flags, caption.title);
  WriteTextListItem(note, "fbarBorderStyle", BorderStyle(flags, parts.dataFlags));
  WriteModes(note, flags, kModes);
  std::vector<CKRVString> options;
  AddBitKeywords(flags, kOtherOptions, &options);
  WriteTextListFromList(note, "fbarCollapseOther", options);
  if (parts.access) WriteModes(note, flags, kEditorModes);
  if (parts.accessField) WriteAccessField(note, *parts.accessField);

  const CKRVFontList noFonts;
  WriteFontProperties(note, "fBarFont", bar.Dword(BAR_FONT_ID), parts.fonts ? *parts.fonts : noFonts);
  if (parts.colour.size() > kColourAt) WriteColourProperty(note, "fbarBorderColorRGB", parts.colour.subspan(kColourAt));
  WriteHideWhenProperties(note, parts.paragraph, parts.hideFormula);
}

}  // namespace

KRVSTATUS CQORDBar::Analyze(int32_t sequence, const SectionParts& parts) {
  return WritePartDocument(
      this, kSectionDocument, sequence, [&](NOTEHANDLE note) { WriteSectionItems(note, sequence, parts); }, nullptr);
}
