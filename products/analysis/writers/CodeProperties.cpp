// RivovScript source, HTML attributes and Java programs of design elements.
#include "writers/CodeProperties.h"

#include <array>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "database/OptionalDbCalls.h"
#include "render/code/CodeRichText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDActionJavaAgent.h"
#include "richtext/records/CDTextBearingRecords.h"

namespace {

// The HTML-attribute texts in stored order, by the item each is written to.
constexpr std::array<const char*, 6> kHtmlItems = {"fhtmID",    "fhtmClass", "fhtmStyle",
                                                   "fhtmTitle", "fhtmOther", "fhtmName"};
constexpr size_t kHtmlName = 5;

// The Java record's parts in stored order: class name, code path, file list, library list.
enum { JAVA_CLASS_NAME, JAVA_CODE_PATH, JAVA_FILES, JAVA_LIBRARIES, JAVA_PARTS };

// The texts after a fixed part whose 16-bit lengths stand in a row from `lengthsAt`; false
// when a text runs past the record.
template <size_t N>
bool ReadTexts(std::span<const uint8_t> record, uint16_t odsType, uint16_t lengthsAt, std::array<std::string, N>* out) {
  RecordFixedPart part(record, odsType);
  if (!part.IsRead()) return false;
  for (size_t i = 0; i < N; ++i) {
    const uint16_t length = part.Word(static_cast<uint16_t>(lengthsAt + 2 * i));
    const uint8_t* text = nullptr;
    if (!part.Cursor().Take(length, &text)) return false;
    if (length > 0) (*out)[i].assign(reinterpret_cast<const char*>(text), length);
  }
  return true;
}

// The names of a NUL-separated list, a trailing NUL or not.
std::vector<CKRVString> SplitNames(const std::string& list) {
  std::vector<CKRVString> names;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find('\0', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) names.emplace_back(list.data() + start, end - start);
    start = end + 1;
  }
  return names;
}

void WriteText(NOTEHANDLE note, const char* item, const std::string& text) {
  WriteTextItem(note, item, CKRVString(text.data(), text.size()));
}

}  // namespace

KRVSTATUS LoadScriptItemSource(NOTEHANDLE designNote, NOTEHANDLE note, const char* scriptItem,
                               const char* analysisItem) {
  DeleteItemAll(note, analysisItem);
  CKRVString source;
  if (LoadScriptItemCompat(designNote, scriptItem, &source) != 0) return 0;
  return CreateCodeCompoundText(note, analysisItem, source, CODE_RIVOVSCRIPT);
}

KRVSTATUS WriteHtmlAttributes(std::span<const uint8_t> record, NOTEHANDLE note, const char* defaultName) {
  std::array<std::string, kHtmlItems.size()> texts;
  if (!ReadTexts(record, ODS_ID_NAME, ID_NAME_LENGTHS, &texts)) return 0;
  if (texts[kHtmlName].empty() && defaultName) texts[kHtmlName] = defaultName;
  for (size_t i = 0; i < texts.size(); ++i)
    if (!texts[i].empty()) WriteText(note, kHtmlItems[i], texts[i]);
  return 0;
}

void DeleteHtmlAttributes(NOTEHANDLE note) {
  for (const char* item : kHtmlItems) DeleteItemAll(note, item);
}

KRVSTATUS WriteJavaProperties(NOTEHANDLE note, std::span<const uint8_t> record) {
  std::array<std::string, JAVA_PARTS> parts;
  if (!ReadTexts(record, ODS_ACTION_JAVA_AGENT, JAVA_AGENT_LENGTHS, &parts)) return 0;
  if (!parts[JAVA_CLASS_NAME].empty()) WriteText(note, "fccdJavaClassName", parts[JAVA_CLASS_NAME]);
  if (!parts[JAVA_CODE_PATH].empty()) WriteText(note, "fccdJavaCodePath", parts[JAVA_CODE_PATH]);
  const std::vector<CKRVString> files = SplitNames(parts[JAVA_FILES]);
  if (!files.empty()) WriteTextListFromList(note, "fccdJavaFiles", files);
  const std::vector<CKRVString> libraries = SplitNames(parts[JAVA_LIBRARIES]);
  if (!libraries.empty()) WriteTextListFromList(note, "fccdJavaLibraryFiles", libraries);
  return 0;
}
