// The image-hotspot writer: one "CIMH00" document per area of an image map, from the records
// of the area's block: target, link, HTML attributes and name, alternate text, shape and
// points, and the code of its event.
#include <span>
#include <string>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "descriptions/SimpleAction.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDEventRecords.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "richtext/records/ResourceImageLayout.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"
#include "writers/FormulaCode.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kHotspotDocument{32, "CIMH00", 170};

// Indexed by the shape word of the area record. Shape 0 has no word, and WriteShape gives a number
// above 4 an empty word as well.
constexpr const char* kShapes[] = {"", "Rectangle", "Circle", "Polygon", "Default"};
// A point is two 16-bit coordinates; a rectangle or circle is two points.
constexpr uint32_t kPointBytes = 4;

// Both words are read low byte first and taken as signed, so the bytes 0A 00 FF FF give "(10,-1)".
std::string Coordinates(const uint8_t* point) {
  return "(" + std::to_string(static_cast<int16_t>(ReadLittleWord(point))) + "," +
         std::to_string(static_cast<int16_t>(ReadLittleWord(point + 2))) + ")";
}

// The points text of a shape, as far as the record holds its points.
std::string Points(uint16_t shape, CKRVRecordReader& cursor) {
  const uint8_t* bytes = nullptr;
  if (shape == AREA_SHAPE_RECT || shape == AREA_SHAPE_CIRCLE) {
    // Both points, 8 bytes, are taken at once, so a record that holds just one of them yields an
    // empty text and not half a shape.
    if (!cursor.Take(2 * kPointBytes, &bytes)) return "";
    return Coordinates(bytes) + " - " + Coordinates(bytes + kPointBytes);
  }
  if (shape != AREA_SHAPE_POLYGON) return "";
  // The first count - 1 points, each with its separator, the last separator dropped.
  uint16_t count = 0;
  if (!cursor.ReadWord(&count)) return "";
  std::string points;
  // With a count of 4 this takes three points, for instance "(0,0) - (10,0) - (10,10) - ". A
  // record that ends sooner stops the loop and keeps the points read so far.
  for (uint16_t i = 1; i < count && cursor.Take(kPointBytes, &bytes); ++i) points += Coordinates(bytes) + " - ";
  // Cuts the 3 characters of the last " - ". One point with its separator has at least 8
  // characters, so the test merely keeps an empty text from being shortened.
  if (points.size() > 3) points.resize(points.size() - 3);
  return points;
}

void WriteText(NOTEHANDLE note, const char* item, const std::string& text) {
  WriteTextItem(note, item, CKRVString(text.c_str()));
}

// The walk over one area's records, writing into the open document.
class ImageHotspotWalk {
 public:
  // Node, note and record list are borrowed and must outlive the walk.
  ImageHotspotWalk(CQORDImageHotspot* node, NOTEHANDLE note, int32_t sequence, CompositeRecordList& records)
      : m_node(node), m_note(note), m_sequence(sequence), m_records(records) {}

  // Handles the records after *position up to the End record, where it leaves *position.
  void Run(CompositeRecordList::iterator* position) {
    auto& at = *position;
    // Starts one past *position, which is the Begin of the area. The handler gets the iterator
    // itself because an event may use up several records.
    for (++at; at != m_records.end() && (*at)->GetKind() != CD_KIND_END; ++at) Handle(&at);
    // Follows the loop because the handlers gather their formulas and links in m_xref.
    WriteFieldCrossReference(m_xref, m_note);
  }

 private:
  CQORDImageHotspot* m_node;
  NOTEHANDLE m_note;
  int32_t m_sequence;
  CompositeRecordList& m_records;
  FieldCrossReference m_xref;

  void Handle(CompositeRecordList::iterator* at) {
    const CKRVCDRecord& record = ***at;
    switch (record.GetKind()) {
      case CD_KIND_DOUBLE_CLICK_TARGET:
      case CD_KIND_TARGET:
        WriteFormulaProperty(record, &m_xref, m_note, "fimhTarget");
        return;
      case CD_KIND_RESOURCE_LINK:
      case CD_KIND_RESOURCE:
        WriteLinkProperties(m_note, "flnk", record, &m_xref);
        return;
      case CD_KIND_ID_NAME:
        WriteName(record);
        return;
      case CD_KIND_ALT_TEXT:
      case CD_KIND_ALT_TEXT_V5: {
        std::string text;
        // A text that cannot be read leaves the item unwritten.
        if (ReadCountedText(record, ODS_ALT_TEXT, &text)) WriteText(m_note, "fimhAltText", text);
        return;
      }
      case CD_KIND_AREA:
        WriteShape(record);
        return;
      case CD_KIND_EVENT:
        WriteEventCode(at);
        return;
      default:
        return;
    }
  }

