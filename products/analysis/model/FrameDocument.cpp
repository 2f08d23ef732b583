// The frame writer: one "CFRE00" document per frame of a frameset, with its size, scrolling,
// margins, caption and target, and the link and HTML attributes that follow its record: the
// frame analyzer the frameset walk uses unless told otherwise.
#include <span>
#include <string>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/AnalyzerServices.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/FramesetLayout.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/CodeProperties.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/FormulaCode.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kFrameDocument{34, "CFRE00", 41};

// Frame flags beside those of the record layout.
enum : uint32_t { FLAG_OPEN_PERCENT = 0x80, FLAG_INITIAL_FOCUS = 0x100 };
// Caption display bits of the data flags.
enum : uint16_t { CAPTION_TEXT = 0x20, CAPTION_ARROW = 0x40 };

// Keyword tables, indexed by the stored codes.
constexpr const char* kSizeKinds[] = {"", "Pixels", "Percent", "Relative"};
constexpr const char* kCaptionAligns[] = {"Top", "Bottom", "Left", "Right"};
constexpr const char* kCaptionJustifies[] = {"Left", "Right", "Center"};

template <size_t N>
const char* Keyword(const char* const (&words)[N], uint32_t code, const char* otherwise = nullptr) {
  return code < N ? words[code] : otherwise;
}

void WriteText(NOTEHANDLE note, const char* item, const std::string& text) {
  WriteTextItem(note, item, CKRVString(text.c_str()));
}
void WriteKeyword(NOTEHANDLE note, const char* item, const char* word) {
  if (word) WriteText(note, item, word);
}

// The next `length` bytes of the variable data as text, or null when they run past it.
const uint8_t* TakeText(CKRVRecordReader& cursor, uint32_t length, std::string* text) {
  const uint8_t* bytes = nullptr;
  if (!cursor.Take(length, &bytes)) return nullptr;
  text->assign(reinterpret_cast<const char*>(bytes), length);
  return bytes;
}
// A 16-bit length and the text behind it.
bool TakeCountedText(CKRVRecordReader& cursor, std::string* text) {
  uint16_t length = 0;
  return cursor.ReadWord(&length) && TakeText(cursor, length, text);
}

void WriteSize(NOTEHANDLE note, const char* options, const char* value, const FramesetSizeEntry* size) {
  const uint16_t kind = size ? size->type : 0;
  WriteText(note, options, Keyword(kSizeKinds, kind, ""));
  ItemSetNumber(note, value, size ? size->size : 0);
}

std::string ScrollingWord(uint16_t mode, uint32_t flags) {
  switch (mode) {
    case 1: return "On";
    case 2: return "Off";
    case 3: return flags & FRAME_HAS_SCROLLING ? "Auto" : "Default";
    default: return "";
  }
}

void WriteLayout(NOTEHANDLE note, const RecordFixedPart& part) {
  const uint32_t flags = part.Dword(FRAME_FLAGS);
  WriteText(note, "ffreScrollingOptions", ScrollingWord(part.Word(FRAME_SCROLLING), flags));
  WriteText(note, "ffreAllowResizing", part.Byte(FRAME_NO_RESIZE) ? "No" : "Yes");
  WriteText(note, "ffreMarginWidth",
            flags & FRAME_HAS_MARGIN_WIDTH ? std::to_string(part.Word(FRAME_MARGIN_WIDTH)) : "Default");
  WriteText(note, "ffreMarginHeight",
            flags & FRAME_HAS_MARGIN_HEIGHT ? std::to_string(part.Word(FRAME_MARGIN_HEIGHT)) : "Default");
  std::vector<CKRVString> options;
  if (flags & FLAG_INITIAL_FOCUS) options.emplace_back("InitFocus");
  if (part.Byte(FRAME_BORDER_ENABLE)) options.emplace_back("3D");
  if (options.empty()) options.emplace_back();
  WriteTextListFromList(note, "ffreOptions", options);
  const uint16_t caption = part.Word(FRAME_DATA_FLAGS);
  if (caption == 0) return;
  const bool text = caption & CAPTION_TEXT, arrow = caption & CAPTION_ARROW;
  WriteText(note, "ffreCaptionDisp", text && arrow ? "Both" : text ? "Caption" : arrow ? "Arrow" : "None");
}

// Title and target (each written only when its length is not 0) and the name they give.
void WriteNames(CQORDFrame* frame, NOTEHANDLE note, int32_t number, RecordFixedPart& part) {
  std::string title, target;
  const uint16_t titleLength = part.Word(FRAME_NAME_LENGTH);
  const bool hasTitle = titleLength != 0 && TakeText(part.Cursor(), titleLength, &title);
  CKRVString name;
  FormatMessageText(MSG_QORD_PART_NUMBER, &name, static_cast<int>(number + 1));
  if (hasTitle) {
    name.Append(CKRVString(title.c_str()));
    WriteText(note, "ffreTitle", title);
  } else {
    FormatMessageText(MSG_QORD_UNTITLED_FRAME, &name);
  }
  WriteTextItem(note, QORD_ITEM_NAME, name);
  WriteTextItem(note, QORD_ITEM_KEY, name);
  frame->SetKey(name.GetText());
  const uint16_t targetLength = part.Word(FRAME_TARGET_LENGTH);
  if (targetLength != 0 && TakeText(part.Cursor(), targetLength, &target)) WriteText(note, "ffreTarget", target);
}

