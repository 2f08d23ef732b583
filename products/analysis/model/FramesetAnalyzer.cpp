// The frameset analyzer: the "CFRA00" document with the frameset's names, window title,
// composite application, border and spacing, and a walk over $FrameSet that hands each frame,
// with the row and column sizes that apply to it, to the frame analyzer.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "helpers/TitleAliases.h"
#include "model/AnalyzerServices.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/routines/FontList.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/FramesetLayout.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "writers/CodeProperties.h"
#include "writers/ColourProperty.h"
#include "writers/FormulaCode.h"
#include "xref/FieldCrossReference.h"

namespace {

// The document of a frameset.
constexpr ElementIdentity kFrameset = {15, "CFRA00", 19};

// Which stored settings count: bits of the flags' first byte, and of the theme byte (the
// platform's values).
enum : uint8_t { FLAG_BORDER_COLOUR = 0x40, FLAG_SPACING = 0x08, THEME_BORDER_WIDTH = 0x04 };

constexpr char kDefault[] = "Default";

typedef std::vector<FramesetSizeEntry> SizeStack;
typedef std::vector<uint16_t> CountStack;

// Stack operations that treat an empty stack as having nothing on top.
template <class Entry>
const Entry* Top(const std::vector<Entry>& stack) {
  return stack.empty() ? nullptr : &stack.back();
}
template <class Entry>
void Pop(std::vector<Entry>* stack) {
  if (!stack->empty()) stack->pop_back();
}
uint16_t TopCount(const CountStack& stack) { return stack.empty() ? 0 : stack.back(); }
void DecreaseTop(CountStack* stack) {
  if (!stack->empty()) --stack->back();
}
void PushCopyOfTop(SizeStack* stack) {
  if (!stack->empty()) stack->push_back(stack->back());
}

// Reads `count` size entries at the cursor (as many as the record holds) and, when `push`,
// puts them on the stack with the first on top.
void ReadSizes(CKRVRecordReader& cursor, uint16_t count, bool push, SizeStack* stack) {
  SizeStack read;
  const uint8_t* entry = nullptr;
  for (uint16_t i = 0; i < count && cursor.Take(FRAMESET_SIZE_ENTRY, &entry); ++i)
    read.push_back({ReadLittleWord(entry), ReadLittleWord(entry + 2)});
  if (push) stack->insert(stack->end(), read.rbegin(), read.rend());
}

void WriteText(NOTEHANDLE note, const char* item, const std::string& text) {
  WriteTextItem(note, item, CKRVString(text.c_str()));
}

// Border width and colour, theme and spacing of the outermost frameset.
void WriteFramesetProperties(NOTEHANDLE note, const RecordFixedPart& part) {
  const uint8_t flags = part.Byte(FRAMESET_FLAGS);
  const uint8_t theme = part.Byte(FRAMESET_THEME);
  WriteText(note, "ffraBorderWidth",
            theme & THEME_BORDER_WIDTH ? std::to_string(part.Word(FRAMESET_BORDER_WIDTH)) : kDefault);
  if (flags & FLAG_BORDER_COLOUR)
    WriteColourProperty(note, "ffraBorderColor",
                        std::span(part.GetBytes() + FRAMESET_BORDER_COLOR, COLOUR_VALUE_BYTES));
  else
    WriteText(note, "ffraBorderColor", kDefault);
  WriteText(note, "ffraThemeSetting", std::to_string(theme));
  if (flags & FLAG_SPACING)
    ItemSetNumber(note, "ffraFrameSpacing", part.Word(FRAMESET_SPACING_WIDTH));
  else
    WriteText(note, "ffraFrameSpacing", kDefault);
}

// The walk over $FrameSet: four stacks (row and column sizes; rows and columns left per open
// frameset) decide which sizes apply to each frame. A stack found empty has no entry on top
// and pops nothing, so records out of the declared layout read nothing past the stacks.
class FramesetWalk {
 public:
  FramesetWalk(CQORDFrameset* frameset, NOTEHANDLE note, const CompositeRecordList& records, const CKRVFontList* fonts,
               FieldCrossReference* xref)
      : m_frameset(frameset), m_note(note), m_records(records), m_fonts(fonts), m_xref(xref) {}

