// The action-bar writer: the "CACB00" document of the action bar of a form, subform or page,
// from the records in front of its first action: alignment, borders, button sizes, web
// access, colours, fonts and the button and bar graphics.
#include <bit>
#include <span>
#include <string>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/BorderProperties.h"
#include "writers/ColourProperty.h"
#include "writers/FontProperties.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

// Form name and icon number that WriteDocument stores in the new document under QORD_ITEM_FORM and
// QORD_ITEM_ICON.
constexpr const char* kActionBarForm = "CACB00";
constexpr int32_t kActionBarIcon = 28;

// The extension record (stored records depend on these offsets).
enum : uint16_t {
  // Byte offsets from the start of the record. The flags and the font are read as four bytes, the
  // other fields as two.
  EXT_BORDER_STYLE = 6,
  EXT_BORDER_OPTION = 8,
  EXT_BORDER_WIDTH = 10,
  EXT_FLAGS = 12,
  EXT_FONT = 20,
  EXT_BUTTON_HEIGHT = 24,
  EXT_BUTTON_MARGIN = 26,
  // End of the last field read, the margin word at 26 and 27. A record that doesn't yield these 28
  // bytes is passed over.
  EXT_LENGTH = 28,
};
enum : uint32_t {
  EXT_ALIGN_RIGHT = 0x2,
  EXT_BUTTON_NO_COLOUR = 0x4,
  EXT_BUTTON_SYSTEM_COLOUR = 0x8,
  EXT_BUTTON_GRAPHIC = 0x10,
  EXT_BAR_GRAPHIC = 0x20,
  EXT_MARGIN_FIXED = 0x40,
  EXT_WEB_JAVA = 0x80,
  EXT_HEIGHT_SET = 0x100,
  EXT_HEIGHT_FIXED = 0x200,
  EXT_HEIGHT_BACKGROUND = 0x400,
  EXT_WIDTH_SET = 0x800,
  EXT_WIDTH_BACKGROUND = 0x1000,
};
// Handled apart from kBorderOptions, whose words cover codes 0 to 2 only, because this option also
// brings a stored width.
enum : uint16_t { BORDER_OPTION_FIXED = 3 };

// The colour record (stored records depend on these offsets).
enum : uint16_t {
  COL_BACKGROUND = 4,
  COL_BORDER = 10,
  COL_BUTTON = 22,
  COL_BUTTON_BORDER = 28,
  COL_APPLET_HEIGHT = 30,
  COL_TEXT_ALIGN = 35,
  COL_MARGINS = 38,
  COL_FONT = 44,
  // An eight-byte floating-point value at 50 to 57, read as two halves; the unit byte follows at
  // 58.
  COL_HEIGHT = 50,
  COL_HEIGHT_UNIT = 58,
  COL_THEME = 60,
  COL_LENGTH = 62,
};

// Keyword tables, indexed by the stored codes.
constexpr const char* kBorderOptions[] = {"None", "ToWindow", "ButtonsOnly"};
// Code 0 has no word, so WriteKeyword writes no border style item for it.
constexpr const char* kBorderStyles[] = {nullptr, "One", "Two", "Three", "Double"};
constexpr const char* kButtonBorders[] = {"Mouse", "Always", "Never", "Rivov"};
constexpr const char* kTextAligns[] = {"Left", "Center", "Right"};
constexpr const char* kUnits[] = {"UNKNOWN", "TWIPS", "PIXELS", "PERCENT", "EMS", "EXS", "CHARS"};

template <size_t N>
void WriteKeyword(NOTEHANDLE note, const char* item, const char* const (&words)[N], uint32_t code) {
  // The range test comes first because the code is read straight from a stored record. With the
  // three border options, code 2 writes "ButtonsOnly" and code 7 writes nothing.
  if (code < N && words[code]) WriteTextItem(note, item, CKRVString(words[code]));
}
void WriteText(NOTEHANDLE note, const char* item, const char* text) { WriteTextItem(note, item, CKRVString(text)); }

