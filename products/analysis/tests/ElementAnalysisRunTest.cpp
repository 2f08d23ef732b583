// Design elements of every file-kept kind, a form, a subform and a compiled script library,
// analysed by the run with the real element writer into an analysis database made from the
// analysis template: the common items in order around the class items, the procedures of
// the compiled code, and an unchanged element keeping its document in the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "design/dialogs/DesignTypeSelection.h"
#include "design/filedata/FileData.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "model/AnalysisRunContext.h"
#include "model/QORDDatabase.h"
#include "model/QORDNodeClasses.h"
#include "rivov/environment.h"
#include "rivov/rivov.h"
#include "rivov/script.h"
#include "scoped_data_dir.h"

namespace {

using Texts = std::vector<std::string>;

// The common items of an unsigned element without a designer version, in writing order;
// the class's items stand between the check-out time and the dependencies.
const Texts kCommonItems = {
    "fobjSize", "$QORDKey", "$QORDSequence", "fspvCategory_WB", "fspvDatabase_WB", "fspvSource_WB", "fspvDBID_WB",
    "fspvUNID_WB", "fspvUNIDParent_WB", "$REF", "fspvName_WB", "fspvSort_WB", "fobjName", "fobjType", "fobjFlags",
    "fobjClass", "fobjOptions", "fobjHideFlags", "fobjModifiedInFile", "fobjNoteID", "fobjDBID", "fobjUNID",
    "fobjSequence", "fobjModified", "fobjCreated", "fobjAddedToFile", "fobjLastAccessed", "fobjTemplate",
    "fobjUpdatedBy", "fkrvLibrary", "fkrvNOLVAOwner", "fkrvNOLVAComment", "fkrvNOLVACheckoutTime",
    "fobjDependencies", "fobjDependenciesEncoded", "fobjSignatureError"};

// The shared fixture's databases, the analysis one made again from the analysis template.
class ElementAnalysisRun : public qord_test::AnalysisDatabase {
 protected:
  void SetUp() override {
    ASSERT_EQ(qord_test::RestartPlatformWith(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    AnalysisDatabase::SetUp();
    DbClose(analysisDb_);
    std::filesystem::copy_file(ANALYSIS_TEMPLATE_FILE, dataDir_.File("trelqord.ntf"));
    ASSERT_EQ(DbCreateFromTemplate("trelqord.ntf", "run.nsf", NOTE_CLASS_ALLNONDATA, 0, 0, &analysisDb_), NOERROR);
    selection_.SetDefaults();
  }
  void TearDown() override {
    run_.reset();
    noteSet_.reset();
    AnalysisDatabase::TearDown();
    qord_test::StopPlatformWithout(LS_FRONTEND_VARIABLE);
  }

  NOTEID Element(uint16_t noteClass, const char* title, const char* flags, bool file = false,
                 const char* scriptLibrary = nullptr) {
    const NOTEID id = rivov::testkit::AddDesignNote(sourceDb_, noteClass, title, flags);
    if (!file && !scriptLibrary) return id;
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(sourceDb_, id, 0, &note), NOERROR);
    if (file) {
      const std::string text = std::string("contents of ") + title;
      EXPECT_EQ(WriteFileData(note, std::vector<uint8_t>(text.begin(), text.end())), 0u);
    }
    if (scriptLibrary) {
      ItemSetText(note, "$ScriptLib", scriptLibrary, static_cast<uint16_t>(std::strlen(scriptLibrary)));
      EXPECT_EQ(NSFNoteLSCompile(sourceDb_, note, 0), NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }

  // One run with the real element writer; the tree lives until the next.
  KRVSTATUS Run() {
    run_ = std::make_unique<AnalysisRunContext>();
    noteSet_.reset();
    EXPECT_EQ(CKRVNoteSet::Create(sourceDb_, NOTESET_BY_SEARCH, &noteSet_), 0u);
    run_->sourceDb = sourceDb_;
    run_->analysisDb = analysisDb_;
    run_->selection = &selection_;
    run_->noteSet = noteSet_.get();
    return run_->Execute(0);
  }

  // The analysis document of the design note, by its key; 0 when there is none.
  NOTEID DocumentOf(NOTEID designId) const {
    const std::vector<NOTEID> found = DocumentsKeyed(UnidText(designId, sourceDb_).c_str());
    return found.size() == 1 ? found.front() : 0;
  }
  uint32_t SequenceOf(NOTEID id) const {
    ORIGINATORID oid{};
    NoteInfoById(analysisDb_, id, &oid, nullptr, nullptr);
    return oid.Sequence;
  }

  DesignTypeSelection selection_;
  std::unique_ptr<CKRVNoteSet> noteSet_;
  std::unique_ptr<AnalysisRunContext> run_;
};

TEST_F(ElementAnalysisRun, EveryElementCarriesTheCommonItemsInOrder) {
  const struct {
    NOTEID id;
    const char* form;  // the class's document code; none before its analyzer exists
    int kind;
  } elements[] = {
      {Element(NOTE_CLASS_FORM, "Order", ""), "CFRM00", 1},
      {Element(NOTE_CLASS_FORM, "Address", "U"), "CSFM00", 2},
      {Element(NOTE_CLASS_FILTER, "Tools", "s", false, "Sub Greet\n  Print \"Hi\"\nEnd Sub\n"), nullptr, 11},
      {Element(NOTE_CLASS_FORM, "readme.txt", "g", true), "CFIR00", 45},
      {Element(NOTE_CLASS_FORM, "site.css", "=", true), "CSTY00", 46},
      {Element(NOTE_CLASS_FORM, "Blue", "g`", true), "CTHM00", 65},
      {Element(NOTE_CLASS_FORM, "Main.java|Main", "g[", true), "CJF00", 67},
      {Element(NOTE_CLASS_FORM, "app.properties", "g2", true), "CFIR00", 69},
  };
  ASSERT_EQ(Run(), 0u);
  for (const auto& element : elements) {
    const NOTEID id = DocumentOf(element.id);
    ASSERT_NE(id, 0u) << element.kind;
    Texts common, all;
    for (const auto& item : rivov::testkit::DumpItems(analysisDb_, id)) {
      all.push_back(item.name);
      if (std::find(kCommonItems.begin(), kCommonItems.end(), item.name) != kCommonItems.end())
        common.push_back(item.name);
    }
    EXPECT_EQ(common, kCommonItems) << element.kind;
    EXPECT_EQ(Text(id, "fobjType"), std::to_string(element.kind));
    if (!element.form) continue;
    EXPECT_EQ(Text(id, "Form"), element.form);
    const auto at = [&all](const char* name) { return std::find(all.begin(), all.end(), name) - all.begin(); };
    EXPECT_LT(at("fkrvNOLVACheckoutTime"), at("Form")) << element.kind;
    EXPECT_LT(at("Form"), at("fobjDependencies")) << element.kind;
  }
  // The compiled library's procedures were read for its analyzer.
  CQORDNode* libraries = nullptr;
  ASSERT_EQ(run_->root->FindChildByName("Script Libraries", &libraries), 0u);
  ASSERT_EQ(libraries->GetChildCount(), 1u);
  const auto* library = dynamic_cast<const CQORDObject*>(libraries->GetChildren().front().get());
  ASSERT_NE(library, nullptr);
  EXPECT_NE(library->GetProcedures().find(CKRVString("GREET")), library->GetProcedures().end());
}

// A second run finds the file resource and the form unchanged: their documents are neither
// written nor replaced, the form's bound to a form node; a changed one is written again in
// place.
TEST_F(ElementAnalysisRun, AnUnchangedElementKeepsItsDocument) {
  const NOTEID unchanged = Element(NOTE_CLASS_FORM, "readme.txt", "g", true);
  const NOTEID form = Element(NOTE_CLASS_FORM, "Order", "");
  const NOTEID changed = Element(NOTE_CLASS_FORM, "notes.txt", "g", true);
  ASSERT_EQ(Run(), 0u);
  const NOTEID keptDoc = DocumentOf(unchanged), changedDoc = DocumentOf(changed);
  ASSERT_NE(keptDoc, 0u);
  const NOTEID formDoc = DocumentOf(form);
  const uint32_t keptSequence = SequenceOf(keptDoc), changedSequence = SequenceOf(changedDoc);
  const uint32_t formSequence = SequenceOf(formDoc);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(sourceDb_, changed, 0, &note), NOERROR);
  ItemSetText(note, "$Comment", "new", 3);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  ASSERT_EQ(Run(), 0u);
  EXPECT_EQ(DocumentOf(unchanged), keptDoc);
  EXPECT_EQ(SequenceOf(keptDoc), keptSequence);
  EXPECT_EQ(DocumentOf(changed), changedDoc);
  EXPECT_GT(SequenceOf(changedDoc), changedSequence);
  EXPECT_EQ(Text(changedDoc, "ffirComment"), "new");
  EXPECT_EQ(DocumentOf(form), formDoc);
  EXPECT_EQ(SequenceOf(formDoc), formSequence);
  CQORDNode* forms = nullptr;
  ASSERT_EQ(run_->root->FindChildByName("Forms", &forms), 0u);
  ASSERT_EQ(forms->GetChildCount(), 1u);
  EXPECT_NE(dynamic_cast<const CQORDForm*>(forms->GetChildren().front().get()), nullptr);
}

}  // namespace
