// Formula values and the evaluation context: parts in the platform's list layouts, merges,
// display texts, variable lookup by name and kind, and resets.
#include <gtest/gtest.h>

#include <cstring>

#include "FormulaTestSupport.h"
#include "language/formularefs/FormulaEvalContext.h"
#include "language/formularefs/FormulaValue.h"

namespace {

// An index without a part gives an empty vector. The null check matters because a range must not
// be built from a null pointer.
Bytes PartOf(const FormulaValue& value, int index = -1) {
  const uint8_t* data = value.GetPartData(index);
  return data ? Bytes(data, data + value.GetPartLength(index)) : Bytes();
}

// Also checks that the conversion reports success, so a failing ToText is not mistaken for an
// empty text.
std::string TextOf(const FormulaValue& value) {
  CKRVString text;
  EXPECT_EQ(value.ToText(&text), 0u);
  return text.GetText();
}

}  // namespace

TEST(FormulaValue, StoresSingleValuesAsOneEntryLists) {
  FormulaValue text(TYPE_TEXT, "abc", 3);
  EXPECT_EQ(text.GetType(), TYPE_TEXT_LIST);
  // A count word of 1, a length word of 3, then the characters: the layout of a text list with a
  // single entry.
  EXPECT_EQ(PartOf(text), (Bytes{1, 0, 3, 0, 'a', 'b', 'c'}));
  EXPECT_EQ(TextOf(text), "abc");

  const double one = 1.0;
  FormulaValue number(TYPE_NUMBER, &one, 8);
  EXPECT_EQ(number.GetType(), TYPE_NUMBER_RANGE);
  // The header has two words, 1 single value and 0 pairs, followed by the eight little-endian
  // bytes of the double 1.0.
  EXPECT_EQ(PartOf(number), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(TextOf(number), "1");

  const uint8_t pair[16] = {};
  FormulaValue range(TYPE_TIME_PAIR, pair, 16);
  EXPECT_EQ(range.GetType(), TYPE_TIME_RANGE);
  // A 4-byte header and the 16-byte pair. The header words are now 0 and 1, the reverse of the
  // single number above, because the entry is a pair.
  ASSERT_EQ(range.GetPartLength(-1), 20);
  EXPECT_EQ(Bytes(range.GetPartData(-1), range.GetPartData(-1) + 4), (Bytes{0, 0, 1, 0}));

  EXPECT_EQ(TextOf(FormulaValue(FORMULA_VALUE_UNAVAILABLE)), "Unavailable");
  EXPECT_EQ(TextOf(FormulaValue(FORMULA_VALUE_COMPUTE_REQUIRED)), "Compute required");
  // The two placeholder types stand for a missing value; the unavailable one has a display text
  // but no part behind it.
  EXPECT_EQ(FormulaValue(FORMULA_VALUE_UNAVAILABLE).GetPartData(-1), nullptr);
  // A single value has just the part at index 0, so index 1 gives null data and length 0 rather
  // than a failure.
  EXPECT_EQ(text.GetPartData(1), nullptr);
  EXPECT_EQ(text.GetPartLength(1), 0);
}

TEST(FormulaValue, ATextTooLongForOnePartLeavesTheValueUnavailable) {
  // The count and length words add 4 bytes, and 65532 + 4 = 65536 no longer fits a 16-bit part
  // length. One character less gives 65535, the largest that does.
  const std::string longText(65532, 'x');
  FormulaValue value(TYPE_TEXT, longText.data(), static_cast<uint16_t>(longText.size()));
  EXPECT_EQ(value.GetType(), FORMULA_VALUE_UNAVAILABLE);
  EXPECT_EQ(value.GetPartCount(), 0u);
  const std::string fits(65531, 'x');
  EXPECT_EQ(FormulaValue(TYPE_TEXT, fits.data(), static_cast<uint16_t>(fits.size())).GetPartLength(-1), 65535);
}

TEST(FormulaValue, MergesTakeTheTypeOfTheFirstValueAndStopAtTheLimit) {
  FormulaValue parts(TYPE_TEXT, "a", 1);
  parts.Append(TYPE_TEXT, "b", 1);
  parts.Append(TYPE_TEXT, "c", 1);
  // Starts without a type of its own, so it takes the type of the merged value and then its three
  // parts in order.
  FormulaValue open(FORMULA_VALUE_COMPUTE_REQUIRED);
  open.AppendAll(parts);
  EXPECT_EQ(open.GetType(), TYPE_TEXT_LIST);
  ASSERT_EQ(open.GetPartCount(), 3u);
  EXPECT_EQ(PartOf(open, 2), (Bytes{1, 0, 1, 0, 'c'}));

  FormulaValue huge(FORMULA_VALUE_UNAVAILABLE);
  // Builds a value with exactly the limit's number of parts. Merging it sets the target's type but
  // copies no part, so the limit itself already counts as too many.
  for (size_t i = 0; i < FORMULA_VALUE_MERGE_LIMIT; ++i) huge.Append(TYPE_TEXT, "x", 1);
  FormulaValue target(FORMULA_VALUE_COMPUTE_REQUIRED);
  target.AppendAll(huge);
  EXPECT_EQ(target.GetType(), TYPE_TEXT_LIST);
  EXPECT_EQ(target.GetPartCount(), 0u);
}

TEST(FormulaEvalContext, FindsTheSmallestKindAndMakesWhatIsMissing) {
  FormulaEvalContext context;
  FormulaVariable *temporary = nullptr, *field = nullptr, *found = nullptr;
  context.FindOrAddEntry(FORMULA_KIND_TEMPORARY, "x", 1, 0, &temporary);
  context.FindOrAddEntry(FORMULA_KIND_FIELD, "x", 1, 0, &field);
  // The same name under two kinds makes two separate variables.
  ASSERT_NE(temporary, field);
  const struct {
    uint16_t kind;
    FormulaVariable* expected;
  } finds[] = {{1, temporary}, {0, temporary}, {2, field}, {3, nullptr}};
  for (const auto& f : finds) {
    // The pointer still holds the field from the row before when the last row runs, so a miss must
    // overwrite it with null.
    context.FindOrAddEntry(f.kind, "x", 1, FORMULA_FIND_ONLY, &found);
    EXPECT_EQ(found, f.expected) << f.kind;
  }

  FormulaVariable *newField = nullptr, *y1 = nullptr, *y3 = nullptr, *y2 = nullptr;
  context.FindOrAddEntry(FORMULA_KIND_ANY, "new", 3, 0, &newField);
  // With no kind given, a name that does not exist yet is made as a field, and its value starts as
  // unavailable.
  EXPECT_EQ(newField->GetKind(), FORMULA_KIND_FIELD);
  EXPECT_EQ(TextOf(newField->GetValue()), "Unavailable");

  context.FindOrAddEntry(1, "y", 1, 0, &y1);
  context.FindOrAddEntry(3, "y", 1, 0, &y3);
  EXPECT_EQ(y3->GetKind(), 3);
  context.FindOrAddEntry(2, "y", 1, FORMULA_FIND_ONLY, &found);
  // No "y" of kind 2 exists yet, so the search passes over kind 1 and settles on kind 3.
  EXPECT_EQ(found, y3);
  context.FindOrAddEntry(2, "y", 1, 0, &y2);
  // Without the find-only flag the higher kind is not accepted as a substitute; a new variable of
  // exactly kind 2 is made.
  EXPECT_NE(y2, y3);
  EXPECT_EQ(y2->GetKind(), 2);
  // Two named "x", one "new" and three named "y"; the find-only calls added nothing.
  EXPECT_EQ(context.GetCount(), 6u);
}

TEST(FormulaEvalContext, ResetsForgetWhatVariablesHeld) {
  FormulaEvalContext context;
  FormulaVariable *temporary = nullptr, *field = nullptr, *openField = nullptr;
  context.FindOrAddEntry(1, "t", 1, 0, &temporary);
  context.FindOrAddEntry(2, "f", 1, 0, &field);
  context.FindOrAddEntry(2, "o", 1, 0, &openField);
  temporary->SetValue(FormulaValue::Make(TYPE_TEXT, "v", 1));
  field->SetValue(FormulaValue::Make(TYPE_TEXT, "v", 1));
  // This field starts as compute-required, so the reset below can be seen to treat it differently
  // from the field that holds a text.
  openField->SetValue(FormulaValue::Make(FORMULA_VALUE_COMPUTE_REQUIRED));

  // Resetting one kind leaves the temporary alone. A field holding a text becomes unavailable,
  // while one still waiting to be computed stays that way.
  context.ResetValues(FORMULA_KIND_FIELD);
  EXPECT_EQ(temporary->GetValue().GetType(), TYPE_TEXT_LIST);
  EXPECT_EQ(field->GetValue().GetType(), FORMULA_VALUE_UNAVAILABLE);
  EXPECT_EQ(openField->GetValue().GetType(), FORMULA_VALUE_COMPUTE_REQUIRED);

  context.ResetValues(FORMULA_KIND_ANY);
  // Temporaries go back to compute-required, not to unavailable as the fields do.
  EXPECT_EQ(temporary->GetValue().GetType(), FORMULA_VALUE_COMPUTE_REQUIRED);
}
