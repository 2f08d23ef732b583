// Compiled formulas as text: the platform's text, nothing for fewer than two bytes, and the
// placeholders of damaged and hidden formulas; formula items by their data type.
#include <string>
#include <vector>

#include "RichTextTestSupport.h"
#include "render/code/FormulaText.h"

namespace {

// The compiled form of `text`, hidden first when asked.
std::string Compiled(const std::string& text, bool hide = false) {
  // FormulaCompile returns its result as a memory handle, which this function owns and frees once
  // the bytes are copied.
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &handle, &length, nullptr,
                           nullptr, nullptr),
            NOERROR);
  if (hide) {
    EXPECT_EQ(FormulaHide(handle), NOERROR);
    // The length from compiling describes the formula before it was hidden, so it is read again
    // for the copy below.
    EXPECT_EQ(FormulaSizeGet(handle, &length), NOERROR);
  }
  // The explicit length keeps zero bytes inside the compiled code from ending the string early.
  std::string bytes(static_cast<const char*>(OSLockObject(handle)), length);
  OSUnlockObject(handle);
  OSMemFree(handle);
  return bytes;
}

using FormulaText = RichTextTest;

TEST_F(FormulaText, CompiledFormulasReadBackAsTextOrAPlaceholder) {
  const std::string formula = Compiled("@If(Form = \"Memo\"; 1; 0)");
  const std::string hidden = Compiled("Subject", true);
  const struct {
    std::string bytes;
    KRVSTATUS status;
    const char* text;
  } cases[] = {
      {"", 0, ""},
      {"x", 0, ""},
      {formula, 0, "@If(Form = \"Memo\"; 1; 0)"},
      {formula.substr(0, formula.size() - 1), STATUS_FORMULA_INVALID, FORMULA_ERROR_TEXT},
      {hidden, STATUS_FORMULA_HIDDEN, FORMULA_HIDDEN_TEXT},
  };
  for (const auto& c : cases) {
    // Starting from a non-empty text proves that the rows expecting an empty result really
    // overwrite it.
    CKRVString text("before");
    EXPECT_EQ(DecompileFormula(c.bytes.data(), static_cast<uint16_t>(c.bytes.size()), &text), c.status) << c.text;
    EXPECT_STREQ(text, c.text);
  }
  // A null output is allowed and still returns 0 for a valid formula.
  EXPECT_EQ(DecompileFormula(formula.data(), static_cast<uint16_t>(formula.size()), nullptr), 0u);
  // A selection formula reads as one.
  CKRVString selection;
  EXPECT_EQ(DecompileFormula(formula.data(), static_cast<uint16_t>(formula.size()), &selection, true), 0u);
  EXPECT_STREQ(selection, "SELECT @If(Form = \"Memo\"; 1; 0)");
}

TEST_F(FormulaText, OnlyCompiledFormulaItemsAreRead) {
  const std::string formula = Compiled("Subject");
  ASSERT_EQ(ItemAppend(note_, 0, "$Formula", 8, TYPE_FORMULA, formula.data(), static_cast<uint32_t>(formula.size())),
            NOERROR);
  // This item exists but holds text, so asking for it below tests the type check and not just the
  // lookup; the status is the same as for a missing item.
  ASSERT_EQ(ItemSetText(note_, "Title", "Subject", 7), NOERROR);
  CKRVString text("before");
  EXPECT_EQ(DecompileFormulaItem(note_, "$Formula", text), 0u);
  EXPECT_STREQ(text, "Subject");
  EXPECT_EQ(DecompileFormulaItem(note_, "Title", text), STATUS_ITEM_NOT_FOUND);
  EXPECT_STREQ(text, "");
  // The previous call left the text empty, so it is filled again; otherwise the last check would
  // pass even if nothing were cleared.
  text.AssignCString("before");
  EXPECT_EQ(DecompileFormulaItem(note_, "Missing", text), STATUS_ITEM_NOT_FOUND);
  EXPECT_STREQ(text, "");
}

}  // namespace