  // The frames met.
  int32_t Run() {
    for (auto record = m_records.begin(); record != m_records.end();) {
      const int16_t kind = (*record)->GetKind();
      if (kind == CD_KIND_FRAME) {
        record = Frame(record);
        continue;
      }
      if (kind == CD_KIND_FRAMESET) Frameset(record);
      ++record;
    }
    return m_frames;
  }

 private:
  CQORDFrameset* m_frameset;
  NOTEHANDLE m_note;
  const CompositeRecordList& m_records;
  const CKRVFontList* m_fonts;
  FieldCrossReference* m_xref;
  SizeStack m_rowSizes, m_columnSizes;
  CountStack m_rowsLeft, m_columnsLeft;
  int32_t m_frames = 0;
  bool m_firstSeen = false;

  // A frameset record too short for its fixed part is passed over.
  void Frameset(CompositeRecordList::const_iterator record) {
    RecordFixedPart part(RecordSpan(**record), 0, FRAMESET_LENGTH);
    if (!part.IsRead()) return;
    if (m_firstSeen) {
      Nested(part);
    } else {
      First(part, std::next(record));
      m_firstSeen = true;
    }
  }

  void First(RecordFixedPart& part, CompositeRecordList::const_iterator next) {
    m_rowsLeft.push_back(part.Word(FRAMESET_ROW_COUNT));
    m_columnsLeft.push_back(part.Word(FRAMESET_COLUMN_COUNT));
    WriteFramesetProperties(m_note, part);
    ReadSizes(part.Cursor(), part.Word(FRAMESET_ROW_COUNT), true, &m_rowSizes);
    ReadSizes(part.Cursor(), part.Word(FRAMESET_COLUMN_COUNT), true, &m_columnSizes);
    DeleteHtmlAttributes(m_note);
    if (next != m_records.end() && (*next)->GetKind() == CD_KIND_ID_NAME)
      WriteHtmlAttributes(RecordSpan(**next), m_note, nullptr);
  }

  // A frameset nested in the place of a frame of the one around it.
  void Nested(RecordFixedPart& part) {
    const uint16_t rows = part.Word(FRAMESET_ROW_COUNT);
    const uint16_t columns = part.Word(FRAMESET_COLUMN_COUNT);
    if (TopCount(m_rowsLeft) > 1) {
      DecreaseTop(&m_rowsLeft);
      if (rows > 1) {
        PushCopyOfTop(&m_columnSizes);
        Pop(&m_rowSizes);
      }
    } else if (TopCount(m_columnsLeft) > 1) {
      DecreaseTop(&m_columnsLeft);
      if (columns > 1) {
        PushCopyOfTop(&m_rowSizes);
        Pop(&m_columnSizes);
      }
    } else if (!m_rowsLeft.empty()) {
      Pop(&m_rowsLeft);
      Pop(&m_columnsLeft);
      if (rows > 1) Pop(&m_rowSizes);
      if (columns > 1) Pop(&m_columnSizes);
    }
    m_rowsLeft.push_back(rows);
    m_columnsLeft.push_back(columns);
    ReadSizes(part.Cursor(), rows, rows > 1, &m_rowSizes);
    ReadSizes(part.Cursor(), columns, columns > 1, &m_columnSizes);
  }

