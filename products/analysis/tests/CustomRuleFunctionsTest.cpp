// The truth-valued custom rule functions: their syntax, the text searches with their
// options, the duplicate tables of a run, and rules including other rules.
#include "AuditFixture.h"
#include "core/string/WideText.h"
#include "model/QordMessageIds.h"

namespace audit_test {
namespace {

// Fixture with a small tree: a form document under `top_` and a field document under the form.
// Parent functions are tried on the field, child functions on the form.
class CustomRuleFunctions : public AuditFixture {
 protected:
  void SetUp() override {
    AuditFixture::SetUp();
    form_ = AddDocument("CFRM00", top_);
    SetText(form_, "fobjName", "fox");
    element_ = AddDocument("CFLD00", form_);
    SetRichText(element_, "Body", "The Quick brown fox, said \"hi\"");
    SetRichText(element_, "Notes", "zebra_crossing");
    // "Plain" is a text item, unlike "Body" and "Notes", so the same word can show which functions
    // look beyond rich text.
    SetText(element_, "Plain", "quick");
    SetText(element_, "PatternItem", "brown");
  }
  NOTEID form_ = 0, element_ = 0;
};

TEST_F(CustomRuleFunctions, RichTextContains) {
  // Built from an escaped wide literal, so the accented letter does not depend on the encoding of
  // the source file.
  const std::string cafe = FromWideString(u"caf\u00e9").GetText();
  SetRichText(element_, "Accented", cafe);
  // The option number is a sum of bits: 1 whole words, 2 case-sensitive, 4 accent-sensitive, 8
  // wildcards, 16 regular expression. With 24 the regular expression wins, as "q.*k" finds
  // "Quick". A star matches within "Quick" or "zebra_crossing" but not across the comma and space
  // between "fox" and "said". `Rich Text` as the item name searches the rich text items together,
  // which is how "crossing" is found in "Notes".
  const FormulaCase cases[] = {
      // An empty pattern looks for a missing item.
      {"KRVRTContains(Body; \"\")", 0, 0},
      {"KRVRTContains(Missing; \"\")", 1, 0},
      {"KRVRTContains(Rich Text; \"\")", 0, 0},
      {"KRVRTContains(Rich Text; \"crossing\")", 1, 0},
      // Items other than rich text are not searched.
      {"KRVRTContains(Plain; \"quick\")", 0, 0},
      {"KRVRTContains(Body; 0; \"quick\")", 1, 0},
      {"KRVRTContains(Body; 2; \"quick\")", 0, 0},
      {"KRVRTContains(Body; 2; \"Quick\")", 1, 0},
      {"KRVRTContains(Body; 1; \"Quic\")", 0, 0},
      {"KRVRTContains(Body; 1; \"Quick\")", 1, 0},
      {"KRVRTContains(Accented; \"cafe\")", 1, 0},
      {"KRVRTContains(Accented; 4; \"cafe\")", 0, 0},
      {"KRVRTContains(Body; 8; \"Q*k\")", 1, 0},
      {"KRVRTContains(Body; 8; \"fox*said\")", 0, 0},
      {"KRVRTContains(Notes; 8; \"zebra*\")", 1, 0},
      {"KRVRTContains(Body; 16; \"Q[a-z]+k b\")", 1, 0},
      {"KRVRTContains(Body; 24; \"q.*k\")", 1, 0},
      {"KRVRTContains(Body; 16; \"(\")", 0, MSG_QORD_BAD_EXPRESSION},
      {"KRVRTContains(Body; \"said \\\"hi\\\"\")", 1, 0},
      {"KRVRTContains(Body; \"said \\\"ho\\\"\")", 0, 0},
      // The pattern from an item of the document, or from the parent's value.
      {"KRVRTContains(Body; PatternItem)", 1, 0},
      {"KRVRTContains(Body; 2; KRVGetParentValue(CFRM00::fobjName))", 1, 0},
      {"KRVRTContains(Body; KRVGetParentValue(CFRM00::fobjMissing))", 0, 0},
      // Syntax.
      {"KRVRTContains(Body; 123; \"x\")", 0, MSG_BAD_FORMULA},
      {"KRVRTContains(; \"x\")", 0, MSG_BAD_FORMULA},
      {"KRVRTContains(Body; \"x\" & 1)", 0, MSG_BAD_FORMULA},
      {"KRVRTContains(Body; \"x)", 0, MSG_BAD_FORMULA},
      {"KRVRTContains(Bo@dy; \"x\")", 0, MSG_BAD_FORMULA},
  };
  // The formulas run on the field document, so KRVGetParentValue reads "fox" from the form above
  // it.
  ExpectFormulas(cases, element_);
}

TEST_F(CustomRuleFunctions, SearchAll) {
  // Here the option is required and comes first, and the pattern must be a quoted text. An empty
  // pattern simply does not fire, and the third case shows the result used as one term of a larger
  // formula.
  const FormulaCase cases[] = {
      {"KRVSearchAll(0; \"brown\")", 1, 0},
      {"KRVSearchAll(2; \"QUICK\")", 0, 0},
      {"KRVSearchAll(0; \"QUICK\") & Form = \"CFLD00\"", 1, 0},
      {"KRVSearchAll(0; \"giraffe\")", 0, 0},
      {"KRVSearchAll(0; \"\")", 0, 0},
      {"KRVSearchAll(16; \"[\")", 0, MSG_QORD_BAD_EXPRESSION},
      {"KRVSearchAll(; \"x\")", 0, MSG_BAD_FORMULA},
      {"KRVSearchAll(0; x)", 0, MSG_BAD_FORMULA},
  };
  ExpectFormulas(cases, element_);
}

// Values met before for the same ApplyTo, whatever the document's code; the two tables apart.
TEST_F(CustomRuleFunctions, DuplicateValuesPerApplyTo) {
  const NOTEID first = AddDocument("CFRM00", top_);
  const NOTEID second = AddDocument("CVEW00", top_);
  const NOTEID repeating = AddDocument("CFRM00", top_);
  SetList(first, "fobjAliases", {"a", "b"});
  SetList(second, "fobjAliases", {"B"});
  SetList(repeating, "fobjAliases", {"r", "r"});
  // The steps share the tables of one run, so their order matters. The first stores a and b for
  // "Forms"; "B" is then new for "Views" but a duplicate for "forms", since neither the value nor
  // the ApplyTo is compared by case. The title table has not seen "B" and stays quiet. The list r,
  // r fires by repeating itself, and a missing item gives nothing to compare.
  const struct {
    const char* formula;
    NOTEID on;
    const char* applyTo;
    uint8_t fired;
  } steps[] = {
      {"KRVAliasDuplicate(fobjAliases)", first, "Forms", 0},
      {"KRVAliasDuplicate(fobjAliases)", second, "Views", 0},
      {"KRVAliasDuplicate( fobjAliases )", second, "forms", 1},
      {"KRVTitleDuplicate(fobjAliases)", second, "Forms", 0},
      {"KRVAliasDuplicate(fobjAliases)", repeating, "Forms", 1},
      {"KRVAliasDuplicate(fobjMissing)", first, "Forms", 0},
  };
  for (const auto& step : steps) {
    const RuleOutcome outcome = Evaluate(step.formula, step.on, step.applyTo);
    EXPECT_EQ(outcome.fired, step.fired) << step.formula << " " << step.applyTo;
    EXPECT_EQ(outcome.status, 0u) << step.formula;
  }
  for (const char* broken : {"KRVAliasDuplicate()", "KRVTitleDuplicate(fobjAliases", "KRVAliasDuplicate(a;b)"})
    EXPECT_EQ(Evaluate(broken, first).status, MSG_BAD_FORMULA) << broken;
}

TEST_F(CustomRuleFunctions, IncludedRules) {
  // The second field says "slow" where the first says "quick", so rule 1 holds for one child of
  // two: "OR" fires and "AND" does not.
  const NOTEID otherField = AddDocument("CFLD00", form_);
  SetText(otherField, "Plain", "slow");
  AddRule(1, "Plain = \"quick\"", "CFLD00");
  AddRule(2, "Form = \"CFRM00\"", "CFRM00");
  // Rule 3 includes itself, which the last check of this test must find reported as circular.
  const AuditRule& self = AddRule(3, "KRVIncludeParent(\"" + RuleId(3) + "\")", "CFLD00");
  // With no children "AND" gives 0 rather than being true of an empty set.
  const NOTEID childless = AddDocument("CFRM00", top_);
  const std::string one = "\"" + RuleId(1) + "\"";
  // An unknown rule id, here 9, gives 0 without an error, while an unquoted id or a missing
  // bracket is a bad formula. A doubled closing quote after the id is accepted.
  const struct {
    std::string formula;
    NOTEID on;
    uint8_t fired;
    KRVSTATUS status;
  } cases[] = {
      {"KRVIncludeParent(\"" + RuleId(2) + "\")", element_, 1, 0},
      {"KRVIncludeParent( \"" + RuleId(2) + "\" )", top_, 0, 0},
      {"KRVIncludeParent(\"" + RuleId(9) + "\")", element_, 0, 0},
      {"KRVIncludeChildren(" + one + "; \"OR\")", form_, 1, 0},
      {"KRVIncludeChildren(" + one + "; \"AND\")", form_, 0, 0},
      {"KRVIncludeChildren(" + one + " ; \"AND\")", childless, 0, 0},
      {"KRVIncludeChildren(" + one + "\"; \"OR\" )", form_, 1, 0},
      {"KRVIncludeChildren(" + one + ")", form_, 0, MSG_BAD_FORMULA},
      {"KRVIncludeParent(" + RuleId(2) + ")", element_, 0, MSG_BAD_FORMULA},
      {"KRVIncludeParent(\"" + RuleId(2) + "\"", element_, 0, MSG_BAD_FORMULA},
  };
  for (const auto& c : cases) {
    const RuleOutcome outcome = Evaluate(c.formula, c.on);
    EXPECT_EQ(outcome.fired, c.fired) << c.formula;
    EXPECT_EQ(outcome.status, c.status) << c.formula;
  }
  // With both fields at "quick" rule 1 holds for each child, and "AND" fires.
  SetText(otherField, "Plain", "quick");
  EXPECT_EQ(Evaluate("KRVIncludeChildren(" + one + "; \"AND\")", form_).fired, 1);
  EXPECT_EQ(Evaluate(self, element_).status, MSG_FILTER_CIRCULAR);
}

// Rules including each other end at the nesting bound instead of exhausting the stack.
TEST_F(CustomRuleFunctions, MutualIncludesEnd) {
  // Rule 1 goes from the form down to its fields and rule 2 from a field up to its form, so the
  // circle runs through two rules and two documents.
  AddRule(1, "KRVIncludeChildren(\"" + RuleId(2) + "\"; \"OR\")", "CFRM00");
  const AuditRule& fieldRule = AddRule(2, "KRVIncludeParent(\"" + RuleId(1) + "\")", "CFLD00");
  const RuleOutcome outcome = Evaluate(fieldRule, element_);
  EXPECT_EQ(outcome.status, MSG_FILTER_CIRCULAR);
  EXPECT_EQ(outcome.fired, 0);
}

TEST_F(CustomRuleFunctions, OneCompilePerPatternKey) {
  // Ten searches over five documents use the same text, and leaving out the option equals option
  // 0, so both functions share one compiled pattern.
  for (int document = 0; document < 5; ++document) {
    const NOTEID id = AddDocument("CFLD00", form_);
    SetRichText(id, "Body", "text " + std::to_string(document));
    Evaluate("KRVRTContains(Body; \"text\") | KRVSearchAll(0; \"text\")", id);
  }
  EXPECT_EQ(audit_->GetPatternCompileCount(), 1u);
  // The option belongs to the key: the same text with option 2 needs a second compile.
  Evaluate("KRVRTContains(Body; 2; \"text\")", element_);
  EXPECT_EQ(audit_->GetPatternCompileCount(), 2u);
}

}  // namespace
}  // namespace audit_test
