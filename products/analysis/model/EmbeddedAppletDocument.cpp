// The applet writer: the "CEMA00" document of a Java applet met in an element's body, with
// its options, placement, code base and class, parameters and files, the alternate text and
// HTML formulas of the records after it, its resource and its hide-when items.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "items/NameListItem.h"
#include "model/BodyParts.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDElementPartRecords.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "richtext/records/HotspotLayout.h"
#include "writers/CodeProperties.h"
#include "writers/KeywordTables.h"
#include "writers/LayoutProperties.h"
#include "writers/LinkProperties.h"
#include "writers/VisibilityProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kAppletDocument{33, "CEMA00", 114};

// The applet's flags and their option words.
constexpr BitKeyword kAppletOptions[] = {{0x02, "CORBA"}, {0x04, "SSL"}, {0x10, "IncludeCORBA"}};
// An applet's HTML formula gives its HTML (the attribute flag) or, with this flag, the HTML
// shown where applets do not run.
constexpr uint16_t HTML_FORMULA_ALTERNATE_HTML = 0x0002;

// A parameter as stored: its name and its compiled value formula (empty: no value).
struct AppletParameter {
  CKRVString name;
  std::span<const uint8_t> formula;
};
// The applet's variable data: four texts (the first and the fourth, the object name, passed
// over), the parameters and the file names, in stored order.
struct AppletData {
  CKRVString codeBase;
  CKRVString baseClass;
  std::vector<AppletParameter> parameters;
  std::vector<CKRVString> files;
};

bool TakeText(CKRVRecordReader& cursor, uint16_t length, CKRVString* text) {
  const uint8_t* bytes = nullptr;
  if (!cursor.Take(length, &bytes)) return false;
  *text = CKRVString(reinterpret_cast<const char*>(bytes), length);
  return true;
}

bool ReadTexts(const RecordFixedPart& object, CKRVRecordReader& cursor, AppletData* out) {
  CKRVString passedOver;
  return TakeText(cursor, object.Word(ACTIVE_OBJECT_TEXT_LENGTHS), &passedOver) &&
         TakeText(cursor, object.Word(ACTIVE_OBJECT_TEXT_LENGTHS + 2), &out->codeBase) &&
         TakeText(cursor, object.Word(ACTIVE_OBJECT_TEXT_LENGTHS + 4), &out->baseClass) &&
         TakeText(cursor, object.Word(ACTIVE_OBJECT_TEXT_LENGTHS + 6), &passedOver);
}

bool ReadParameters(uint16_t count, CKRVRecordReader& cursor, std::vector<AppletParameter>* out) {
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t header[ACTIVE_PARAMETER_LENGTH];
    AppletParameter parameter;
    const uint8_t* formula = nullptr;
    if (!cursor.ReadOds(ODS_ACTIVE_PARAMETER, header, sizeof header) ||
        !TakeText(cursor, ReadLittleWord(header + ACTIVE_PARAMETER_NAME_LENGTH), &parameter.name))
      return false;
    const uint16_t formulaLength = ReadLittleWord(header + ACTIVE_PARAMETER_FORMULA_LENGTH);
    if (!cursor.Take(formulaLength, &formula)) return false;
    parameter.formula = {formula, formulaLength};
    out->push_back(std::move(parameter));
  }
  return true;
}

void ReadFiles(uint16_t count, CKRVRecordReader& cursor, std::vector<CKRVString>* out) {
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t header[ACTIVE_STORAGE_LINK_LENGTH];
    CKRVString name;
    if (!cursor.ReadOds(ODS_ACTIVE_STORAGE_LINK, header, sizeof header) ||
        !TakeText(cursor, ReadLittleWord(header + ACTIVE_STORAGE_LINK_TEXT_LENGTH), &name))
      return;
    out->push_back(std::move(name));
  }
}