  // Hands the frame over and answers the record the walk goes on with.
  CompositeRecordList::const_iterator Frame(CompositeRecordList::const_iterator record) {
    const bool inFrameset = !m_rowsLeft.empty();
    auto position = record;
    auto* frame =
        static_cast<CQORDFrame*>(m_frameset->AddChild(std::make_unique<CQORDFrame>(m_frameset->GetContext())));
    const FrameHandover handover{m_frames,
                                 &m_records,
                                 &position,
                                 inFrameset ? Top(m_columnSizes) : nullptr,
                                 inFrameset ? Top(m_rowSizes) : nullptr,
                                 m_fonts,
                                 m_xref};
    AnalyzeFrame(frame, handover);
    ++m_frames;
    if (inFrameset) FrameDone();
    return position == record ? std::next(record) : position;
  }

  void FrameDone() {
    if (TopCount(m_rowsLeft) > 1) {
      Pop(&m_rowSizes);
      DecreaseTop(&m_rowsLeft);
    } else if (TopCount(m_columnsLeft) > 1) {
      Pop(&m_columnSizes);
      DecreaseTop(&m_columnsLeft);
    } else {
      Pop(&m_rowSizes);
      Pop(&m_columnSizes);
      Pop(&m_rowsLeft);
      Pop(&m_columnsLeft);
    }
  }
};

// "ffraFramesetTitle" from a window title stored as a formula; false when there is none or
// it cannot be turned into text (the item deleted then).
bool WriteWindowTitle(NOTEHANDLE note, NOTEHANDLE designNote, FieldCrossReference* xref) {
  uint16_t type = 0;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  KRVSTATUS status =
      ItemInfo(designNote, "$WindowTitle", ItemNameLength("$WindowTitle"), nullptr, &type, &value, &length);
  const auto* bytes = status == 0 && type == TYPE_FORMULA ? static_cast<const uint8_t*>(MemLock(value)) : nullptr;
  length = bytes ? std::min(length, MemSize(value)) : 0;
  status = length >= sizeof type
               ? WriteFormulaCode(note, "ffraFramesetTitle", std::span(bytes + sizeof type, length - sizeof type), xref)
               : STATUS_ITEM_NOT_FOUND;
  if (bytes) MemUnlock(value);
  if (status != 0) DeleteItemAll(note, "ffraFramesetTitle");
  return status == 0;
}

// The text item `from` of the design note as `to`, or `to` deleted when it is missing.
void CopyTextOrDelete(NOTEHANDLE note, NOTEHANDLE designNote, const char* from, const char* to) {
  CKRVString text;
  if (ReadTextItem(designNote, from, text) == 0)
    WriteTextItem(note, to, text);
  else
    DeleteItemAll(note, to);
}

void LoadFonts(NOTEHANDLE designNote, CKRVFontList* fonts) {
  std::unique_ptr<CKRVItemValue> value;
  if (ReadItemValue(designNote, "$Fonts", nullptr, &value) == 0) fonts->Load(value.get());
}

}  // namespace

int32_t CQORDFrameset::GetKind() const { return kFrameset.kind; }

KRVSTATUS CQORDFrameset::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  FieldCrossReference xref;
  WriteElementIdentity(note, kFrameset);
  WriteTitleAliasesAndComment(note, designNote, "ffra");
  std::vector<CKRVString> options;
  if (WriteWindowTitle(note, designNote, &xref)) options.emplace_back("Title_Formula");
  CopyTextOrDelete(note, designNote, "$CompAppName", "ffraFramesetCompositeApp");
  CopyTextOrDelete(note, designNote, "$CompAppPageName", "ffraFramesetCompositeAppPage");
  KRVSTATUS status = 0;
  const CKRVItemComposite frameset(designNote, "$FrameSet", &status);
  CKRVFontList fonts;
  LoadFonts(designNote, &fonts);
  int32_t frames = 0;
  if (status == 0) frames = FramesetWalk(this, note, frameset.GetRecords(), &fonts, &xref).Run();
  ItemSetNumber(note, "ffraFrames", frames);
  WriteTextListFromList(note, "ffraOptions", options);
  WriteFieldCrossReference(xref, note);
  return 0;
}
