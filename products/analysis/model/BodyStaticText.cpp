// The static text of a form body: the runs of the element's text collection, and one part
// per text record that holds more than blanks (layout text: one per layout-text record).
#include <cstring>
#include <algorithm>
#include <memory>
#include <string>

#include "core/items/LittleEndianWords.h"

#include "core/messages/MessageText.h"
#include "descriptions/RecordDescription.h"
#include "model/BodyParts.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/writer/RichTextField.h"
#include "rivov/note.h"

namespace {

// Every run is drawn in face 1 (the collection's font).
constexpr uint32_t kRunFontId = 0x08000001;

constexpr KRVSTATUS MSG_PASS_THRU_HTML = 74388;      // "%d. Pass-thru HTML"
constexpr KRVSTATUS MSG_STATIC_TEXT = 74389;         // "%d. Static Text"
constexpr KRVSTATUS MSG_LAYOUT_TEXT = 74569;         // "%d. Layout text"

// The collection "Text" below the node, made with its document when missing.
CQORDNode* TextCollection(CQORDNode* node) {
  CQORDNode* collection = nullptr;
  if (node->FindChildByName(MessageText(MSG_QORD_TEXT), &collection) == 0) return collection;
  auto* made = static_cast<CQORDStaticTextCollection*>(
      node->AddChild(std::make_unique<CQORDStaticTextCollection>(node->GetContext())));
  made->CreateDocument();
  return made;
}

// The part's document in a new note, its content the text record after a paragraph
// (`append` adds the text).
template <class AppendText>
KRVSTATUS WriteTextPart(CQORDNode* element, StaticTextParts& parts, AppendText append) {
  CQORDNode* collection = TextCollection(element);
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = CreateNodeDocument(element, &note)) return status;
  std::unique_ptr<CKRVRichTextField> writer;
  KRVSTATUS status = CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, "fsttContent", &writer);
  if (status == 0) {
    append(writer.get());
    auto* part = static_cast<CQORDStaticText*>(
        collection->AddChild(std::make_unique<CQORDStaticText>(element->GetContext())));
    status = part->WriteDocument(writer.get(), parts);
  }
  NoteClose(note);
  return status;
}

StaticTextParts PartsOf(const BodyPartContext& context) {
  StaticTextParts parts;
  parts.paragraph = context.paragraph;
  parts.hideFormula = context.hideText;
  return parts;
}

}  // namespace

std::string_view TextRecordText(const CKRVCDRecord& record) {
  ODS_TEXT_RECORD header{};
  const uint8_t* text = nullptr;
  if (ReadTextFixedPart(record, &header, &text) != 0) return {};
  const auto* chars = reinterpret_cast<const char*>(text);
  const size_t remaining = static_cast<size_t>(record.GetData() + record.GetLength() - text);
  const uint16_t stored = static_cast<uint16_t>(header.Header.Length - sizeof header);
  // A stored length short of the fixed part reads 0xFFFF: the text then runs to its end,
  // which is looked for within the record only.
  if (stored == 0xFFFF) return {chars, strnlen(chars, remaining)};
  return {chars, std::min<size_t>(stored, remaining)};
}

void AddStaticTextRun(std::vector<StaticTextRun>* runs, bool paragraphPending, std::string_view text) {
  const CKRVString chars(text.data(), text.size());
  if (!paragraphPending && !runs->empty()) {
    runs->back().text.Append(chars);
    return;
  }
  // The run's header: the text record's kind in the low word, its length in the high word.
  const uint32_t length = static_cast<uint32_t>(sizeof(ODS_TEXT_RECORD) + text.size()) & 0xFFFF;
  runs->push_back({static_cast<uint16_t>(CD_KIND_TEXT) | length << 16, kRunFontId, chars});
}

std::unique_ptr<CKRVCDRecord> MakeRunRecord(const StaticTextRun& run) {
  const size_t length = std::min<size_t>(run.text.GetLength(), 0xFFFF - sizeof(ODS_TEXT_RECORD));
  std::string bytes(sizeof(ODS_TEXT_RECORD), '\0');
  WriteLittleDword(reinterpret_cast<uint8_t*>(bytes.data()), run.header);
  WriteLittleDword(reinterpret_cast<uint8_t*>(bytes.data()) + sizeof(RECORD_WORD_HEADER), run.fontId);
  bytes.append(run.text.GetText(), length);
  return std::make_unique<CKRVCDRecord>(static_cast<int16_t>(run.header & 0xFFFF), bytes.data(),
                                        static_cast<uint16_t>(bytes.size()));
}

KRVSTATUS CQORDNode::AddStaticText(int32_t* counter, const CKRVCDRecord& text, const BodyPartContext& context,
                                   bool passThruHtml) {
  StaticTextParts parts = PartsOf(context);
  parts.sequence = ++*counter;
  parts.passThruHtml = passThruHtml;
  FormatMessageString(passThruHtml ? MSG_PASS_THRU_HTML : MSG_STATIC_TEXT, &parts.displayName, parts.sequence);
  return WriteTextPart(this, parts, [&](IKRVRichTextField* writer) {
    ODS_TEXT_RECORD header{};
    const std::string_view chars = TextRecordText(text);
    if (ReadTextFixedPart(text, &header) != 0 || chars.empty()) return;
    writer->NewParagraph(true);
    writer->AppendText(&header, chars.data(), static_cast<uint32_t>(chars.size()), false, 0);
  });
}

KRVSTATUS CQORDNode::AddLayoutText(int32_t count, const CKRVCDRecord& layoutText, const CKRVCDRecord& text,
                                   const BodyPartContext& context) {
  StaticTextParts parts = PartsOf(context);
  parts.sequence = count;
  parts.layoutText = RecordSpan(layoutText);
  FormatMessageString(MSG_LAYOUT_TEXT, &parts.displayName, 1);
  return WriteTextPart(this, parts, [&](IKRVRichTextField* writer) {
    ODS_TEXT_RECORD header{};
    const std::string_view chars = TextRecordText(text);
    if (ReadTextFixedPart(text, &header) == 0)
      writer->AppendText(&header, chars.data(), static_cast<uint32_t>(chars.size()), true, 0);
  });
}