// Reads the parts in order, up to the first one that runs past the data.
AppletData ReadAppletData(const RecordFixedPart& object, std::span<const uint8_t> data) {
  AppletData out;
  CKRVRecordReader cursor(data.data(), static_cast<uint32_t>(data.size()));
  if (ReadTexts(object, cursor, &out) &&
      ReadParameters(object.Word(ACTIVE_OBJECT_PARAMETER_COUNT), cursor, &out.parameters))
    ReadFiles(object.Word(ACTIVE_OBJECT_STORAGE_LINK_COUNT), cursor, &out.files);
  return out;
}

// The formula's text, its field names joined to `xref`.
CKRVString FormulaText(std::span<const uint8_t> formula, FieldCrossReference* xref) {
  const auto length = static_cast<uint16_t>(std::min<size_t>(formula.size(), UINT16_MAX));
  xref->ScanFormula(formula.data(), length);
  CKRVString text;
  DecompileFormula(formula.data(), length, &text);
  return text;
}

// What the walk hands over of one applet.
struct AppletInput {
  std::span<const uint8_t> object;
  std::span<const uint8_t> data;
  const BodyPosition& position;
  const BodyPartContext& context;
  const CKRVCDRecord* resource;
};

// The writer of one applet's items into the open document.
class AppletItems {
 public:
  AppletItems(NOTEHANDLE note, const AppletInput& input) : m_note(note), m_input(input) {}

  void Write(int32_t sequence) {
    CKRVString name;
    FormatMessageText(MSG_QORD_APPLET, &name, static_cast<int>(sequence + 1));
    WriteTextListItem(m_note, QORD_ITEM_NAME, name);
    const RecordFixedPart object(m_input.object, ODS_ACTIVE_OBJECT);
    WriteFixedItems(object);
    const AppletData data = ReadAppletData(object, object.IsRead() ? m_input.data : std::span<const uint8_t>());
    WriteCode(data);
    WriteFollowingRecords();
    WriteOptions2(data.parameters.size());
    if (m_input.resource) {
      WriteLinkProperties(m_note, "femaRsrc", *m_input.resource, &m_xref);
      DeleteItemAll(m_note, "femaRsrcType");
      DeleteItemAll(m_note, "femaRsrcClass");
    }
    WriteFieldCrossReference(m_xref, m_note);
    WriteHideWhenProperties(m_note, m_input.context.paragraph, m_input.context.hideFormula);
  }

 private:
  NOTEHANDLE m_note;
  const AppletInput& m_input;
  FieldCrossReference m_xref;
  bool m_html = false;
  bool m_alternateHtml = false;

  void WriteText(const char* item, const char* text) { WriteTextItem(m_note, item, CKRVString(text)); }

  void WriteFixedItems(const RecordFixedPart& object) {
    std::vector<CKRVString> options;
    AddBitKeywords(object.Dword(ACTIVE_OBJECT_FLAGS), kAppletOptions, &options);
    WriteNameListItem(m_note, "femaOptions", options);
    WriteText("fplaWidthOptions", object.Byte(ACTIVE_OBJECT_WIDTH_UNITS) ? "Percent" : "Pixels");
    WriteText("fplaHeightOptions", object.Byte(ACTIVE_OBJECT_HEIGHT_UNITS) ? "Percent" : "Pixels");
    WritePlacementProperties(m_note, object.Dword(ACTIVE_OBJECT_WIDTH), object.Dword(ACTIVE_OBJECT_HEIGHT));
  }

  void WriteCode(const AppletData& data) {
    if (!data.codeBase.IsEmpty()) WriteTextItem(m_note, "femaCodeBase", data.codeBase);
    if (!data.baseClass.IsEmpty()) WriteTextItem(m_note, "femaBaseClass", data.baseClass);
    for (const AppletParameter& parameter : data.parameters)
      CreateCodeCompoundText(m_note, "femaParams", ParameterText(parameter), CODE_APPEND | CODE_RIVOVSCRIPT);
    if (!data.files.empty()) WriteTextListFromList(m_note, "femaFiles", data.files);
  }

