// The documents of script chunks and Java classes: the items per chunk type, the calls a
// procedure makes as the element's procedure table lists them, and the class name of a Java
// file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QordFixture.h"
#include "WriterNote.h"
#include "design/itemvalues/ItemLSText.h"

namespace qord_test {
namespace {

typedef std::vector<std::string> Lines;

// One script with each kind of chunk the tests ask for: the module, a class with a member, a
// private Sub, a Function and a Property Get. Each name is declared once, so Keyed can expect a
// single document for it.
const std::string kLibrary = std::string(LSTEXT_SECTION_MARKER) +
                             "\nOption Public\nUse \"Tools\"\n"
                             "Class Customer\nPrivate id As Integer\nSub Init(n As Integer)\nid = n\nEnd Sub\n"
                             "End Class\n"
                             "Private Sub Notify\nEnd Sub\n"
                             "Function Total(a As Integer, b As Integer) As Integer\nTotal = a + b\nEnd Function\n"
                             "Property Get Count As Integer\nCount = 1\nEnd Property\n";

// An empty library stands for a procedure of the element's own script; the calls test expects the
// element's name, Orders, in its place.
ScriptReference Call(const char* procedure, int32_t line, const char* library = "") {
  ScriptReference call;
  call.procedureName = CKRVString(procedure);
  call.line = line;
  call.moduleName = CKRVString(library);
  return call;
}

class ScriptChunkDocuments : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    library_ = AddElement(root_.get(), "Orders");
  }
  // The only document keyed `key`, or 0.
  NOTEID Keyed(const char* key) const {
    // A wrong count fails the test but does not end it, so an empty result gives 0 instead of
    // reading the front of an empty vector.
    const std::vector<NOTEID> found = DocumentsKeyed(key);
    EXPECT_EQ(found.size(), 1u) << key;
    return found.empty() ? 0 : found.front();
  }
  // A test that wants calls in the documents sets the procedure table before this, since the chunk
  // documents are written here.
  void AddLibrary() { EXPECT_EQ(library_->AddScriptChunks(CKRVString(kLibrary.c_str()), nullptr, true), 0u); }

  TestElement* library_ = nullptr;
};

TEST_F(ScriptChunkDocuments, ItemsPerChunkType) {
  AddLibrary();
  const NOTEID module = Keyed("Module");
  EXPECT_EQ(Text(module, "Form"), "CCHU00");
  EXPECT_EQ(Number(module, "$QORDType"), 38);
  EXPECT_EQ(Number(module, "fspvIcon_WB"), 42);
  EXPECT_EQ(Text(module, "fchuType"), "Module");
  EXPECT_EQ(List(module, "fchuScriptLibriaries"), (Lines{"Tools"}));
  // The module's document describes the script as a whole; code, line count and calls belong to
  // the routines.
  for (const char* item : {"fccdScript", "fchuLineCount", "fchuCalls", "fccdType"})
    EXPECT_FALSE(Item(Items(module), item)) << item;

  const NOTEID customer = Keyed("Customer");
  EXPECT_EQ(Text(customer, "fchuType"), "Class");
  EXPECT_EQ(List(customer, "fchuMembers").size(), 2u);  // id and Init
  EXPECT_FALSE(Item(Items(customer), "fchuParams"));
  EXPECT_FALSE(Item(Items(customer), "fchuReturn"));

  const NOTEID total = Keyed("Total");
  EXPECT_EQ(Text(total, "fchuTitle"), "Total");
  EXPECT_EQ(Text(total, "fspvName_WB"), "Total");
  EXPECT_EQ(Text(total, "fccdType"), "Script");
  EXPECT_EQ(Text(total, "fchuType"), "Function");
  EXPECT_EQ(List(total, "fchuParams").size(), 2u);
  EXPECT_EQ(Text(total, "fchuReturn"), "Integer");
  // Counted from the Function line through End Function, both included: 3.
  EXPECT_EQ(Number(total, "fchuLineCount"), 3);
  // Total is declared without a scope word in a module with Option Public, and shows as Public.
  // Notify, below, says Private itself.
  EXPECT_EQ(Text(total, "fchuScope"), "Public");
  EXPECT_NE(CodeText(analysisDb_, total, "fccdScript").find("Total = a + b"), std::string::npos);

  EXPECT_EQ(Text(Keyed("Notify"), "fchuScope"), "Private");
  EXPECT_EQ(Text(Keyed("Count"), "fchuType"), "Property Get");
}

