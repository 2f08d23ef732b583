// Damaged compiled formulas: formulas from the compiler, cut at every length and with bytes
// changed, printed by FormulaDecompile and run by the compute calls over a note. Each call
// answers a status or a value; none reads past the formula's bytes.
#include <gtest/gtest.h>

#include "compound_test_note.h"
#include "damage_mutator.h"
#include "formula_test_support.h"
#include "rivov/formula.h"
#include "rivov/status.h"

namespace {

using damage::Bytes;

// Formulas that reach the compiled layout's parts: constants of each type, lists, names,
// assignments, @functions with arguments, selection and a column formula.
const char* const kFormulas[] = {
    "SELECT Form = \"Memo\" & @IsAvailable(Subject)",
    "x := @Left(Subject; 3); @If(x = \"abc\"; 1.5; @Trim(\"a\" : \"b\" : \"\"))",
    "FIELD Total := Amount * 2 + -7; @Text(Total; \"G\")",
    "@Subset(@Explode(\"a,b,c\"; \",\"); -2) + @Now",
    "DEFAULT n := 1; t := Tags[n] *+ \"a\" : \"b\"; @Command([FileSave]; [2020-01-01 - 2020-02-01]); !!t",
};

class FormulaDamageTest : public NoteFixture {
 protected:
  void SetUp() override {
    NoteFixture::SetUp();
    ASSERT_EQ(ItemSetText(note_, "Subject", "abcdef", 6), NOERROR);
    ASSERT_EQ(ItemSetNumber(note_, "Amount", 21), NOERROR);
  }

  std::vector<Bytes> Compiled() {
    std::vector<Bytes> all;
    for (const char* text : kFormulas) all.push_back(formula_test::MustCompile(text));
    all.push_back(formula_test::MustCompile("Subject + \"!\"", "Title"));
    return all;
  }

  void Evaluate(const Bytes& formula) {
    HCOMPUTE context = 0;
    if (ComputeStart(0, formula.data(), static_cast<uint16_t>(formula.size()), &context) != NOERROR) return;
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    int matches = 0;
    if (ComputeEvaluate(context, note_, &result, &length, &matches) == NOERROR && result) {
      EXPECT_LE(length, MemSize(result));
      MemFree(result);
    }
    ComputeStop(context);
  }
};

TEST_F(FormulaDamageTest, DamagedFormulasPrintOrAnswerAStatus) {
  for (const Bytes& valid : Compiled()) {
    std::string text;
    ASSERT_EQ(formula_test::Decompile(valid, 0, &text), NOERROR);
    int refused = 0;
    damage::ForEachDamage(valid, [&](const Bytes& formula) {
      for (int selection : {0, 1}) {
        const STATUS status = formula_test::Decompile(formula, selection, &text);
        refused += status != NOERROR;
      }
    }, damage::kMutations / 3);
    EXPECT_GT(refused, 0);
  }
}

// Whatever the decompiler prints compiles, to a formula that prints the same text: damaged
// names, times and nesting are refused instead of printed.
TEST_F(FormulaDamageTest, EveryPrintedTextCompilesToTheSameFormula) {
  for (const Bytes& valid : Compiled()) {
    damage::ForEachDamage(valid, [&](const Bytes& formula) {
      std::string text, again;
      Bytes compiled;
      if (formula_test::Decompile(formula, 0, &text) != NOERROR) return;
      ASSERT_EQ(formula_test::Compile(text, &compiled), NOERROR) << text;
      ASSERT_EQ(formula_test::Decompile(compiled, 0, &again), NOERROR) << text;
      EXPECT_EQ(again, text);
    }, damage::kMutations / 3);
  }
}

TEST_F(FormulaDamageTest, DamagedFormulasEvaluateOrAnswerAStatus) {
  for (const Bytes& valid : Compiled())
    damage::ForEachDamage(valid, [&](const Bytes& formula) { Evaluate(formula); }, damage::kMutations / 3);
}

}  // namespace