  // "name=value"; a name stored with its "=" keeps just that one.
  CKRVString ParameterText(const AppletParameter& parameter) {
    CKRVString text = parameter.name;
    if (parameter.formula.empty()) return text;
    const std::string name = text.GetText();
    if (name.empty() || name.back() != '=') text.Append(CKRVString("="));
    text.Append(FormulaText(parameter.formula, &m_xref));
    return text;
  }

  // The records after the hotspot record, up to the hotspot's end. The walk's cursor stays
  // on the hotspot record: the walk passes these kinds over itself, and any other record in
  // between remains the walk's.
  void WriteFollowingRecords() {
    const BodyPosition& position = m_input.position;
    if (!position.body || !position.at) return;
    const CompositeRecordList& records = position.Records();
    if (*position.at == records.end()) return;
    CKRVString alternateText;
    for (auto at = std::next(*position.at); at != records.end(); ++at) {
      const CKRVCDRecord& record = **at;
      if (record.GetKind() == CD_KIND_HOTSPOT_END) break;
      if (record.GetKind() == CD_KIND_ALT_TEXT)
        AppendAlternateText(record, &alternateText);
      else if (record.GetKind() == CD_KIND_HTML_FORMULA)
        WriteHtmlFormula(record);
      else if (record.GetKind() == CD_KIND_ID_NAME)
        WriteHtmlAttributes(RecordSpan(record), m_note, nullptr);
    }
    if (!alternateText.IsEmpty()) WriteTextItem(m_note, "femaAlt", alternateText);
  }

  // Entries are separated by line feeds.
  static void AppendAlternateText(const CKRVCDRecord& record, CKRVString* text) {
    std::string entry;
    if (!ReadCountedText(record, ODS_ALT_TEXT, &entry)) return;
    if (!text->IsEmpty()) text->Append(CKRVString("\n"));
    text->Append(CKRVString(entry.data(), entry.size()));
  }

  void WriteHtmlFormula(const CKRVCDRecord& record) {
    RecordFixedPart part(RecordSpan(record), ODS_HTML_FORMULA);
    if (!part.IsRead()) return;
    const uint16_t flags = part.Word(HTML_FORMULA_FLAGS);
    if (!(flags & (HTML_FORMULA_ATTRIBUTES | HTML_FORMULA_ALTERNATE_HTML))) return;
    const std::span<const uint8_t> formula(part.Cursor().GetCursor(), part.Cursor().GetRemaining());
    const CKRVString text = FormulaText(formula, &m_xref);
    if (flags & HTML_FORMULA_ATTRIBUTES) {
      CreateCodeCompoundText(m_note, "femaHTML", text, CODE_APPEND | CODE_FORMULA);
      m_html = true;
    }
    if (flags & HTML_FORMULA_ALTERNATE_HTML) {
      CreateCodeCompoundText(m_note, "femaALTHTML", text, CODE_APPEND | CODE_FORMULA);
      m_alternateHtml = true;
    }
  }

  void WriteOptions2(size_t parameters) {
    std::vector<CKRVString> options(parameters, CKRVString("params"));
    if (m_html) options.emplace_back("HTML");
    if (m_alternateHtml) options.emplace_back("ALTHTML");
    WriteNameListItem(m_note, "femaOptions_2", options);
  }
};

}  // namespace

KRVSTATUS AnalyzeEmbeddedApplet(CQORDEmbeddedApplet* node, int32_t sequence, std::span<const uint8_t> activeObject,
                                std::span<const uint8_t> data, const BodyPosition& position,
                                const BodyPartContext& context, ORIGINATORID* originator,
                                const CKRVCDRecord* resource) {
  const AppletInput input{activeObject, data, position, context, resource};
  return WritePartDocument(
      node, kAppletDocument, sequence, [&](NOTEHANDLE note) { AppletItems(note, input).Write(sequence); },
      originator);
}
