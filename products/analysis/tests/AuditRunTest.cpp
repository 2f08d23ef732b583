// The audit run over analysis documents written in code: the groups a document's rules come
// from and their order, enabled rules and the run's class, skipped documents, evaluation
// errors as findings, the document of a run without findings, a user break, and the
// databases a run needs.
#include <set>

#include "AuditRunFixture.h"
#include "model/QordMessageIds.h"

namespace audit_run_test {
namespace {

class AuditRun : public AuditRunFixture {
 protected:
  void SetUp() override {
    AuditRunFixture::SetUp();
    CreateRulesDatabase();
    top_ = AddDocument("CDBP00", "Sales", 0, {{"fdbpTitle", "Sales title"}});
    order_ = AddDocument("CFRM00", "Order", top_, {{"fobjUNID", "1-2-3-4"}, {"fobjName", "Order"}});
    AddDocument("CFLD00", "Subject", order_);
    AddDocument("", "Blank", top_);
    AddDocument("CVEW00", "Gone", top_, {{"fspvDeleted_WB", "1"}});
  }

  // The rules that fired, per document name, in the order the log shows them.
  static std::map<std::string, std::vector<std::string>> FiredRules() {
    std::map<std::string, std::vector<std::string>> fired;
    for (const auto& [level, line] : Host().lines) {
      if (line.rfind("RULE: ", 0) != 0) continue;
      const size_t end = line.find('\n');
      const size_t name = line.rfind('\\');
      fired[line.substr(name + 1, line.find('\n', name) - name - 1)].push_back(line.substr(6, end - 6));
    }
    return fired;
  }

  NOTEID top_ = 0, order_ = 0;
};

TEST_F(AuditRun, GroupsClassesAndEnabledRulesInOrder) {
  AddRule("code", "CFRM00", {"Standards"}, "1");
  AddRule("every", "SearchAll", {"Standards"}, "1");
  AddRule("designs", "AllDesigns", {"Standards"}, "1");
  AddRule("parts", "AllComponents", {"Standards"}, "1");
  AddRule("twice", "searchall", {"Standards", "STANDARDS"}, "1");
  AddRule("lower yes", "SearchAll", {"Standards"}, "1", "yes");
  AddRule("y", "SearchAll", {"Standards"}, "1", "Y");
  AddRule("empty", "SearchAll", {"Standards"}, "1", "");
  AddRule("other class", "SearchAll", {"Performance"}, "1");

  ASSERT_EQ(RunAudit("standards"), 0u);
  const std::map<std::string, std::vector<std::string>> expected = {
      {"Sales", {"every", "twice", "parts"}},
      {"Order", {"code", "every", "twice", "designs"}},
      {"Subject", {"every", "twice", "parts"}},
  };
  EXPECT_EQ(FiredRules(), expected);
  EXPECT_EQ(Results().size(), 10u);
  EXPECT_TRUE(NoFindings().empty());
  // Skipped documents still advance the progress bar.
  EXPECT_EQ(Host().steps, 5);
  EXPECT_EQ(Host().range, 5);
}

TEST_F(AuditRun, EvaluationErrorsAreFindings) {
  // Three children whose names together pass what one formula may hold.
  for (int i = 0; i < 3; ++i) AddDocument("CFLD00", "Long", order_, {{"fobjName", std::string(30000, 'x')}});
  AddRule("empty formula", "CFRM00", {"Standards"}, "");
  AddRule("children", "CFRM00", {"Standards"}, "KRVGetChildValues(CFLD00::fobjName) = \"\"");

  ASSERT_EQ(RunAudit("Standards"), 0u);
  std::map<std::string, Document> results;
  for (Document& result : Results()) results[result["resfrlName"]] = std::move(result);
  ASSERT_EQ(results.size(), 2u);
  const struct {
    const char* rule;
    const char* error;
  } cases[] = {
      {"empty formula", "Filter Error: Filter formula is empty."},
      {"children", "Filter Error: Bad formula"},
  };
  for (const auto& c : cases) {
    const Document& result = results[c.rule];
    EXPECT_EQ(result["resHadFormulaError"], "1") << c.rule;
    EXPECT_EQ(result["resError"], c.error) << c.rule;
    EXPECT_EQ(result["fspvName_WB"], c.error) << c.rule;
    EXPECT_EQ(result["FORM"], "FilterOut") << c.rule;
  }
}

TEST_F(AuditRun, RulesOfOtherClassesLeaveOneNoFindingDocument) {
  AddRule("other class", "SearchAll", {"Performance"}, "1");
  AddRule("quiet", "SearchAll", {"Standards"}, "0");
  ASSERT_EQ(RunAudit("Standards"), 0u);
  EXPECT_TRUE(Results().empty());
  const std::vector<Document> none = NoFindings();
  ASSERT_EQ(none.size(), 1u);
  const Document& document = none.front();
  const std::vector<std::string> names = {"fspvName_WB", "frptDescription", "resRunDate",  "resRunTimeDate",
                                          "resDatabaseTitle", "resDBID", "resfrlClass", "resFilterDb", "FORM"};
  EXPECT_EQ(document.names, names);
  EXPECT_EQ(document["fspvName_WB"], "All elements passed for filter class 'Standards'.");
  EXPECT_EQ(document["frptDescription"], "\\" + document["resRunDate"]);
  EXPECT_EQ(document["resfrlClass"], "Standards");
  EXPECT_EQ(document["resFilterDb"], "rules.nsf");
}

// A break after the second document: the walk's status, and no claim that all passed.
TEST_F(AuditRun, UserBreakEndsTheRunWithoutNoFindingDocument) {
  AddRule("quiet", "SearchAll", {"Standards"}, "0");
  Host().breakAfterSteps = 2;
  EXPECT_EQ(RunAudit("Standards"), STATUS_STOPPED | 0x8000u);
  EXPECT_EQ(Host().steps, 2);
  EXPECT_TRUE(NoFindings().empty());
  ASSERT_FALSE(Host().lines.empty());
  EXPECT_EQ(Host().lines.back().first, HUI_LEVEL_ERROR);

  // Without break tests the same run goes through.
  Host().steps = 0;
  EXPECT_EQ(RunAudit("Standards", AUDIT_FLAG_NO_USER_BREAK), 0u);
  EXPECT_EQ(NoFindings().size(), 1u);
}

// Documents of another database whose chain loops: no database document is found, the four
// items stay empty and the run ends.
TEST_F(AuditRun, ALoopingChainLeavesTheDatabaseItemsEmpty) {
  const std::pair<const char*, std::string> otherDb = {"fspvDBID_WB", "FEDCBA9876543210"};
  const NOTEID first = AddDocument("CFRM00", "Loop", top_, {otherDb});
  const NOTEID second = AddDocument("CFLD00", "Back", first, {otherDb});
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(analysisDb_, first, 0, &note), NOERROR);
  WriteTextListItem(note, "fspvUNIDParent_WB", CKRVString(UnidText(analysisDb_, second).c_str()));
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  AddRule("code", "CFRM00", {"Standards"}, "1");

