// Simple values, texts and text lists: their suffixes and value lines.
#include "compare/nodes/DIFFValueItemNodeData.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "compare/diff/SplitLines.h"
#include "compare/nodes/DIFFLSTextNodeData.h"
#include "compare/nodes/DisplaySuffix.h"
#include "compare/nodes/ItemMessages.h"
#include "compare/options/ExpertMode.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/item.h"
#include "rivov/text.h"

namespace {

// The platform's text of an item in the property lines: at most this many bytes.
constexpr uint16_t SIMPLE_VALUE_TEXT_BYTES = 1024;
constexpr char FLAGS_ITEM_NAME[] = "$Flags";

// Ignores case, so "$FLAGS" matches too; the -1 leaves the terminating zero of the constant out of
// the length.
bool IsFlagsItem(const CKRVString& name) {
  return SameText(name.GetText(), static_cast<uint32_t>(name.GetLength()), FLAGS_ITEM_NAME, sizeof FLAGS_ITEM_NAME - 1,
                  COMPARE_TEXT_NOCASE);
}

void AddTextLines(CDIFFNodeData& node, const CKRVString& text) {
  CKRVRecordReader reader(text.GetText(), static_cast<uint32_t>(text.GetLength()));
  // The length parameter has 16 bits: without the cap a text of 65536 bytes would wrap to a length
  // of 0.
  node.AddPropertyMultiLineText(MSG_ITEM_VALUE, reader, static_cast<uint16_t>(std::min<size_t>(text.GetLength(), 0xFFFF)));
}

}  // namespace

void CDIFFSuffixItemNodeData::GetDisplayText(std::u16string& out) const {
  CDIFFItemNodeData::GetDisplayText(out);
  // A suffix of single-byte characters fits exactly at its longest: 6 bytes of blanks and bracket,
  // 22 of value, 3 dots and the closing bracket make 32. Wider characters or joined "$Flags" words
  // can exceed this and lose their end here.
  const uint32_t fit = static_cast<uint32_t>(std::min(m_suffix.GetLength(), DISPLAY_SUFFIX_MAX_BYTES));
  // The limit counts bytes, so it can fall inside a multi-byte character; WholeCharBytes moves the
  // cut to a character boundary before the conversion.
  out += TextToWideString(m_suffix.GetText(), static_cast<int32_t>(WholeCharBytes(m_suffix.GetText(), fit, NativeCharSetInfo())));
}

CDIFFSimpleItemNodeData::CDIFFSimpleItemNodeData(NOTEHANDLE note, const char* name)
    : CDIFFSuffixItemNodeData(note, name) {
  CKRVString text;
  ReadItemAsText(note, GetName().GetText(), text, ITEM_CONVERT_DEFAULT_SEPARATOR);
  m_suffix = MakeDisplaySuffix(text);
}

void CDIFFSimpleItemNodeData::AddValueLines(const ItemInstance&) {
  char text[SIMPLE_VALUE_TEXT_BYTES] = {};
  const uint16_t length =
      ItemConvertToText(m_note, GetName().GetText(), text, sizeof text, ITEM_CONVERT_DEFAULT_SEPARATOR);
  // The returned length is capped to the buffer, so the reader cannot run past the 1024 bytes.
  CKRVRecordReader reader(text, std::min<uint32_t>(length, sizeof text));
  AddPropertyMultiLineText(MSG_ITEM_VALUE, reader, std::min<uint16_t>(length, sizeof text));
}

CDIFFTextItemNodeData::CDIFFTextItemNodeData(NOTEHANDLE note, const char* name) : CDIFFSuffixItemNodeData(note, name) {
  CKRVString text;
  ReadTextItem(note, GetName().GetText(), text);
  // Scripts written back by the design library start with a line feed before the marker.
  const char* start = text.GetText() + std::strspn(text.GetText(), "\r\n");
  // Decided once, here: HasChildren, BuildChildren and AddValueLines all follow m_script, so they
  // agree for the life of the node. In expert mode a script is handled as an ordinary text.
  m_script = std::strncmp(start, SCRIPT_EDITOR_MARKER, sizeof SCRIPT_EDITOR_MARKER - 1) == 0 && !IsExpertMode();
  DesignElementKind kind = DESIGN_KIND_NONE;
  // Only a short "$Flags" text is turned into words. One of more than 22 bytes, or one whose note
  // gives no design kind, gets the ordinary suffix instead.
  if (IsFlagsItem(GetName()) && text.GetLength() <= DISPLAY_SUFFIX_VALUE_BYTES &&
      GetDesignElementKind(note, &kind) == 0)
    m_suffix = MakeFlagsSuffix(kind, text);
  else
    m_suffix = MakeDisplaySuffix(text);
}

void CDIFFTextItemNodeData::BuildChildren(NodeDataList& children, int32_t) {
  if (m_script) BuildScriptModuleChildren(*this, children);
}

// The instance passed in is not used: both branches read the item again by name, and a script is
// read across all its instances.
void CDIFFTextItemNodeData::AddValueLines(const ItemInstance&) {
  if (m_script) return AddScriptLines();
  CKRVString text;
  ReadTextItem(m_note, GetName().GetText(), text);
  AddTextLines(*this, text);
}

// The instances of a script item continue each other: a line cut at the end of one
// instance goes on in the next.
void CDIFFTextItemNodeData::AddScriptLines() {
  m_lines.RaiseDepth();
  std::string unfinished;
  ItemInstance instance;
  // The block of the last instance is the starting point for the next read, so `instance` must
  // outlive each pass. Any non-zero status ends the loop, not just the one for no further
  // instance.
  for (bool first = true; ReadItemInstance(m_note, GetName(), first ? nullptr : &instance.block, instance) == 0;
       first = false) {
    std::string text(reinterpret_cast<const char*>(instance.Body()), instance.BodyLength());
    std::replace(text.begin(), text.end(), '\0', '\n');  // the platform's line breaks
    std::vector<char*> lines;
    SplitLines(text.data(), lines);
    // The first piece completes the line left open by the previous instance. With bodies "ab\ncd"
    // and "ef\ngh" the lines added are "ab" and "cdef", and "gh" follows after the loop.
    unfinished += lines.front();
    for (size_t k = 1; k < lines.size(); ++k) {
      m_lines.AddLine(unfinished.c_str());
      // Copied into a string because the pieces point into `text`, which is gone on the next pass.
      unfinished = lines[k];
    }
  }
  if (!unfinished.empty()) m_lines.AddLine(unfinished.c_str());
  m_lines.LowerDepth();
}

// Works on the given instance only, without the type word, unlike the simple and text classes,
// which read the item by name.
void CDIFFTextListItemNodeData::AddValueLines(const ItemInstance& instance) {
  CKRVRecordReader reader(instance.Body(), instance.BodyLength());
  AddPropertyTextList(MSG_ITEM_VALUE, reader, static_cast<uint16_t>(instance.BodyLength()));
}
