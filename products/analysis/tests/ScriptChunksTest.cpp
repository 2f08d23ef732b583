// Script chunks and Java classes placed below a design element: headings, order, numbers,
// the item's instances joined or taken one by one, and the option that leaves them out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QordFixture.h"
#include "design/itemvalues/ItemLSText.h"

namespace qord_test {
namespace {

typedef std::vector<std::string> Lines;

// The tree below a node, one line per node: its path below `top`.
void ListTree(const CQORDNode& node, const std::string& path, Lines* lines) {
  // Goes depth first and lists a node before its children, so comparing two lists checks the order
  // of siblings as well as the nesting.
  for (const auto& child : node.GetChildren()) {
    const auto* chunk = dynamic_cast<const CQORDScriptChunk*>(child.get());
    // A chunk is shown by its name, other nodes by their key. The walk starts from an empty path,
    // which is why each expected line begins with a backslash.
    const std::string childPath = path + "\\" + (chunk ? chunk->GetName().GetText() : child->GetKey().GetText());
    lines->push_back(childPath);
    ListTree(*child, childPath, lines);
  }
}

const std::string kMarker = LSTEXT_SECTION_MARKER;

class ScriptChunks : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    // RecordChunk notes each chunk as its name and number, such as "Beta 2". The list outlives the
    // fixture, so it is emptied before each test.
    context_.chunkWriter = RecordChunk;
    WrittenChunks().clear();
    element_ = AddElement(root_.get(), "Orders");
    ASSERT_EQ(NoteCreate(sourceDb_, &design_), NOERROR);
  }
  void TearDown() override {
    // Closed while the base fixture still holds the database in which the note was created.
    NoteClose(design_);
    AnalysisDatabase::TearDown();
  }
  void AddInstance(const std::string& text) {
    // Appends another item of the same name instead of replacing the one before, which gives the
    // script its instances. The 7 is the length of "$Script".
    ASSERT_EQ(ItemAppend(design_, 0, "$Script", 7, TYPE_TEXT, text.data(), static_cast<uint32_t>(text.size())),
              NOERROR);
  }
  Lines Tree() const {
    Lines lines;
    ListTree(*element_, "", &lines);
    return lines;
  }

  TestElement* element_ = nullptr;
  NOTEHANDLE design_ = NULLHANDLE;
};

// A module in three instances: only the first begins with the marker.
constexpr const char* kThreeInstances[] = {
    "\nSub Alpha\nEnd Sub\n", "Sub Beta\nEnd Sub\n", "Function Gamma\nEnd Function\n"};

TEST_F(ScriptChunks, JoinedInstancesAreChunkedOnceWithRoutinesBesideTheModule) {
  AddInstance(kMarker + kThreeInstances[0]);
  AddInstance(kThreeInstances[1]);
  AddInstance(kThreeInstances[2]);
  EXPECT_EQ(element_->AddScriptFromItem(design_, "$Script"), 0u);
  // The routines are numbered on across their kinds, so Gamma is 3 although it is the first
  // Function. The module has a number of its own.
  EXPECT_EQ(WrittenChunks(), (Lines{"(module) 1", "Alpha 1", "Beta 2", "Gamma 3"}));
  EXPECT_EQ(Tree(), (Lines{"\\(module)", "\\Subs", "\\Subs\\Alpha", "\\Subs\\Beta", "\\Functions",
                           "\\Functions\\Gamma"}));
  // Headings hold no code, yet each needs a saved document; a note id of 0 would mean that there
  // is none.
  for (const auto& child : element_->GetChildren())
    if (child->IsPureNode()) EXPECT_NE(child->GetNoteId(), 0u) << child->GetKey().GetText();
}

TEST_F(ScriptChunks, InstancesTakenOneByOneChunkOnlyThoseWithTheMarker) {
  AddInstance(kMarker + kThreeInstances[0]);
  AddInstance(kThreeInstances[1]);
  AddInstance(kThreeInstances[2]);
  EXPECT_EQ(element_->AddScriptChildren(design_, "$Script", 74439), 0u);  // "Script"
  // Beta and Gamma stand in instances without the marker, and these give nothing when they are not
  // joined to the first.
  EXPECT_EQ(WrittenChunks(), (Lines{"(module) 1", "Alpha 1"}));
  EXPECT_EQ(Tree(), (Lines{"\\Script", "\\Script\\(module)", "\\Script\\Subs", "\\Script\\Subs\\Alpha"}));
}

TEST_F(ScriptChunks, ClassMembersSitBelowTheirClass) {
  AddInstance(kMarker + "\nClass Customer\nSub Init\nEnd Sub\nEnd Class\n");
  element_->AddScriptFromItem(design_, "$Script");
  // Init is filed under a Subs heading inside Customer, and the element itself gets no Subs
  // heading.
  EXPECT_EQ(Tree(), (Lines{"\\(module)", "\\Classes", "\\Classes\\Customer", "\\Classes\\Customer\\Subs",
                           "\\Classes\\Customer\\Subs\\Init"}));
}

TEST_F(ScriptChunks, TextsWithoutTheMarkerAndTheNoScriptOptionGiveNoNodes) {
  AddInstance("Sub Alpha\nEnd Sub\n");
  element_->AddScriptFromItem(design_, "$Script");
  EXPECT_TRUE(Tree().empty());
  // This time the text does have the marker, so the empty tree is due to the option.
  context_.options = QORD_OPTION_NO_SCRIPT_CODE;
  EXPECT_EQ(element_->AddScriptChunks(CKRVString((kMarker + kThreeInstances[0]).c_str()), nullptr, true), 0u);
  element_->AddJavaClasses("Util.java", "class Util {}");
  EXPECT_TRUE(Tree().empty());
  EXPECT_TRUE(WrittenChunks().empty());
}

TEST_F(ScriptChunks, JavaClassesGoBelowTheClassesHeading) {
  element_->AddJavaClasses("Util.java", "class Util {}");
  // The second call has to find the heading made by the first, which leaves one heading with two
  // classes.
  element_->AddJavaClasses("Main.java", "class Main {}");
  ASSERT_EQ(element_->GetChildCount(), 1u);
  const CQORDNode& heading = *element_->GetChildren().front();
  EXPECT_EQ(std::string(heading.GetKey().GetText()), "Classes");
  EXPECT_EQ(heading.GetChildCount(), 2u);
  EXPECT_NE(dynamic_cast<const CQORDJavaClass*>(heading.GetChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace qord_test