  ASSERT_EQ(RunAudit("Standards"), 0u);
  std::map<std::string, std::string> titles;
  for (const Document& result : Results()) titles[result["fspvName_WB"]] = result["resDbpTitle"];
  EXPECT_EQ(titles, (std::map<std::string, std::string>{{"Order", "Sales title"}, {"Loop", ""}}));
}

TEST_F(AuditRun, MissingDatabasesAndRulesView) {
  AddRule("every", "SearchAll", {"Standards"}, "1");
  const struct {
    DBHANDLE rules, analysis, output;
  } missing[] = {{NULLHANDLE, analysisDb_, outputDb_}, {rulesDb_, NULLHANDLE, outputDb_}, {rulesDb_, analysisDb_, 0}};
  for (const auto& c : missing) {
    CQORDAudit audit(c.rules, c.analysis, c.output, CKRVString("Standards"));
    EXPECT_EQ(audit.Run(0, ""), MSG_QORD_ANALYSIS_CORRUPT);
  }

  DBHANDLE bare = rivov::testkit::CreateDatabase("bare.nsf", "No views");
  CQORDAudit audit(bare, analysisDb_, outputDb_, CKRVString("Standards"));
  NOTEID view = 0;
  EXPECT_EQ(audit.Run(0, ""), DesignNoteFindExt(bare, "filterslookup", NOTE_CLASS_VIEW, &view));
  EXPECT_NE(DesignNoteFindExt(bare, "filterslookup", NOTE_CLASS_VIEW, &view), NOERROR);
  DbClose(bare);
  EXPECT_TRUE(Results().empty());
  EXPECT_TRUE(NoFindings().empty());
}

}  // namespace
}  // namespace audit_run_test

namespace audit_run_test {
namespace {

// The progress bar's range is a 16-bit count: one past it is shown as the largest.
using LargeAnalysis = AuditRunFixture;
TEST_F(LargeAnalysis, ProgressRangeIsCappedAtTheLargestCount) {
  CreateRulesDatabase();
  constexpr int kDocuments = 65536;
  for (int i = 0; i < kDocuments; ++i) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  ASSERT_EQ(RunAudit("Standards"), 0u);
  EXPECT_EQ(Host().range, 65535);
  EXPECT_EQ(Host().steps, kDocuments);
}

}  // namespace
}  // namespace audit_run_test