void WriteExtension(NOTEHANDLE note, const RecordFixedPart& ext, const CKRVFontList& fonts) {
  const uint32_t flags = ext.Dword(EXT_FLAGS);
  WriteText(note, "facbAlign", flags & EXT_ALIGN_RIGHT ? "Right" : "Left");
  const uint16_t option = ext.Word(EXT_BORDER_OPTION);
  // A stored width counts only with the fixed option. The other options write 0 as the width, and
  // an option past the table still gets that 0 but no option word.
  if (option == BORDER_OPTION_FIXED) {
    WriteText(note, "facbBorderOptions", "Fixed");
    ItemSetNumber(note, "facbBorderWidth", ext.Word(EXT_BORDER_WIDTH));
  } else {
    ItemSetNumber(note, "facbBorderWidth", 0);
    WriteKeyword(note, "facbBorderOptions", kBorderOptions, option);
  }
  WriteKeyword(note, "facbBorderStyle", kBorderStyles, ext.Word(EXT_BORDER_STYLE));
  WriteText(note, "facbWebAccess", flags & EXT_WEB_JAVA ? "Java" : "HTML");
  // EXT_HEIGHT_SET decides whether the other two height bits count. Flags of 0x300 give "Fixed"
  // with the stored height, 0x500 gives "Background", 0x100 alone "Minimum", and 0x200 alone still
  // "Default".
  if (!(flags & EXT_HEIGHT_SET)) {
    WriteText(note, "facbButtonHeightOptions", "Default");
  } else if (flags & EXT_HEIGHT_FIXED) {
    WriteText(note, "facbButtonHeightOptions", "Fixed");
    ItemSetNumber(note, "facbButtonHeight", ext.Word(EXT_BUTTON_HEIGHT));
  } else {
    WriteText(note, "facbButtonHeightOptions", flags & EXT_HEIGHT_BACKGROUND ? "Background" : "Minimum");
  }
  if (!(flags & EXT_WIDTH_SET))
    WriteText(note, "facbButtonWidthOptions", "Default");
  else if (flags & EXT_WIDTH_BACKGROUND)
    WriteText(note, "facbButtonWidthOptions", "Background");
  if (flags & EXT_MARGIN_FIXED) {
    WriteText(note, "facbButtonMarginOptions", "Fixed");
    ItemSetNumber(note, "facbButtonMargin", ext.Word(EXT_BUTTON_MARGIN));
  } else {
    WriteText(note, "facbButtonMarginOptions", "Default");
  }
  // The font is resolved against the tables loaded so far, so a font table has to stand before the
  // extension record to have an effect here.
  WriteFontProperties(note, "facbFont", ext.Dword(EXT_FONT), fonts);
}

std::span<const uint8_t> ColourAt(const RecordFixedPart& part, uint16_t offset) {
  // A view, not a copy: it may be used only as long as the bytes behind `part` exist. The offset
  // isn't checked here; the COL_ offsets rely on the caller having tested IsRead.
  return std::span(part.GetBytes() + offset, COLOUR_VALUE_BYTES);
}

void WriteColours(NOTEHANDLE note, const RecordFixedPart& colours) {
  WriteColourProperty(note, "facbBackgroundColor", ColourAt(colours, COL_BACKGROUND));
  WriteColourProperty(note, "facbBorderColor", ColourAt(colours, COL_BORDER));
  WriteColourProperty(note, "facbButtonColor", ColourAt(colours, COL_BUTTON));
  WriteKeyword(note, "facbButtonBorder", kButtonBorders, colours.Word(COL_BUTTON_BORDER));
  WriteKeyword(note, "facbButtonAlignText", kTextAligns, colours.Byte(COL_TEXT_ALIGN));
  ItemSetNumber(note, "facbButtonInternalMargins", colours.Word(COL_MARGINS));
  ItemSetNumber(note, "facbAppletHeight", colours.Word(COL_APPLET_HEIGHT));
  // The low half is stored first. Widening the high half before the shift is essential, since
  // shifting a 32-bit value by 32 is undefined. Halves of 0 and 0x3FF00000 combine to
  // 0x3FF0000000000000, which is 1.0 as a double.
  const uint64_t height = colours.Dword(COL_HEIGHT) | uint64_t{colours.Dword(COL_HEIGHT + 4)} << 32;
  ItemSetNumber(note, "facbHeight", std::bit_cast<double>(height));
  // A unit past the table names no unit, and no item is written.
  WriteKeyword(note, "facbHeightUnits", kUnits, colours.Byte(COL_HEIGHT_UNIT));
  ItemSetNumber(note, "facbFontID", colours.Dword(COL_FONT));
  // The theme setting is stored as decimal text, not as a number: a word of 2 becomes "2".
  WriteTextItem(note, "facbThemeSetting", CKRVString(std::to_string(colours.Word(COL_THEME)).c_str()));
}

