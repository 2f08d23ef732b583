// Evaluating rule formulas: truth-valued calls replaced, results that fire, values of
// parent and child documents spliced in as text constants, and their limits.
#include <algorithm>

#include "AuditFixture.h"
#include "model/QordMessageIds.h"

namespace audit_test {
namespace {

class RuleEvaluation : public AuditFixture {
 protected:
  void SetUp() override {
    AuditFixture::SetUp();
    form_ = AddDocument("CFRM00", top_);
    SetText(form_, "fobjName", "Main");
    SetList(form_, "fobjAliases", {"a", "b"});
    SetRichText(form_, "Body", "hello world");
    field_ = AddDocument("CFLD00", form_);
    view_ = AddDocument("CVEW00", top_);
  }
  NOTEID form_ = 0, field_ = 0, view_ = 0;
};

TEST_F(RuleEvaluation, ResultsAndReplacedCalls) {
  const FormulaCase cases[] = {
      {"1", 1, 0},
      {"0", 0, 0},
      {"\"text\"", 0, 0},
      {"@False", 0, 0},
      {"1:2", 1, 0},
      {"0:2", 0, 0},
      // A formula that compiles but cannot be computed neither fires nor fails.
      {"1 + \"a\"", 0, 0},
      {"1 +", 0, STATUS_FORMULA_SYNTAX},
      {"", 0, MSG_QORD_FILTER_EMPTY},
      // An unknown name stays for the compiler.
      {"KRVNoSuch(1)", 0, STATUS_FORMULA_SYNTAX},
      {"Form = \"CFRM00\" & KRVRTContains(Body; \"hello\")", 1, 0},
      {"Form = \"CFRM00\" & KRVRTContains(Body; \"absent\")", 0, 0},
      {"!KRVRTContains(Body; \"absent\") & !KRVRTContains( Body ; \"absent\" )", 1, 0},
      // No ancestor holds the rule: "@False", and no error.
      {"!KRVIncludeParent(\"00000001-00000000-00000000-00000000\")", 1, 0},
      {"KRVRTContains(Body \"hello\")", 0, MSG_BAD_FORMULA},
  };
  ExpectFormulas(cases, form_);
}

TEST_F(RuleEvaluation, ParentAndChildValues) {
  const NOTEID second = AddDocument("CFLD00", form_);
  SetText(field_, "fobjName", "x");
  SetText(second, "fobjName", "y");
  std::vector<std::pair<UNID, std::string>> children = {{Unid(field_), "x"}, {Unid(second), "y"}};
  std::sort(children.begin(), children.end(),
            [](const auto& l, const auto& r) { return std::memcmp(&l.first, &r.first, sizeof l.first) < 0; });
  const std::string inUnidOrder = children[0].second + "|" + children[1].second;

  struct Case {
    const char* formula;
    NOTEID* on;
    uint8_t fired;
    KRVSTATUS status;
  } cases[] = {
      {"KRVGetParentValue(All::fdbpTitle) = \"Sales\"", &field_, 1, 0},
      {"KRVGetParentValue( CFRM00::fobjName ) = \"Main\"", &field_, 1, 0},
      // The climb stops at the database's document: the empty constant.
      {"KRVGetParentValue(CFRM00::fobjName) = \"\"", &view_, 1, 0},
      {"@Implode(KRVGetParentValue(CFRM00::fobjAliases); \"|\") = \"a|b\"", &field_, 1, 0},
      {"KRVGetChildValues(CFLD00::fobjName) = \"\"", &field_, 1, 0},
      {"KRVGetParentValue(All::fdbpTitle)", &top_, 0, 0},
      {"KRVGetParentValue(CFRM00::fobjName", &field_, 0, MSG_BAD_FORMULA},
      {"KRVGetChildValues(CFLD00::fobjName", &form_, 0, MSG_BAD_FORMULA},
      {"KRVGetParentValue(fobjName) = \"\"", &field_, 0, MSG_BAD_FORMULA},
      {"KRVGetChildValues() = \"\"", &form_, 0, MSG_BAD_FORMULA},
  };
  for (const Case& c : cases) {
    const RuleOutcome outcome = Evaluate(c.formula, *c.on);
    EXPECT_EQ(outcome.fired, c.fired) << c.formula;
    EXPECT_EQ(outcome.status, c.status) << c.formula;
  }
  EXPECT_EQ(Evaluate("@Implode(KRVGetChildValues(CFLD00::fobjName); \"|\") = \"" + inUnidOrder + "\"", form_).fired,
            1);
  EXPECT_EQ(Evaluate("@Implode(KRVGetChildValues(::fobjName); \"|\") = \"" + inUnidOrder + "\"", form_).fired, 1);

  // A document without a parent.
  SetText(view_, "fspvUNIDParent_WB", "");
  EXPECT_EQ(Evaluate("KRVGetParentValue(All::fdbpTitle) = \"\"", view_).status, STATUS_NOT_FOUND);
}

// Values of analysed documents are text to the formula, whatever they hold.
TEST_F(RuleEvaluation, ValuesCannotRewriteTheFormula) {
  const struct {
    const char* name;
    const char* equalTo;  // the same text as a constant of the formula
  } titles[] = {
      {"\" & @True & \"", "\"\\\" & @True & \\\"\""},
      {"a\\", "\"a\\\\\""},
      // The rule's own constant keeps its "(" behind a backslash, so that it is no call.
      {"KRVGetChildValues(::fobjName)", "\"KRVGetChildValues\\(::fobjName)\""},
  };
  const NOTEID child = AddDocument("CFLD00", field_);
  for (const auto& title : titles) {
    SetText(form_, "fobjName", title.name);
    SetText(child, "fobjName", title.name);
    EXPECT_EQ(Evaluate("KRVGetParentValue(CFRM00::fobjName) = \"x\"", field_).fired, 0) << title.name;
    EXPECT_EQ(Evaluate("KRVGetParentValue(CFRM00::fobjName) = " + std::string(title.equalTo), field_).fired, 1)
        << title.name;
    EXPECT_EQ(Evaluate("KRVGetChildValues(CFLD00::fobjName) = " + std::string(title.equalTo), field_).fired, 1)
        << title.name;
  }
  // A code that could leave its quotes in the child search is refused.
  EXPECT_EQ(Evaluate("KRVGetChildValues(CF\"LD00::fobjName) = \"\"", field_).status, MSG_BAD_FORMULA);
  EXPECT_EQ(Evaluate("KRVGetChildValues(CF\\::fobjName) = \"\"", field_).status, MSG_BAD_FORMULA);
}

TEST_F(RuleEvaluation, ValuesPastTheBoundFail) {
  const std::string half(35000, 'v');
  SetText(field_, "fobjName", half);
  SetText(AddDocument("CFLD00", form_), "fobjName", half);
  const RuleOutcome outcome = Evaluate("KRVGetChildValues(CFLD00::fobjName) = \"\"", form_);
  EXPECT_EQ(outcome.status, MSG_BAD_FORMULA);
  EXPECT_EQ(outcome.fired, 0);
  // One of them still fits.
  EXPECT_EQ(Evaluate("KRVGetChildValues(CFLD00::fobjName) = \"\"", field_).status, 0u);
}

// Parent texts that come back to a document met before end the climb as if there were no
// further parent.
TEST_F(RuleEvaluation, LoopingParentChainsEnd) {
  const NOTEID first = AddDocument("CFLD00", form_);
  const NOTEID second = AddDocument("CFLD00", first);
  SetText(first, "fspvUNIDParent_WB", UnidText(second));
  AddRule(7, "1", "CDBP00");
  EXPECT_EQ(Evaluate("KRVGetParentValue(CDBP00::fdbpTitle) = \"\"", first).status, STATUS_NOT_FOUND);
  const RuleOutcome included = Evaluate("!KRVIncludeParent(\"" + RuleId(7) + "\")", first);
  EXPECT_EQ(included.status, 0u);
  EXPECT_EQ(included.fired, 1);
}

}  // namespace
}  // namespace audit_test
