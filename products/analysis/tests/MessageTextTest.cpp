// Display names of the document codes in both languages, and FormatMessageText.
#include <gtest/gtest.h>

#include <string>

#include "core/messages/MessageText.h"
#include "items/ElementTypeNames.h"
#include "items/FormatMessageText.h"
#include "model/QordMessageIds.h"
#include "rivov/text.h"

namespace {

std::string NameOf(const char* code) {
  CKRVString name;
  LoadElementTypeName(code, &name);
  return name.GetText();
}

// The returned length sets the size of the result, not a terminator. At most 255 bytes of
// translated text are accepted, one less than the buffer holds.
std::string Lmbcs(const std::string& utf8) {
  char buffer[256] = {};
  const uint32_t length = TextTranslate(TRANSLATE_UTF8_TO_LMBCS, utf8.data(), static_cast<uint32_t>(utf8.size()),
                                        buffer, sizeof buffer - 1);
  return std::string(buffer, length);
}

// Codes are matched by exact case, so "cfrm00" is unknown although "CFRM00" is a form. The empty
// code also ends at "Unknown" rather than at an empty name.
TEST(ElementTypeNames, CodesShowTheirNamesAndOthersUnknown) {
  InitElementTypeMessageMap();
  const struct {
    const char* code;
    const char* name;
  } cases[] = {
      {"CFRM00", "Form"},       {"cfrm00", "Unknown"},    {"CWPR00", "Wiring Property"}, {"CBAR00", "Unknown"},
      {"CACB00", "Action Bar"}, {"CXPE00", "XPage Element"}, {"CMAP00", "Image"},        {"", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameOf(c.code), c.name) << c.code;
}

TEST(ElementTypeNames, FillingAgainLeavesTheSameEntries) {
  InitElementTypeMessageMap();
  // A copy, because the second fill works on the same global map.
  const ElementTypeMap first = ElementTypeMessageMap;
  InitElementTypeMessageMap();
  EXPECT_EQ(ElementTypeMessageMap.size(), 55u);
  EXPECT_EQ(ElementTypeMessageMap, first);
}

TEST(ElementTypeNames, JapaneseNamesWithMessageLanguage8) {
  InitElementTypeMessageMap();
  SelectMessageLanguage(MESSAGE_LANGUAGE_JAPANESE);
  CKRVString form, unknown;
  LoadElementTypeName("CFRM00", &form);
  LoadElementTypeName("cfrm00", &unknown);
  // The language is shared state, so English is restored before the checks. The two strings keep
  // their Japanese text because it was fetched while that language was selected.
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  // The texts come back in the platform's character set.
  EXPECT_EQ(std::string(form.GetText()), Lmbcs("フォーム"));
  EXPECT_EQ(std::string(unknown.GetText()), Lmbcs("不明"));
  EXPECT_EQ(NameOf("CFRM00"), "Form");
}

TEST(FormatMessageText, AppendsTheFormattedMessage) {
  CKRVString text("Flags: ");
  EXPECT_EQ(FormatMessageText(74299, &text, 3, "Name", "..."), 0u);
  EXPECT_STREQ(text, "Flags: 3. Formula ( Name... ) ");
}

TEST(FormatMessageText, CutsTheFormattedPieceAt8191Bytes) {
  CKRVString text("x");
  const std::string longName(9000, 'n');
  EXPECT_EQ(FormatMessageText(74424, &text, longName.c_str()), 0u);
  const std::string result = text.GetText();
  // The limit counts only the formatted piece: the "x" already in the text comes on top, giving
  // 8192 bytes.
  ASSERT_EQ(result.size(), 1u + 8191u);
  EXPECT_EQ(result.substr(0, 29), "xInfo: External Dependency: '");
}

TEST(FormatMessageText, AnUnknownIdAppendsItsFallbackAndAnswersTheLoadStatus) {
  CKRVString text("a");
  EXPECT_NE(FormatMessageText(74999, &text), 0u);
  // The fallback shows the id as two hexadecimal words: 74999 is 0x000124F7, hence 0001 and 24f7.
  EXPECT_STREQ(text, "aUndef: 0001,24f7");
}

}  // namespace