  void WriteName(const CKRVCDRecord& record) {
    WriteHtmlAttributes(RecordSpan(record), m_note, nullptr);
    std::string name;
    CKRVString display;
    // The display name begins with the number of the area, counted from 1, and goes on with the
    // name from the record; when that is unreadable or empty, the general hotspot message is used.
    FormatMessageText(MSG_QORD_PART_NUMBER, &display, static_cast<int>(m_sequence + 1));
    if (ReadCountedText(record, ODS_ID_NAME, &name) && !name.empty())
      display.Append(CKRVString(name.c_str()));
    else
      FormatMessageText(MSG_QORD_HOTSPOT, &display);
    // One text serves the three items and the node's key, so they must be changed together.
    for (const char* item : {QORD_ITEM_NAME, "fimhName", QORD_ITEM_KEY}) WriteTextItem(m_note, item, display);
    m_node->SetKey(display.GetText());
  }

  void WriteShape(const CKRVCDRecord& record) {
    RecordFixedPart part(RecordSpan(record), 0, AREA_FIXED_LENGTH);
    if (!part.IsRead()) return;
    const uint16_t shape = part.Word(AREA_SHAPE);
    const char* word = shape < std::size(kShapes) ? kShapes[shape] : "";
    WriteText(m_note, "fimhShape", word);
    // The cursor stands behind the fixed part, where the points lie, and Points reads on from
    // there.
    WriteText(m_note, "fimhPoints", Points(shape, part.Cursor()));
    ItemSetNumber(m_note, "fimhTab", part.Word(AREA_TAB_INDEX));
    // Extends the label begun in WriteDocument. AddImageHotspots reads it after the document is
    // written and uses it as the text of the link.
    if (*word) m_node->AppendToLinkLabel(word);
  }

  void WriteEventCode(CompositeRecordList::iterator* at) {
    const CKRVCDRecord& record = ***at;
    RecordFixedPart part(RecordSpan(record), ODS_EVENT);
    if (!part.IsRead()) return;
    const uint16_t action = part.Word(EVENT_ACTION_TYPE);
    // A script states its length in 32 bits, the other actions in 16 at the same offset. Reading
    // 32 bits for those would mix the next field into the length.
    const uint32_t length = action == EVENT_ACTION_SCRIPT ? part.Dword(EVENT_ACTION_LENGTH)
                                                          : part.Word(EVENT_ACTION_LENGTH);
    const uint8_t* code = nullptr;
    const bool inRecord = part.Cursor().Take(length, &code);
    const char* type = "";
    if (action == EVENT_ACTION_FORMULA && inRecord) {
      WriteFormulaCode(m_note, "fccdFormula", std::span(code, length), &m_xref);
      type = "Formula";
    } else if (action == EVENT_ACTION_OPAQUE && inRecord) {
      // The event holds the actions without their type word, so it is put in front: 20 bytes of
      // actions are passed on as 22.
      std::string actions = WordBytes(TYPE_ACTION) + std::string(reinterpret_cast<const char*>(code), length);
      DescribeSimpleActions(actions.data(), static_cast<uint32_t>(actions.size()), m_note, "fccdAction");
      type = "Simple_Action";
    } else if (action == EVENT_ACTION_SCRIPT && inRecord) {
      const CKRVString script(reinterpret_cast<const char*>(code), length);
      CreateCodeCompoundText(m_note, "fccdScript", script, CODE_RIVOVSCRIPT);
      m_node->AddScriptChunks(script, nullptr, true);
      type = "Script";
    } else if (action == EVENT_ACTION_JAVASCRIPT) {
      // There is a record before this one, since Run starts behind the area's Begin.
      auto before = std::prev(*at);
      WriteEventProperties(m_note, m_records, &before, &m_xref, nullptr);
      // Moves on only when the call really used up records, so that Run resumes behind them;
      // otherwise the walk stays on this event.
      if (before != m_records.end() && before != std::prev(*at)) *at = before;
    }
    WriteText(m_note, "fccdType", type);
  }

  // Low byte first, the order in which the records store their words: 0x0102 becomes the bytes 02
  // 01.
  static std::string WordBytes(uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  }
};

}  // namespace

// Called with *position on the Begin of an area and leaves it on the End, or at the end of the
// list when the body stops inside the area. If the document cannot be created or first saved,
// *position does not move.
KRVSTATUS CQORDImageHotspot::WriteDocument(int32_t sequence, CompositeRecordList& records,
                                           CompositeRecordList::iterator* position, ORIGINATORID* originator) {
  if (*position == records.end()) return 0;
  m_linkLabel.AssignCString("");
  FormatMessageText(MSG_QORD_PART_NUMBER, &m_linkLabel, static_cast<int>(sequence));
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = CreatePartDocument(this, kHotspotDocument, sequence, &note);
  if (status != 0) return status;
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  status = SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, nullptr);
  if (status == 0) {
    // The second save has to follow the walk, as it stores the items written there and fills
    // *originator, from which the caller makes its link.
    ImageHotspotWalk(this, note, sequence, records).Run(position);
    status = SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, originator);
  }
  NoteClose(note);
  return status;
}
