// The replication formula analyzer: the "CREP00" document of one user's replication setting
// (the user and the version), one "CRFF00" document per server entry below the "Replication
// Formula" heading, and a link line to each of them.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/AnalyzerText.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "render/code/FormulaText.h"
#include "render/writer/RichTextField.h"
#include "render/writer/RichTextRecords.h"
#include "rivov/item.h"
#include "rivov/memory.h"

namespace {

// The document of a replication setting, and the rich text of its links.
constexpr ElementIdentity kReplFormula = {26, "CREP00", 55};
constexpr char kLinksItem[] = "fprvFormulaeDocLink";
// What stands for any user and any server.
constexpr char kAnyName[] = "-";

// The parallel lists of a setting: entry i of each belongs to server entry i.
enum ListIndex { LIST_SERVER, LIST_CLASS_MASK, LIST_FIELDS, LIST_FOLDER, LIST_VIEW, LIST_FORMULA, LIST_COUNT };
typedef std::array<std::vector<CKRVString>, LIST_COUNT> SettingLists;
constexpr const char* kListItems[] = {"$ReplSrcServers", "$ReplClassMasks", "$ReplFields", "$ReplPrivateFolder",
                                      "$ReplView"};

// The name, or the message standing for any name when it is "-".
CKRVString NameOrAny(const CKRVString& name, KRVSTATUS anyMessage) {
  CKRVString text = name;
  if (NameEqualsIgnoreCase(name, kAnyName) == 0) LoadMessageString(anyMessage, &text);
  return text;
}

// The text of one compiled formula instance (its type word first); false when it is no
// formula or cannot be turned back into text.
bool FormulaInstanceText(uint16_t type, DHANDLE block, uint32_t length, CKRVString* text) {
  if (type != TYPE_FORMULA || length < sizeof(uint16_t) || length - sizeof(uint16_t) > UINT16_MAX) return false;
  const auto* value = static_cast<const uint8_t*>(MemLock(block));
  const KRVSTATUS status =
      DecompileFormula(value + sizeof(uint16_t), static_cast<uint16_t>(length - sizeof(uint16_t)), text, true);
  MemUnlock(block);
  return status == 0;
}

// The selection formulas of the $ReplFormula instances, up to the first that is no formula
// or does not decompile.
void ReadFormulas(NOTEHANDLE designNote, std::vector<CKRVString>* formulas) {
  constexpr char kItem[] = "$ReplFormula";
  constexpr auto kNameLength = static_cast<uint16_t>(sizeof kItem - 1);
  BLOCKID item{};
  uint16_t type = 0;
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  KRVSTATUS found = ItemInfo(designNote, kItem, kNameLength, &item, &type, &block, &length);
  while (found == 0) {
    CKRVString text;
    if (!FormulaInstanceText(type, block, length, &text)) return;
    formulas->push_back(text);
    found = ItemInfoNext(designNote, item, kItem, kNameLength, &item, &type, &block, &length);
  }
}

void ReadSettingLists(NOTEHANDLE designNote, SettingLists* lists) {
  for (size_t list = 0; list < std::size(kListItems); ++list) ReadTextListItem(designNote, kListItems[list], (*lists)[list]);
  ReadFormulas(designNote, &(*lists)[LIST_FORMULA]);
}

size_t LongestList(const SettingLists& lists) {
  size_t longest = 0;
  for (const auto& list : lists) longest = std::max(longest, list.size());
  return longest;
}

// Entry `index` of the list; an empty text past its end.
CKRVString EntryAt(const std::vector<CKRVString>& list, size_t index) {
  return index < list.size() ? list[index] : CKRVString();
}

ReplServerEntry ServerEntry(const SettingLists& lists, size_t index) {
  ReplServerEntry entry;
  entry.server = NameOrAny(EntryAt(lists[LIST_SERVER], index), MSG_QORD_ANY_SERVER);
  entry.formula = EntryAt(lists[LIST_FORMULA], index);
  entry.classMask = EntryAt(lists[LIST_CLASS_MASK], index);
  entry.fields = EntryAt(lists[LIST_FIELDS], index);
  entry.folder = EntryAt(lists[LIST_FOLDER], index);
  entry.view = EntryAt(lists[LIST_VIEW], index);
  return entry;
}

// A paragraph holding a link hotspot to the entry's document, then a line break. The
// writer takes back each of its appends that fails; a database without a default view still
// takes the link, so the target's lookup status is no failure.
void AppendLinkLine(CKRVRichTextField& links, DBHANDLE analysisDb, const UNID& document, const CKRVString& text) {
  if (links.NewParagraph(false) != 0) return;
  links.AppendHotspotText(analysisDb, document, text, FONT_ID_PLAIN_8, 0);
  links.AppendTextRun(CKRVString("\n"), FONT_ID_PLAIN_8, RICH_TEXT_CONVERT_LINE_ENDS);
}

// One document per server entry below the heading, as many as the longest list has entries,
// and a link line to each document that was saved (one that was not has no id to link to).
void WriteServerEntries(CQORDNode& heading, const SettingLists& lists, const CKRVString& title,
                        CKRVRichTextField& links) {
  AnalysisRunContext* context = heading.GetContext();
  for (size_t index = 0, count = LongestList(lists); index < count; ++index) {
    auto* node = static_cast<CQORDReplFormulaForumula*>(
        heading.AddChild(std::make_unique<CQORDReplFormulaForumula>(context)));
    const ReplServerEntry entry = ServerEntry(lists, index);
    UNID document{};
    if (node->Analyze(entry, &document) != 0) continue;
    CKRVString text;
    FormatMessageText(MSG_QORD_REPLICATES_WITH, &text, static_cast<const char*>(title),
                      static_cast<const char*>(entry.server));
    AppendLinkLine(links, context->analysisDb, document, text);
  }
}

}  // namespace

int32_t CQORDReplFormula::GetKind() const { return kReplFormula.kind; }

KRVSTATUS CQORDReplFormula::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kReplFormula);
  CKRVString title;
  ReadTextItem(designNote, "$TITLE", title);
  title = NameOrAny(title, MSG_QORD_ANY_USER);
  WriteTextItem(note, "frepTitle", title);
  WriteTextItem(note, QORD_ITEM_NAME, title);
  CKRVString version;
  ReadTextItem(designNote, "$ReplVersion", version);
  ItemSetNumber(note, "frepVersion", version.ToLong());
  SettingLists lists;
  ReadSettingLists(designNote, &lists);

  DeleteItemAll(note, kLinksItem);
  DeleteItemAll(note, LINKS_ITEM_NAME);
  std::unique_ptr<CKRVRichTextField> links;
  if (KRVSTATUS status = CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, kLinksItem, &links)) return status;
  CKRVString headingName;
  LoadMessageString(MSG_QORD_REPLICATION_FORMULA, &headingName);
  CQORDNode* heading = nullptr;
  if (GetGroupNode(headingName, &heading) == 0) WriteServerEntries(*heading, lists, title, *links);
  links->AppendToNote(0);
  links->AppendLinksItem();
  return 0;
}
