// XPages and custom controls: the source items, one "CXPE00" document per control element
// under its enclosing element's document, and sources that do not parse or nest too deep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tinyxml2.h>

#include "QordFixture.h"
#include "design/filedata/FileData.h"
#include "design/itemvalues/ItemTextList.h"

namespace qord_test {
namespace {

using Texts = std::vector<std::string>;

// Each test feeds a made-up source through Analyzed, which hangs a new element under group_, then
// compares the documents written for it, either item by item or flattened by Tree.
class XPageAnalysis : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    // Runs after the base SetUp, since root_ comes from there. Analyzed dereferences group_
    // without a check.
    root_->GetGroupNode("XPages", &group_);
  }
  // Analyses a design note with the titles and source through the common properties.
  template <class Element = CQORDXPage>
  Element* Analyzed(const Texts& titles, const std::string& source) {
    NOTEHANDLE design = NULLHANDLE;
    // EXPECT rather than ASSERT here and below, because gtest's ASSERT macros need a function
    // returning void and this one returns the element.
    EXPECT_EQ(NoteCreate(sourceDb_, &design), NOERROR);
    std::vector<CKRVString> list;
    for (const std::string& title : titles) list.emplace_back(title.c_str());
    WriteTextListFromList(design, "$TITLE", list);
    EXPECT_EQ(WriteFileData(design, std::vector<uint8_t>(source.begin(), source.end())), 0u);
    EXPECT_EQ(NoteSave(design, 0), NOERROR);
    // The node tree takes ownership, so the returned pointer is only borrowed. The cast holds
    // because the child is the Element just made.
    auto* element = static_cast<Element*>(group_->AddChild(std::make_unique<Element>(&context_)));
    // Needs the design note still open, and must return 0 even for sources that do not parse, as
    // the last test passes those through here too.
    EXPECT_EQ(element->WriteCommonProperties(design), 0u);
    NoteClose(design);
    return element;
  }
  // The element nodes below `node`, depth first, as "name|display|$REF is parent".
  void Describe(const CQORDNode& node, Texts* out) const {
    for (const auto& child : node.GetChildren()) {
      const NOTEID id = child->GetNoteId();
      const bool refToParent = RefTarget(id) == UnidText(node.GetNoteId());
      // A right parent adds nothing, so expected lists stay short; a wrong one adds a suffix that
      // makes the comparison fail.
      out->push_back(Text(id, "$QORDKey") + "|" + Text(id, "fspvName_WB") + (refToParent ? "" : "|bad $REF"));
      Describe(*child, out);
      // Closes the element after its children, so the flat list keeps the nesting: a childless
      // button gives its text and then "/", while a parent's "/" follows those of its children.
      out->push_back("/");
    }
  }
  Texts Tree(const CQORDNode& node) const {
    Texts out;
    Describe(node, &out);
    return out;
  }
  CQORDNode* group_ = nullptr;
};

TEST_F(XPageAnalysis, ElementsNamedFromTheTableUnderTheirEnclosingElement) {
  CQORDXPage* page = Analyzed({"main.xsp", "m"},
                              "<xp:view xmlns:xp=\"x\"><xp:button id=\"b1\" value=\"Go\"/><xp:br><xc:myControl/>"
                              "</xp:br><xp:this.data/><XP:BUTTON/><XP:BR/><div/></xp:view>");
  // xp:br gets no entry and its myControl moves up to the view, whereas XP:BR is listed under its
  // raw name. XP:BUTTON still finds the name Button, and this.data is shown as data.
  EXPECT_EQ(Tree(*page), (Texts{"XML View|XML View", "Button|Button: b1", "/", "Custom Control|Custom Control: myControl",
                                "/", "data|data", "/", "Button|Button", "/", "XP:BR|XP:BR", "/", "div|div", "/", "/"}));
  EXPECT_EQ(List(page->GetNoteId(), "ffirTitle"), Texts{"main"});
  EXPECT_EQ(List(page->GetNoteId(), "ffirAlias"), Texts{"m"});
  EXPECT_EQ(Number(page->GetNoteId(), "$QORDType"), 59);
  EXPECT_EQ(Text(page->GetNoteId(), "Form"), "CXPG00");

  const CQORDNode& view = *page->GetChildren().front();
  const CQORDNode& button = **view.GetChildren().begin();
  const NOTEID id = button.GetNoteId();
  EXPECT_EQ(Text(id, "Form"), "CXPE00");
  EXPECT_EQ(Number(id, "$QORDType"), 68);
  EXPECT_EQ(Text(id, "fxpeType"), "xp:button");
  // Names and values are parallel lists: entry 0 is id with b1, entry 1 is value with Go.
  EXPECT_EQ(List(id, "fxpeAttribute"), (Texts{"id", "value"}));
  EXPECT_EQ(List(id, "fxpeAttValue"), (Texts{"b1", "Go"}));
  EXPECT_EQ(button.GetKey().GetText(), UnidText(id));
  // Without attributes: one empty entry each.
  EXPECT_EQ(List(view.GetChildren().back()->GetNoteId(), "fxpeAttribute"), Texts{""});
  EXPECT_EQ(List(view.GetChildren().back()->GetNoteId(), "fxpeAttValue"), Texts{""});
}