// The caption's formula, layout, colours and font name, each only as far as the record holds.
void WriteCaption(NOTEHANDLE note, RecordFixedPart& part, const CKRVFontList& fonts, FieldCrossReference* xref) {
  CKRVRecordReader& cursor = part.Cursor();
  const uint16_t caption = part.Word(FRAME_DATA_FLAGS);
  const uint8_t* bytes = nullptr;
  if (caption & FRAME_CAPTION_FORMULA) {
    uint16_t length = 0;
    if (!cursor.ReadWord(&length) || !cursor.Take(length, &bytes)) return;
    WriteFormulaCode(note, "ffreCaptionFormula", std::span(bytes, length), xref);
    if (!cursor.Take(FRAME_CAPTION_SETTINGS_SIZE, &bytes)) return;
    WriteKeyword(note, "ffreCaptionAlign", Keyword(kCaptionAligns, bytes[CAPTION_SETTINGS_ALIGN]));
    WriteKeyword(note, "ffreCaptionJustify", Keyword(kCaptionJustifies, bytes[CAPTION_SETTINGS_JUSTIFY]));
    ItemSetNumber(note, "ffreOpen", ReadLittleWord(bytes + CAPTION_SETTINGS_OPEN));
    WriteText(note, "ffreOpenUnit", part.Dword(FRAME_FLAGS) & FLAG_OPEN_PERCENT ? "Percent" : "Pixels");
  }
  if (caption & FRAME_CAPTION_FONT) {
    if (!cursor.Take(FRAME_CAPTION_FONT_SIZE, &bytes)) return;
    WriteColourProperty(note, "ffreCaptionBGColorRGB", std::span(bytes, COLOUR_VALUE_BYTES));
    WriteFontProperties(note, "ffreCaptionFont", ReadLittleDword(bytes + CAPTION_FONT_ID), fonts);
    WriteColourProperty(note, "ffreCaptionFontColorRGB", std::span(bytes + CAPTION_FONT_COLOR, COLOUR_VALUE_BYTES));
  }
  std::string fontName;
  if ((caption & FRAME_CAPTION_FONT_NAME) && TakeCountedText(cursor, &fontName))
    WriteText(note, "ffreCaptionFontName", fontName);
}

// The records after the frame's own, up to the next frame or frameset; the position ends
// on the record that stopped the walk.
void WriteFollowingRecords(NOTEHANDLE note, const FrameHandover& handover, FieldCrossReference* xref) {
  auto& position = *handover.position;
  for (++position; position != handover.records->end(); ++position) {
    const CKRVCDRecord& record = **position;
    const int16_t kind = record.GetKind();
    if (kind == CD_KIND_FRAME || kind == CD_KIND_FRAMESET) break;
    if (kind == CD_KIND_RESOURCE) WriteLinkProperties(note, "flnk", record, xref);
    if (kind == CD_KIND_ID_NAME) WriteHtmlAttributes(RecordSpan(record), note, nullptr);
  }
}

}  // namespace

KRVSTATUS WriteFrameDocument(CQORDFrame* frame, const FrameHandover& handover) {
  if (*handover.position == handover.records->end()) return 0;
  const CKRVCDRecord& record = ***handover.position;
  RecordFixedPart part(RecordSpan(record), 0, FRAME_LENGTH);
  // A record that is no frame, or too short to be one, gives no document.
  if (record.GetKind() != CD_KIND_FRAME || !part.IsRead()) return 0;
  const CKRVFontList noFonts;
  const CKRVFontList& fonts = handover.fonts ? *handover.fonts : noFonts;
  FieldCrossReference xref;
  return WritePartDocument(
      frame, kFrameDocument, handover.number,
      [&](NOTEHANDLE note) {
        WriteSize(note, "ffreWidthOptions", "ffreWidth", handover.column);
        WriteSize(note, "ffreHeightOptions", "ffreHeight", handover.row);
        WriteLayout(note, part);
        WriteNames(frame, note, handover.number, part);
        WriteCaption(note, part, fonts, &xref);
        WriteFollowingRecords(note, handover, &xref);
        WriteFieldCrossReference(xref, note);
      },
      nullptr);
}

KRVSTATUS CQORDFrame::WriteDocument(const FrameHandover& handover) { return WriteFrameDocument(this, handover); }
