// Record-structured items: their record children, their comparison, and the text of a
// file element's "$FileData".
#include "compare/nodes/DIFFCompositeItemNodeData.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "compare/composite/RecordChildren.h"
#include "compare/nodes/ChildComparison.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/nodes/TextPropertyLines.h"
#include "compare/options/ExpertMode.h"
#include "compare/records/CDRecordNodeData.h"
#include "core/design/DesignElementKind.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "design/filedata/FileData.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordReader.h"

namespace {

// The item compared record by record even when its bytes are equal.
constexpr char ASSIST_ACTION_ITEM[] = "$AssistAction";
// Where a record's data size stands, and the most text a file's data shows.
constexpr uint32_t RECORD_DATA_SIZE_OFFSET = 6;
constexpr uint32_t FILE_TEXT_MAX_BYTES = 0xFFFF;
constexpr KRVSTATUS MSG_FILE_DATA = 70656;  // "Data"

bool SameNameNoCase(const CKRVString& name, const char* fixed) {
  return SameText(name.GetText(), static_cast<uint32_t>(name.GetLength()), fixed,
                  static_cast<uint32_t>(std::strlen(fixed)), COMPARE_TEXT_NOCASE);
}

// A file resource shows its file as text when its title ends in one of these.
bool HasTextExtension(NOTEHANDLE note) {
  // The match is on the text after the last dot and respects case: "a.b.xml" gives "xml" and
  // passes, while "A.XML", a title without a dot and an unreadable title do not.
  CKRVString title;
  if (ReadTextItem(note, "$TITLE", title)) return false;
  const std::string_view text(title.GetText(), title.GetLength());
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = text.substr(dot + 1);
  for (const char* wanted : {"xml", "java", "properties"})
    if (extension == wanted) return true;
  return false;
}

// Whether a design element's file is shown as text, and whether that text is UTF-8.
void FileTextFlags(NOTEHANDLE note, bool* text, bool* utf8) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  *text = *utf8 = false;
  // A note whose kind cannot be read keeps both flags false, so its file gets no text line.
  if (GetDesignElementKind(note, &kind)) return;
  switch (kind) {
    case DESIGN_KIND_FILE_RESOURCE:
      *text = HasTextExtension(note);
      return;
    case DESIGN_KIND_STYLE_SHEET:
    case DESIGN_KIND_THEME:
      *text = true;
      return;
    case DESIGN_KIND_XPAGE:
    case DESIGN_KIND_COMPOSITE_APPLICATION:
    case DESIGN_KIND_WIRING_PROPERTIES:
    case DESIGN_KIND_COMPONENT:
    case DESIGN_KIND_CUSTOM_CONTROL:
    case DESIGN_KIND_JAVA_FILE:
    case DESIGN_KIND_PROPERTIES_FILE:
      *text = *utf8 = true;
      return;
    default:
      return;
  }
}

}  // namespace

// Appends the data of each record with this signature to `out`, in list order and with no
// separator, so text split over several records comes out joined. `fixedLength` is the size of the
// structure in front of the data. With `toNul`, each record's data ends at its own first NUL, not
// the joined text at the first one overall.
void AppendRecordData(const CompositeRecordList& records, uint16_t signature, uint16_t fixedLength, bool toNul,
                      std::string& out) {
  for (const auto& record : records) {
    if (static_cast<uint16_t>(record->GetKind()) != signature || !record->GetData()) continue;
    const uint32_t length = record->GetLength();
    // The record must hold both its fixed part and the size word at bytes 6 and 7. This keeps the
    // read below inside the record and `length - fixedLength` from wrapping below zero.
    if (length < std::max<uint32_t>(fixedLength, RECORD_DATA_SIZE_OFFSET + sizeof(uint16_t))) continue;
    // The stored size is capped by what the record really holds: with a fixed part of 18, a length
    // of 118 and a size word of 300, 100 bytes are taken.
    const uint32_t size =
        std::min<uint32_t>(ReadLittleWord(record->GetData() + RECORD_DATA_SIZE_OFFSET), length - fixedLength);
    const char* data = reinterpret_cast<const char*>(record->GetData() + fixedLength);
    out.append(data, toNul ? strnlen(data, size) : size);
  }
}

CDIFFCompositeItemNodeData::CDIFFCompositeItemNodeData(NOTEHANDLE note, const char* name, uint16_t type)
    : CDIFFItemNodeData(note, name) {
  m_dataType = type;
  // The flags stay at their defaults for other items and without a note; AddValueLines relies on
  // them to pick out file data.
  if (note && SameNameNoCase(GetName(), FILE_DATA_ITEM)) FileTextFlags(note, &m_fileDataText, &m_fileDataUtf8);
}

KRVSTATUS CDIFFCompositeItemNodeData::LoadValue() {
  // The loaded value is kept, so building children and showing lines share one read of the item.
  if (m_value) return 0;
  KRVSTATUS status = 0;
  m_value = std::make_shared<CKRVItemComposite>(m_note, GetName().GetText(), &status);
  // A failed load leaves no half-read value behind, so the next call tries again and reports its
  // own status.
  if (status) m_value.reset();
  return status;
}

void CDIFFCompositeItemNodeData::BuildChildren(NodeDataList& children, int32_t mode) {
  if (const KRVSTATUS status = LoadValue()) {
    auto error = std::make_unique<CDIFFErrorNodeData>(status);
    error->m_parent = this;
    children.push_back(std::move(error));
    return;
  }
  // Mode 0 follows the expert mode setting; otherwise bit 0 decides, so mode 1 is flat and mode 2
  // is nested whatever the setting.
  const bool flat = mode == 0 ? ReadCompareExpertMode() > 0 : (mode & 0x1) != 0;
  BuildRecordChildren(m_dataType, m_value->GetRecords(), m_note, m_value, !flat, this, children);
}

void CDIFFCompositeItemNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant,
                                                 uint32_t flags) {
  if (!SameNameNoCase(GetName(), ASSIST_ACTION_ITEM)) {
    CDIFFItemNodeData::CompareContents(other, exact, significant, flags);
    // Equal bytes settle the comparison; records are built only when they differ.
    if (*exact == COMPARE_STATE_SAME) return;
  }
  NodeDataList mine, theirs;
  // Mode 0 on both sides reads the same setting, so both lists are built alike, as pairing by
  // position needs.
  BuildChildren(mine, 0);
  other->BuildChildren(theirs, 0);
  CompareChildrenByPosition(mine, theirs, exact, significant);
  // The children were built on the note handles, so they go before the notes are released.
  mine.clear();
  theirs.clear();
  ReleaseNote();
  other->ReleaseNote();
}

void CDIFFCompositeItemNodeData::AddValueLines(const ItemInstance&) {
  if (!m_fileDataText || LoadValue()) return;
  std::string file;
  AppendRecordData(m_value->GetRecords(), FILE_RECORD_SEGMENT, OwnOdsLength(FILE_SEGMENT_STRUCTURE), false, file);
  if (m_fileDataUtf8) {
    std::vector<uint8_t> text;
    // Translation can change the byte count, so it comes before the cut to the limit.
    TranslateText(file.data(), static_cast<uint32_t>(file.size()), TRANSLATE_UTF8_TO_LMBCS, text);
    file.assign(text.begin(), text.end());
  }
  // Whole characters only, within what one text property shows.
  if (file.size() > FILE_TEXT_MAX_BYTES)
    file.resize(WholeCharBytes(file.data(), FILE_TEXT_MAX_BYTES, NativeCharSetInfo()));
  AddTextProperty(m_lines, MSG_FILE_DATA, file);
}
