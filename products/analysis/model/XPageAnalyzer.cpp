// XPages and custom controls: the file-resource items of the source, its XML as rich text,
// and a walk of the XML that makes one child node per control element, each under the node
// of its enclosing element.
#include <deque>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "design/archives/XPageDepTracker.h"
#include "design/filedata/FileData.h"
#include "design/itemvalues/ItemTextList.h"
#include "items/AnalysisItemNames.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "rivov/item.h"
#include "writers/FileResourceProperties.h"

namespace {

// Kinds, document codes and icons of the analysis template.
struct XPageKind {
  int32_t kind;
  const char* form;
  int32_t icon;
};
constexpr XPageKind kXPage = {59, "CXPG00", 70};
constexpr XPageKind kCustomControl = {60, "CCCL00", 47};

// The walk recurses once per nesting level of the source; the parser refuses sources nested
// deeper than its limit, so that a hostile source cannot exhaust the stack.
static_assert(TINYXML2_MAX_ELEMENT_DEPTH <= 100, "the XML parser must bound the nesting of a source");

// Elements named so are line breaks: no node of their own (the test is case-sensitive).
constexpr char kLineBreakTag[] = "xp:br";

std::string ToUtf8(const std::string& text) {
  std::vector<uint8_t> utf8;
  TranslateText(text.data(), static_cast<uint32_t>(text.size()), TRANSLATE_LMBCS_TO_UTF8, utf8);
  return std::string(utf8.begin(), utf8.end());
}

// The title is the first "$TITLE" entry cut before its last "." (kept whole when the "."
// is missing or first).
void WriteXPageTitle(NOTEHANDLE designNote, NOTEHANDLE note, const std::string& prefix) {
  std::vector<CKRVString> names;
  if (ReadTextListItem(designNote, "$TITLE", names) != 0 || names.empty()) return;
  std::string title(names.front().GetText(), names.front().GetLength());
  const size_t dot = title.rfind('.');
  if (dot != std::string::npos && dot > 0) title.resize(dot);
  WriteTextListItem(note, (prefix + "Title").c_str(), CKRVString(title.c_str(), static_cast<uint32_t>(title.size())));
}

}  // namespace

// The walk of the source: a stack of the nodes of the enclosing elements, the owner first.
class CQORDXPageAnalyzerReport : public tinyxml2::XMLVisitor {
 public:
  explicit CQORDXPageAnalyzerReport(CQORDObject* owner) : m_owner(owner) { m_stack.push_back(owner); }

  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override {
    if (IsLineBreak(element)) return true;
    auto child = std::make_unique<CQORDXPageElement>(m_owner->GetContext(), element.Name());
    auto* node = static_cast<CQORDXPageElement*>(m_stack.back()->AddChild(std::move(child)));
    m_stack.push_back(node);
    // A failed document is reported where it fails; the walk goes on.
    if (node->CreateDocument(&element) == 0) node->WriteLinks();
    return true;
  }

  bool VisitExit(const tinyxml2::XMLElement& element) override {
    if (!IsLineBreak(element)) m_stack.pop_back();
    return true;
  }

 private:
  static bool IsLineBreak(const tinyxml2::XMLElement& element) {
    return std::string(element.Name()) == kLineBreakTag;
  }

  CQORDObject* m_owner;
  std::deque<CQORDNode*> m_stack;
};

KRVSTATUS CQORDObject::WriteXPageResource(NOTEHANDLE designNote, NOTEHANDLE analysisNote, const char* prefix) {
  const std::string name(prefix);
  WriteFileResourceProperties(designNote, analysisNote, prefix);
  WriteXPageTitle(designNote, analysisNote, name);
  // An earlier analysis's contents go even when the source has none now.
  const std::string contents = name + "Contents";
  DeleteItemAll(analysisNote, contents.c_str());
  std::string text;
  if (KRVSTATUS status = ReadUtf8ItemAsText(designNote, &text)) return status;
  const KRVSTATUS status = CreateCodeCompoundText(analysisNote, contents.c_str(),
                                                  CKRVString(text.c_str(), static_cast<uint32_t>(text.size())), 0);
  if (status != 0) return status;
  CQORDXPageAnalyzerReport report(this);
  return VisitXmlText(ToUtf8(text).c_str(), &report);
}

namespace {

KRVSTATUS AnalyzeXPage(CQORDObject* object, const XPageKind& kind, NOTEHANDLE note, NOTEHANDLE designNote) {
  ItemSetNumber(note, QORD_ITEM_TYPE, kind.kind);
  WriteTextListItem(note, QORD_ITEM_FORM, CKRVString(kind.form));
  ItemSetNumber(note, QORD_ITEM_ICON, kind.icon);
  return object->WriteXPageResource(designNote, note, "ffir");
}

}  // namespace

int32_t CQORDXPage::GetKind() const { return kXPage.kind; }
KRVSTATUS CQORDXPage::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  return AnalyzeXPage(this, kXPage, note, designNote);
}

int32_t CQORDCustomControl::GetKind() const { return kCustomControl.kind; }
KRVSTATUS CQORDCustomControl::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  return AnalyzeXPage(this, kCustomControl, note, designNote);
}