TEST_F(ScriptChunkDocuments, AOneLineChunkCountsOneLine) {
  // The chunk begins and ends on the same line, so the count has to include both ends to give 1
  // and not 0.
  library_->AddScriptChunks(CKRVString((std::string(LSTEXT_SECTION_MARKER) + "\nSub Tick : End Sub\n").c_str()),
                            nullptr, true);
  EXPECT_EQ(Number(Keyed("Tick"), "fchuLineCount"), 1);
}

// Filed below the element, its heading and, for a member, the class chunk.
TEST_F(ScriptChunkDocuments, PathsAndReferences) {
  AddLibrary();
  const NOTEID init = Keyed("Init");
  // The path ends with the heading above the chunk; the chunk's own name, Init, is not part of it.
  EXPECT_EQ(Text(init, "fspvCategory_WB"), "Sales\\Orders\\Classes\\Customer\\Subs");
  CQORDNode *classes = nullptr, *subs = nullptr;
  ASSERT_EQ(library_->FindChildByName("Classes", &classes), 0u);
  // Customer is the only class, so it is the first child of the Classes heading. Its Subs heading
  // is its own, not the one of the element.
  ASSERT_EQ(classes->GetChildren().front()->FindChildByName("Subs", &subs), 0u);
  // The document refers to the heading directly above it and not to the class.
  EXPECT_EQ(RefTarget(init), UnidText(subs->GetNoteId()));
  EXPECT_EQ(Text(Keyed("Module"), "fspvCategory_WB"), "Sales\\Orders");
}

TEST_F(ScriptChunkDocuments, CallsFromTheProcedureTable) {
  ScriptReferenceMap procedures;
  // A member is looked up under its class name, two colons and its own name.
  procedures[CKRVString("Customer::Init")] = {Call("Notify", 2), Call("Lookup", 3, "Tools")};
  // The key is in lower case while the script declares Total: the lookup does not depend on case.
  procedures[CKRVString("total")] = {Call(std::string(1200, 'x').c_str(), 1)};
  procedures[CKRVString("Notify")] = {};
  // Has to come before AddLibrary, which writes the documents that list these calls.
  library_->SetProcedures(procedures);
  AddLibrary();
  EXPECT_EQ(List(Keyed("Init"), "fchuCalls"),
            (Lines{"'Notify' - Line: 2 - Defined in: Orders", "'Lookup' - Line: 3 - Defined in: Tools"}));
  // The mend: an entry longer than the table's buffer is cut to its 1023 characters.
  const Lines overlong = List(Keyed("Total"), "fchuCalls");
  ASSERT_EQ(overlong.size(), 1u);
  // The 1023 characters are the opening quote and 1022 of the 1200 x's; the closing quote, the
  // line and the library are lost.
  EXPECT_EQ(overlong[0], "'" + std::string(1022, 'x'));
  // A procedure with an empty list, like Count with no entry at all, gets no item.
  EXPECT_FALSE(Item(Items(Keyed("Notify")), "fchuCalls"));
  EXPECT_FALSE(Item(Items(Keyed("Count")), "fchuCalls"));
}

TEST_F(ScriptChunkDocuments, JavaClassesAreNamedByTheirFile) {
  struct Case {
    const char* file;
    const char* className;
  };
  // Only a .java ending is dropped, and only when something stands before it: ".java" alone keeps
  // its full text, so no class ends up without a name.
  const Case cases[] = {{"Util.java", "Util"}, {"A.jv", "A.jv"}, {".java", ".java"}};
  for (const Case& each : cases) {
    library_->AddJavaClasses(each.file, "class Util {}");
    const NOTEID id = Keyed(each.className);
    EXPECT_EQ(Text(id, "Form"), "CJVC00");
    EXPECT_EQ(Number(id, "$QORDType"), 41);
    EXPECT_EQ(Text(id, "fjvcFile"), each.file);
    EXPECT_EQ(Text(id, "fjvcName"), each.className);
    EXPECT_EQ(Text(id, "fspvName_WB"), each.className);
    EXPECT_EQ(Text(id, "fccdType"), "Java");
    EXPECT_EQ(CodeText(analysisDb_, id, "fccdJava"), "class Util {}");
    EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Orders\\Classes");
  }
}

}  // namespace
}  // namespace qord_test
