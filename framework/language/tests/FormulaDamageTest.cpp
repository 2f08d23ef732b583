// Damaged compiled formulas: formulas from the platform compiler that name design elements,
// cut at every length and with bytes changed, put through validation, the rewrite of their
// texts, reference collection and, once validated, evaluation. Each answers
// STATUS_FORMULA_INVALID or works within the formula's bytes.
#include <gtest/gtest.h>

#include "FormulaTestSupport.h"
#include "damage_mutator.h"
#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaRecords.h"
#include "language/formularefs/FormulaRewrite.h"
#include "richtext/buffer/GrowBuffer.h"

namespace {

const char* const kFormulas[] = {
    "@DbLookup(\"\"; \"Hub\" : \"names.nsf\"; \"People\"; Subject; 2)",
    "REM \"a comment\"; x := \"Memo\"; @If(@IsNewDoc; @Command([Compose]; x); @Subset(\"a\" : \"b\"; -1))",
    "FIELD Total := Amount * 2; @SetField(\"Status\"; @Text(Total)); SELECT Form = \"Order\"",
};

// The replacement does not depend on the text, so the offered range goes to damage::Touch first.
// Seven bytes also differ in length from texts such as "Memo", so the sizes around a replaced text
// have to change.
KRVSTATUS ReplaceText(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                      void*) {
  damage::Touch(text, length);
  return out->AppendBytes("renamed", 7);
}

// Hands the same bytes back, so a pass with this callback leaves the text lengths as they were.
KRVSTATUS KeepText(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                   void*) {
  return out->AppendBytes(text, length);
}

constexpr uint32_t kOfferAll = REWRITE_OFFER_TEXT | REWRITE_OFFER_NAMES | REWRITE_OFFER_FORMULA;

void Exercise(const damage::Bytes& formula) {
  const auto length = static_cast<uint16_t>(formula.size());
  const KRVSTATUS valid = ValidateCompiledFormula(formula.data(), length);
  EXPECT_TRUE(valid == 0 || valid == 1292u) << valid;
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  for (uint32_t flags : {kOfferAll, kOfferAll | REWRITE_FIND_ONLY})
    for (TextRewriteCallback callback : {ReplaceText, KeepText}) {
      // One buffer serves the four combinations of flags and callback; without emptying it a pass
      // would append to the previous result.
      out.SetUsed(0);
      const KRVSTATUS rewritten = RewriteCompiledFormula(formula.data(), length, flags, &out, nullptr, callback,
                                                         nullptr);
      // What validation refuses, the rewrite must refuse too. For a formula that validates, the
      // rewrite's status is left open.
      if (valid) {
        EXPECT_EQ(rewritten, 1292u);
      }
    }
  ReferenceCollector collector;
  DesignReferenceList references;
  collector.references = &references;
  // Runs for refused formulas as well, and its status is dropped: what counts here is which bytes
  // it reads.
  CollectFormulaReferences(formula.data(), length, &collector);
  // Evaluation takes no length check of its own here, so it is reached after validation succeeded.
  if (valid == 0) EvaluateToText(formula);
}

TEST(FormulaDamage, DamagedFormulasAreRefusedOrReadWithinTheirBytes) {
  for (const char* text : kFormulas) {
    SCOPED_TRACE(text);
    const damage::Bytes valid = CompileFormula(text);
    // The undamaged formula has to pass, otherwise a refusal of its damaged copies would prove
    // nothing.
    ASSERT_EQ(ValidateCompiledFormula(valid.data(), static_cast<uint16_t>(valid.size())), 0u);
    damage::ForEachDamage(valid, Exercise, 800);
  }
}

}  // namespace