TEST_F(XPageAnalysis, PrintedXmlParsesBackToTheElementsSubtree) {
  CQORDCustomControl* control =
      Analyzed<CQORDCustomControl>({"a.b.xsp"}, "<xp:view><xp:panel id=\"p\"><xp:text value=\"x &amp; y\"/></xp:panel></xp:view>");
  // Only the last extension goes: a.b.xsp becomes a.b.
  EXPECT_EQ(List(control->GetNoteId(), "ffirTitle"), Texts{"a.b"});
  EXPECT_EQ(Text(control->GetNoteId(), "Form"), "CCCL00");
  const CQORDNode& panel = *control->GetChildren().front()->GetChildren().front();
  const auto items = Items(panel.GetNoteId());
  // ASSERT, because the item is dereferenced below.
  ASSERT_NE(Item(items, "fxpeXml"), nullptr);
  // The rich text holds the printed XML in its text runs; the printer's own output parses back.
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLPrinter printer(nullptr, false);
  ASSERT_EQ(doc.Parse("<xp:panel id=\"p\"><xp:text value=\"x &amp; y\"/></xp:panel>"), tinyxml2::XML_SUCCESS);
  doc.FirstChildElement()->Accept(&printer);
  // These are the item's raw bytes, record headers included, so the test searches them for one
  // element instead of comparing the whole.
  const std::string stored(Item(items, "fxpeXml")->value.begin(), Item(items, "fxpeXml")->value.end());
  EXPECT_NE(stored.find("<xp:text value=\"x &amp; y\"/>"), std::string::npos);
  tinyxml2::XMLDocument back;
  EXPECT_EQ(back.Parse(printer.CStr()), tinyxml2::XML_SUCCESS);
  // Parsing decodes the entity, so &amp; in the text is a plain & in the attribute.
  EXPECT_STREQ(back.FirstChildElement()->FirstChildElement()->Attribute("value"), "x & y");
}

// Nested(2) gives two opening tags and then two closing ones, the inner panel empty.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<xp:panel>";
  for (int i = 0; i < depth; ++i) text += "</xp:panel>";
  return text;
}

// Sources that do not parse: no element nodes, the common items still written, no crash.
TEST_F(XPageAnalysis, UnparsedOrTooDeepSourcesMakeNoElements) {
  const struct {
    const char* what;
    std::string source;
    // Whether element nodes are expected; the 98-deep row shows that deep nesting alone does not
    // stop them.
    bool parsed;
  } cases[] = {
      {"not XML", "<xp:view><xp:button></xp:view>", false},
      {"the deepest the parser takes", Nested(98), true},
      {"101 deep", Nested(101), false},
      {"10,000 deep", Nested(10000), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQORDXPage* page = Analyzed({"deep.xsp"}, c.source);
    EXPECT_EQ(page->GetChildren().empty(), !c.parsed);
    EXPECT_EQ(Text(page->GetNoteId(), "Form"), "CXPG00");
    EXPECT_EQ(List(page->GetNoteId(), "ffirTitle"), Texts{"deep"});
    EXPECT_NE(Item(Items(page->GetNoteId()), "ffirContents"), nullptr);
  }
}

}  // namespace
}  // namespace qord_test