// A font-table record read into the list (a record that is no font table leaves it as it is).
void LoadFontTable(const CKRVCDRecord& record, CKRVFontList* fonts) {
  // The composite reader is given an item value, which starts with a two-byte type, while a record
  // has none. The type is put in front, low byte first, so a record of 100 bytes becomes a value
  // of 102.
  std::string value(2, '\0');
  value[0] = static_cast<char>(TYPE_COMPOSITE & 0xFF);
  value[1] = static_cast<char>(TYPE_COMPOSITE >> 8);
  value.append(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
  KRVSTATUS status = 0;
  const CKRVItemComposite composite(value.data(), static_cast<uint32_t>(value.size()), &status);
  if (status == 0) fonts->Load(&composite);
}

bool IsResourceLink(const CKRVCDRecord& record) {
  return record.GetKind() == CD_KIND_RESOURCE || record.GetKind() == CD_KIND_RESOURCE_V6;
}

// The walk over the bar's records: its own items, then the graphics behind them.
class ActionBarWalk {
 public:
  // The list is held by reference and `start` must be an iterator into it, so the list has to
  // outlive the walk and stay unchanged meanwhile.
  ActionBarWalk(NOTEHANDLE note, const CompositeRecordList& records, CompositeRecordList::const_iterator start)
      : m_note(note), m_records(records), m_at(start) {}

  // Handles records up to the first action or resource link, then takes the graphics, and answers
  // the first record it did not consume, or the end.
  CompositeRecordList::const_iterator Run() {
    for (; m_at != m_records.end() && !EndsBar(**m_at); ++m_at) Handle(**m_at);
    WriteGraphics();
    // Written after the walk, so the flag's word follows the colour record's value whichever of
    // the two records came first. With both bits set, "System" is written last.
    if (m_flags & EXT_BUTTON_NO_COLOUR) WriteText(m_note, "facbButtonColor", "none");
    if (m_flags & EXT_BUTTON_SYSTEM_COLOUR) WriteText(m_note, "facbButtonColor", "System");
    // Comes after WriteGraphics because the links written there are handed the same
    // cross-reference.
    WriteFieldCrossReference(m_xref, m_note);
    return m_at;
  }

 private:
  NOTEHANDLE m_note;
  const CompositeRecordList& m_records;
  // Shared by the loop in Run and by WriteGraphic; it only moves forward.
  CompositeRecordList::const_iterator m_at;
  CKRVFontList m_fonts;
  FieldCrossReference m_xref;
  uint32_t m_flags = 0;  // the extension's flags (0 without one)

  static bool EndsBar(const CKRVCDRecord& record) {
    // A resource link ends the bar's own items too, since the graphics are read from that place.
    // When no graphic bit is set, the walk leaves the link to the caller.
    return record.GetKind() == CD_KIND_ACTION || IsResourceLink(record);
  }

  void Handle(const CKRVCDRecord& record) {
    switch (record.GetKind()) {
      case CD_KIND_ACTION_BAR_EXTENSION: {
        const RecordFixedPart ext(RecordSpan(record), 0, EXT_LENGTH);
        if (!ext.IsRead()) return;
        // Kept beyond this record: the graphics and the button colour words are decided from it
        // once the loop has ended.
        m_flags = ext.Dword(EXT_FLAGS);
        WriteExtension(m_note, ext, m_fonts);
        return;
      }
      case CD_KIND_ACTION_BAR_COLOURS: {
        const RecordFixedPart colours(RecordSpan(record), 0, COL_LENGTH);
        if (colours.IsRead()) WriteColours(m_note, colours);
        return;
      }
      case CD_KIND_FONT_TABLE:
        LoadFontTable(record, &m_fonts);
        return;
      case CD_KIND_BORDER:
        // The marker is set only when the border items were written without an error.
        if (WriteBorderProperties(m_note, RecordSpan(record)) == 0) ItemSetNumber(m_note, "fHasBorderInfo", 1);
        return;
      default:
        return;
    }
  }

  // The button graphic, then the bar graphic, each a resource link where the walk stands.
  void WriteGraphics() {
    // The links don't say which graphic they are; the flag bits and this order do. With 0x30 the
    // first link is the button's and the second the bar's; with 0x20 alone the first link is the
    // bar's.
    if (m_flags & EXT_BUTTON_GRAPHIC) WriteGraphic("facbButtonGraphic");
    if (m_flags & EXT_BAR_GRAPHIC) WriteGraphic("facbBarGraphic");
  }
  void WriteGraphic(const char* prefix) {
    // The end must be tested before the iterator is dereferenced. Without a link here nothing is
    // written and the position stays, so the next graphic looks at the same record.
    if (m_at == m_records.end() || !IsResourceLink(**m_at)) return;
    WriteLinkProperties(m_note, prefix, **m_at, &m_xref);
    ++m_at;
  }
};

}  // namespace

// Starts at `*position`, or at the first record when `position` is null, and moves `*position` to
// where the walk stopped even if saving then fails. If the note can't be created, the position is
// left alone.
KRVSTATUS CQORDActionBar::WriteDocument(const CompositeRecordList& records,
                                        CompositeRecordList::const_iterator* position) {
  const DBHANDLE db = GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = NoteCreate(db, &note);
  if (status != 0) {
    ReportNoteOpenError(status, db);
    // The bit marks the error as already reported, as has just been done.
    return status | STATUS_REPORTED_BIT;
  }
  CKRVString name;
  LoadMessageString(MSG_QORD_ACTION_BAR, &name);
  WriteText(note, QORD_ITEM_FORM, kActionBarForm);
  ItemSetNumber(note, QORD_ITEM_SORT, 0);
  WriteTextItem(note, QORD_ITEM_NAME, name);
  ItemSetNumber(note, QORD_ITEM_ICON, kActionBarIcon);
  ActionBarWalk walk(note, records, position ? *position : records.begin());
  const auto stop = walk.Run();
  if (position) *position = stop;
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  status = SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, nullptr);
  // The note is closed whether or not it was saved; the answer is the status of the save.
  NoteClose(note);
  return status;
}
