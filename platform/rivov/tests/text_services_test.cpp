// Text services: translation against ICU's own converters, counting and walking,
// character classes, comparison flags and the per-call limits.
#include <unistd.h>
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "rivov/environment.h"
#include "rivov/text.h"
#include "rivov/test_controls.h"

namespace {

// ICU's own conversion, the reference every translation is held to.
std::string IcuConvert(const char* to, const char* from, const std::string& text) {
  // The buffer is four bytes for each input byte plus 16, so one byte of input has 20 bytes of
  // room and even an empty text gives ICU a buffer to write to.
  std::string out(text.size() * 4 + 16, '\0');
  UErrorCode err = U_ZERO_ERROR;
  // The count returned is in bytes of the target charset, and both lengths are passed explicitly,
  // so a zero byte inside the text is converted like any other byte.
  int32_t n = ucnv_convert(to, from, out.data(), static_cast<int32_t>(out.size()), text.data(),
                           static_cast<int32_t>(text.size()), &err);
  EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
  // EXPECT does not leave the function, so this also runs after a failed conversion; the error
  // name is already in the test output by then.
  out.resize(static_cast<size_t>(n));
  return out;
}

// Runs TextTranslate on a buffer of exactly output_size bytes and cuts the result to the returned
// count. The small sizes passed by OutputKeepsWholeCharactersOnly go through this parameter. A
// return of 0 gives an empty string, so a refused call and an empty result look the same to the
// caller.
std::string Translate(uint16_t mode, const std::string& input, uint32_t output_size = 40000) {
  std::string out(output_size, '\0');
  uint32_t n = TextTranslate(mode, input.data(), static_cast<uint32_t>(input.size()), out.data(),
                             output_size);
  out.resize(n);
  return out;
}

// Goes through ICU and not through TextTranslate, so expected values made with it do not depend on
// the code under test.
std::string Lmbcs(const std::string& utf8) { return IcuConvert("LMBCS-1", "UTF-8", utf8); }

// These are UTF-8 samples, shared by the round-trip test and the thread test. The supplementary
// character in the last one needs a surrogate pair in UTF-16, which the other samples do not
// exercise.
const char* const kScripts[] = {
    "Caf\u00e9 cr\u00e8me, na\u00efve \u00c5ngstr\u00f6m \u00df",  // Latin
    "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u03ba\u03cc\u03c3\u03bc\u03b5",  // Greek
    "\u0417\u0434\u0440\u0430\u0432\u0441\u0442\u0432\u0443\u0439, \u043c\u0438\u0440",  // Cyrillic
    "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3001\uff76\uff85",  // Japanese
    "mixed \u00e9 \u03a9 \u0416 \u6f22 \U0001F600 end",  // all at once, one supplementary
};

TEST(TextTest, RoundTripsMatchIcuForEveryScript) {
  for (const char* sample : kScripts) {
    SCOPED_TRACE(sample);
    const std::string utf8 = sample;
    // This result feeds the steps after it: it is translated back to UTF-8 and on to UTF-16, and
    // the UTF-16 must lead back to these same bytes.
    const std::string lmbcs = Translate(TRANSLATE_UTF8_TO_LMBCS, utf8);
    EXPECT_EQ(lmbcs, Lmbcs(utf8));
    EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_UTF8, lmbcs), utf8);
    const std::string utf16 = Translate(TRANSLATE_LMBCS_TO_UTF16, lmbcs);
    // ICU's UTF-16LE converter writes no byte order mark, so a translation that put one in front
    // would fail here.
    EXPECT_EQ(utf16, IcuConvert("UTF-16LE", "UTF-8", utf8));
    EXPECT_EQ(Translate(TRANSLATE_UTF16_TO_LMBCS, utf16), lmbcs);
  }
}

TEST(TextTest, NativeSetIsWindows1252ByDefault) {
  const std::string native = "caf\xe9 \x80";  // é and the euro sign in Windows-1252
  const std::string lmbcs = Translate(TRANSLATE_NATIVE_TO_LMBCS, native);
  EXPECT_EQ(lmbcs, Lmbcs("caf\u00e9 \u20ac"));
  EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_NATIVE, lmbcs), native);
  // A character the native set lacks becomes "?".
  EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_NATIVE, Lmbcs("a\u65e5b")), "a?b");
  uint32_t chars = 0;
  // In a single-byte set the count equals the byte length: c, a, f, 0xE9, the blank and 0x80 are 6
  // bytes and 6 characters.
  EXPECT_EQ(TextCharCount(SystemCharSetInfo(), native.data(), 6, &chars), NOERROR);
  EXPECT_EQ(chars, 6u);
}

TEST(TextTest, NativeSetComesFromTheEnvironment) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("text_native_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  RivovTestSetDataDir(dir.c_str());
  ASSERT_EQ(EnvironmentSetText("NativeCharSet", "ibm-850"), NOERROR);
  // The LMBCS text stays the same for the whole test while the native side changes with the
  // setting: 0x82 in code page 850, 0xE9 in Windows-1252. Each change must reach the next
  // translation within the same process.
  const std::string lmbcs = Lmbcs("caf\u00e9");
  EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_NATIVE, lmbcs), "caf\x82");  // é in code page 850
  EXPECT_EQ(Translate(TRANSLATE_NATIVE_TO_LMBCS, "caf\x82"), lmbcs);
  // Storing an unknown name succeeds; the fallback shows when a translation uses the setting.
  ASSERT_EQ(EnvironmentSetText("NativeCharSet", "no-such-set"), NOERROR);
  EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_NATIVE, lmbcs), "caf\xe9");  // back to Windows-1252
  ASSERT_EQ(EnvironmentSetText("NativeCharSet", "utf8"), NOERROR);  // an alias of UTF-8
  uint32_t chars = 0;
  // The emoji is four bytes in UTF-8. A single-byte set would count four characters, so the answer
  // 1 shows that SystemCharSetInfo follows the new setting as well.
  EXPECT_EQ(TextCharCount(SystemCharSetInfo(), "\U0001F600", 4, &chars), NOERROR);
  EXPECT_EQ(chars, 1u);
  RivovTestSetDataDir(nullptr);
  std::filesystem::remove_all(dir);
}

TEST(TextTest, CaseMappingAndAccentRemoval) {
  // The sharp s has no single capital here and becomes two letters, so the six letters of the
  // first word turn into seven. Upper-casing may therefore lengthen a text.
  EXPECT_EQ(Translate(TRANSLATE_UPPER, Lmbcs("stra\u00dfe \u00e9t\u00e9 \u03c9")),
            Lmbcs("STRASSE \u00c9T\u00c9 \u03a9"));
  EXPECT_EQ(Translate(TRANSLATE_LOWER, Lmbcs("\u00c9COLE \u0416")), Lmbcs("\u00e9cole \u0436"));
  // Removing accents keeps the case: the capital stays a capital E, and the Greek letter loses its
  // accent without turning into a Latin one.
  EXPECT_EQ(Translate(TRANSLATE_REMOVE_ACCENTS, Lmbcs("\u00c9l\u00e8ve na\u00efve \u03ac")),
            Lmbcs("Eleve naive \u03b1"));
}

TEST(TextTest, CountReportsTheCutLastCharacter) {
  // The text is two one-byte characters followed by two kanji of equal length, which is why the
  // size of one kanji is the rest divided by two. With three bytes to a kanji the text has 8
  // bytes.
  const std::string text = Lmbcs("ab\u65e5\u672c");
  ASSERT_GT(text.size(), 4u);
  const uint32_t kanji = static_cast<uint32_t>(text.size() - 2) / 2;
  // A kanji of a single byte would vanish whole when the last byte is taken off, and the cut
  // tested below would not be a cut.
  ASSERT_GT(kanji, 1u);  // each kanji takes several bytes
  uint32_t chars = 0;
  EXPECT_EQ(TextCharCount(NativeCharSetInfo(), text.data(), static_cast<uint32_t>(text.size()),
                          &chars),
            NOERROR);
  EXPECT_EQ(chars, 4u);
  // One byte less leaves a, b, the first kanji and a part of the second. The status reports the
  // part, and the count still covers the whole characters before it.
  EXPECT_EQ(TextCharCount(NativeCharSetInfo(), text.data(), static_cast<uint32_t>(text.size() - 1),
                          &chars),
            STATUS_TEXT_LAST_CHAR_CUT);
  EXPECT_EQ(chars, 3u);
  // Counting no character at all still answers the status.
  EXPECT_EQ(TextCharCount(NativeCharSetInfo(), text.data() + 2, 1, &chars), STATUS_TEXT_LAST_CHAR_CUT);
  EXPECT_EQ(chars, 0u);
  // This is the reverse question, from characters to bytes: three characters are a, b and one
  // kanji, so 2 + 3 = 5 bytes when a kanji takes three.
  EXPECT_EQ(TextByteCount(NativeCharSetInfo(), text.data(), static_cast<uint32_t>(text.size()), 3),
            2 + kanji);
  // A translation never passes on the cut character either.
  EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_UTF8, text.substr(0, text.size() - 1)),
            "ab\u65e5");
}

TEST(TextTest, Utf8InfoCountsUtf8Characters) {
  const CHARSETINFO* utf8 = nullptr;
  ASSERT_EQ(CharSetInfoLoad(CHARSET_UTF8, &utf8), NOERROR);
  // The characters take one, two, three and four bytes, 10 in all. Taking off 2 bytes below leaves
  // half of the last one, so three whole characters are counted.
  const std::string text = "a\u00e9\u65e5\U0001F600";
  uint32_t chars = 0;
  EXPECT_EQ(TextCharCount(utf8, text.data(), static_cast<uint32_t>(text.size()), &chars), NOERROR);
  EXPECT_EQ(chars, 4u);
  EXPECT_EQ(TextCharCount(utf8, text.data(), static_cast<uint32_t>(text.size() - 2), &chars),
            STATUS_TEXT_LAST_CHAR_CUT);
  EXPECT_EQ(chars, 3u);
  // The info came from CharSetInfoLoad and is given back once the last count is done; the refused
  // load after it leaves nothing to release.
  CharSetInfoRelease(utf8);
  EXPECT_EQ(CharSetInfoLoad(999, &utf8), STATUS_TEXT_NO_CHARSET);
}

// CharNext answers the length in bytes of the character at p and leaves p where it is; the caller
// does the stepping. The later calls rely on this, since p must still stand on the kanji when it
// is copied.
TEST(TextTest, WalkingTakesMultiByteCharactersWhole) {
  const std::string text = Lmbcs("x\u65e5y");
  const CHARSETINFO* info = NativeCharSetInfo();
  const char* p = text.data();
  EXPECT_EQ(CharNext(&p, CHAR_REMAINING_UNKNOWN, info), 1);
  p += 1;
  const uint16_t wide = CharNext(&p, CHAR_REMAINING_UNKNOWN, info);
  // The text is x, the kanji and y, so the kanji's length is the total less the two single bytes.
  EXPECT_EQ(wide, text.size() - 2);
  // p still stands on the kanji, but with one byte declared as remaining the answer is capped at
  // 1, and with none it is 0.
  EXPECT_EQ(CharNext(&p, 1, info), 1);  // never past what remains
  EXPECT_EQ(CharNext(&p, 0, info), 0);  // ends loops
  // This points at the y, the start of a character. CharPrev gets the start of the text as well as
  // the position and answers the length of the character before it.
  const char* end = text.data() + text.size() - 1;
  EXPECT_EQ(CharPrev(text.data(), end, info), wide);
  char copy[8] = {};
  // The second argument is the room in the target. One byte cannot hold the kanji, and a part of
  // it is never written.
  EXPECT_EQ(CharCopy(copy, 1, p, wide, info), 0);  // does not fit: nothing copied
  EXPECT_EQ(CharCopy(copy, sizeof copy, p, wide, info), wide);
  EXPECT_EQ(std::string(copy, wide), text.substr(1, wide));
}

TEST(TextTest, DamagedCharacterNeverStepsPastANul) {
  // A group byte right before the terminator: no character continues with a NUL byte.
  const char damaged[] = "a\x14";
  // p stands on 0x14, whose next byte is the terminator. Taking it as the start of a three-byte
  // character would step over the end of the string, so it counts as one byte.
  const char* p = damaged + 1;
  EXPECT_EQ(CharNext(&p, CHAR_REMAINING_UNKNOWN, nullptr), 1);
  uint32_t chars = 0;
  // The bytes are a, 0x14, a zero and b. The group byte does not take the zero with it, so each
  // byte counts as a character, and the status is NOERROR and not the one for a cut character.
  EXPECT_EQ(TextCharCount(nullptr, "a\x14\0b", 4, &chars), NOERROR);
  EXPECT_EQ(chars, 4u);
}

// The literal is split after the 0x14 because A and B are hex digits and would otherwise be read
// as part of the escape.
TEST(TextTest, FindMatchesOnlyAtCharacterBoundaries) {
  // 0x14 starts a three-byte character; its last two bytes read "AB".
  const std::string text = std::string("\x14" "AB") + "AB";
  // The odd starting value makes sure that the offsets expected below were written by the calls.
  uint32_t offset = 99;
  // The bytes are 0x14 A B A B. A plain byte search would find the pattern at 1, inside the first
  // character; stepping by characters goes from 0 to 3 and finds it there.
  ASSERT_EQ(TextFind(nullptr, text.data(), 5, "AB", 2, &offset), NOERROR);
  EXPECT_EQ(offset, 3u);
  // With three bytes the only AB left is the tail of the first character, so there is no match.
  EXPECT_EQ(TextFind(nullptr, text.data(), 3, "AB", 2, &offset), STATUS_TEXT_PATTERN_NOT_FOUND);
  EXPECT_EQ(TextFind(nullptr, text.data(), 5, "", 0, &offset), NOERROR);
  EXPECT_EQ(offset, 0u);
}

TEST(TextTest, ClassTestsAnswerZeroForYes) {
  struct Case {
    std::string utf8;
    // A 0 means that the character belongs to the class. The loop compares both sides with zero,
    // because the value of a "no" is not fixed beyond being nonzero.
    int space, digit, alpha, alnum;
  };
  // A digit is alphanumeric but not a letter, an ideograph is a letter, the underscore belongs to
  // none of the classes, and the ideographic space U+3000 is a space like the ASCII ones.
  const Case cases[] = {
      {" ", 0, 1, 1, 1},          {"\t", 0, 1, 1, 1},       {"7", 1, 0, 1, 0},
      {"a", 1, 1, 0, 0},          {"\u00e9", 1, 1, 0, 0},   {"\u0416", 1, 1, 0, 0},
      {"\u65e5", 1, 1, 0, 0},     {"_", 1, 1, 1, 1},        {"\u3000", 0, 1, 1, 1},
  };
  const CHARSETINFO* info = NativeCharSetInfo();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::string ch = Lmbcs(c.utf8);
    const uint16_t n = static_cast<uint16_t>(ch.size());
    EXPECT_EQ(CharIsSpace(ch.data(), n, info) == 0, c.space == 0);
    EXPECT_EQ(CharIsDigit(ch.data(), n, info) == 0, c.digit == 0);
    EXPECT_EQ(CharIsAlpha(ch.data(), n, info) == 0, c.alpha == 0);
    EXPECT_EQ(CharIsAlnum(ch.data(), n, info) == 0, c.alnum == 0);
  }
  const std::string kanji = Lmbcs("\u65e5");
  EXPECT_NE(CharIsAlpha(kanji.data(), 1, info), 0);  // cut: not a letter
}

// Both texts go to LMBCS first because TextCompare reads LMBCS. The result is passed on unchanged:
// negative, zero or positive.
int Compare(const std::string& a, const std::string& b, uint16_t flags) {
  const std::string la = Lmbcs(a), lb = Lmbcs(b);
  return TextCompare(la.data(), static_cast<uint32_t>(la.size()), lb.data(),
                     static_cast<uint32_t>(lb.size()), flags);
}

TEST(TextTest, CompareFlags) {
  struct Case {
    const char* a;
    const char* b;
    uint16_t flags;
    bool equal;
  };
  // In this table 1 ignores case and 4 ignores accents, and 5 combines them. Flag 2 alone still
  // tells the two spellings apart, and adding it to 1 does not bring the difference back.
  const Case cases[] = {
      {"\u00c9l\u00e8ve", "\u00e9L\u00c8VE", 0, false},
      {"\u00c9l\u00e8ve", "\u00e9L\u00c8VE", 1, true},
      {"\u00c9l\u00e8ve", "\u00e9L\u00c8VE", 3, true},
      {"\u00c9l\u00e8ve", "\u00e9L\u00c8VE", 2, false},
      {"\u00e9l\u00e8ve", "eleve", 1, false},
      {"\u00e9l\u00e8ve", "eleve", 4, true},
      {"\u00c9l\u00e8ve", "eleve", 4, false},
      {"\u00c9l\u00e8ve", "eleve", 5, true},
      {"\u0391\u03b8\u03ae\u03bd\u03b1", "\u03b1\u0398\u0389\u039d\u0391", 1, true},
      {"same", "same", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b + " flags " + std::to_string(c.flags));
    EXPECT_EQ(Compare(c.a, c.b, c.flags) == 0, c.equal);
  }
  // By bytes the capital B (0x42) would come before the small a (0x61); the collating order puts
  // apple first. The last check has a text sort before a longer one that begins with it.
  EXPECT_LT(Compare("apple", "Banana", 0), 0);  // collating order, not byte order
  EXPECT_GT(Compare("b", "a", 1), 0);
  EXPECT_LT(Compare("abc", "abcd", 0), 0);
}

std::string CollationKey(const std::string& utf8, uint16_t flags) {
  const std::string text = Lmbcs(utf8);
  std::string key(8, '\0');  // small: the longer keys take the second call
  const auto bytes = static_cast<uint32_t>(text.size());
  // The answer is the length the whole key needs, even if that is more than the room given. Up to
  // 8 means that the key is complete; a larger number is the size for the second call.
  uint32_t length = TextCollationKey(text.data(), bytes, flags, key.data(), static_cast<uint32_t>(key.size()));
  if (length > key.size()) {
    key.resize(length);
    length = TextCollationKey(text.data(), bytes, flags, key.data(), length);
  }
  // Cuts off unused bytes, which would otherwise take part in the comparison of two keys.
  key.resize(length);
  return key;
}

// Brings results to -1, 0 or 1, since std::string::compare and TextCompare need not return the
// same magnitude for the same order.
int Sign(int value) { return (value > 0) - (value < 0); }

// Keys order every pair as TextCompare does; equal keys only where the texts compare
// equal, or (exact comparison) are alike in letters, accents and case.
TEST(TextTest, CollationKeysOrderAsTextCompare) {
  // The list holds 21 texts, so each flag set is checked on 441 ordered pairs, including each text
  // against itself and each pair both ways round. One word appears with a composed and with a
  // decomposed accent.
  const char* texts[] = {"", "a", "A", "ab", "abc", "Abc", "b", "B", "\u00e9l\u00e8ve", "\u00c9l\u00e8ve",
                         "eleve", "ELEVE", "e\u0301l\u00e8ve", "Element 10", "Element 9", "Element-9",
                         "element 9", "Z|alias", "\u0391\u03b8\u03ae\u03bd\u03b1", "1 form", "_hidden"};
  const uint16_t flagSets[] = {TEXT_COMPARE_EXACT, TEXT_COMPARE_NOCASE, TEXT_COMPARE_NOACCENT,
                               TEXT_COMPARE_NOCASE | TEXT_COMPARE_NOACCENT};
  for (const uint16_t flags : flagSets) {
    for (const char* a : texts) {
      for (const char* b : texts) {
        SCOPED_TRACE(std::string(a) + " / " + b + " flags " + std::to_string(flags));
        const int byKeys = Sign(CollationKey(a, flags).compare(CollationKey(b, flags)));
        const int byCompare = Sign(Compare(a, b, flags));
        // Equal keys under the exact comparison are passed over, because TextCompare may still
        // tell such texts apart. In the remaining cases the two signs must agree.
        if (byKeys != 0 || flags != TEXT_COMPARE_EXACT) {
          EXPECT_EQ(byKeys, byCompare);
        }
      }
    }
  }
  // Canonically equal texts: one key, told apart only by the exact comparison.
  EXPECT_EQ(CollationKey("\u00e9", TEXT_COMPARE_EXACT), CollationKey("e\u0301", TEXT_COMPARE_EXACT));
  EXPECT_NE(Compare("\u00e9", "e\u0301", TEXT_COMPARE_EXACT), 0);
  // No text is the empty text; without room the answer is the room to ask again with.
  const uint32_t room = TextCollationKey(nullptr, 5, TEXT_COMPARE_EXACT, nullptr, 0);
  std::string key(room, '\0');
  key.resize(TextCollationKey(nullptr, 5, TEXT_COMPARE_EXACT, key.data(), room));
  EXPECT_EQ(key, CollationKey("", TEXT_COMPARE_EXACT));
}

std::string AsciiKey(const std::string& text, uint16_t flags) {
  const auto bytes = static_cast<uint32_t>(text.size());
  // The first call has no buffer and answers the size, the second fills the key. For a text that
  // has no such key the size is 0 and the result is an empty string.
  std::string key(TextAsciiCollationKey(text.data(), bytes, flags, nullptr, 0), '\0');
  key.resize(TextAsciiCollationKey(text.data(), bytes, flags, key.data(), static_cast<uint32_t>(key.size())));
  return key;
}

// Texts of printable ASCII are compared, and keyed, without the collator; every pair must
// still order as the collator's keys order it (for such texts only identical ones share a
// key): every character against every other, alone and after a common start, and random
// texts that often share their start.
TEST(TextTest, PrintableAsciiComparesAsTheCollator) {
  std::vector<std::string> texts;
  // Runs from the blank to the tilde, 95 characters, and adds two texts for each, so a difference
  // is tested both at the start of a text and after a common start.
  for (char a = 0x20; a < 0x7F; ++a) {
    texts.emplace_back(1, a);
    texts.push_back(std::string("Element ") + a);
  }
  // The seed is fixed, and the standard fixes this generator's sequence, so each run draws the
  // same numbers and a failure can be repeated.
  std::mt19937 random(7);
  const std::string alphabet = "aAbBeEzZ09 -_.|'*(";
  for (int count = 0; count < 400; ++count) {
    // Every second text begins with a common start, and up to five random characters follow.
    // Repeated texts may occur and must compare as equal.
    std::string text = count % 2 ? "Element 1" : "";
    for (size_t length = random() % 6; length > 0; --length) text += alphabet[random() % alphabet.size()];
    texts.push_back(text);
  }
  const uint16_t flagSets[] = {TEXT_COMPARE_EXACT, TEXT_COMPARE_NOCASE, TEXT_COMPARE_NOACCENT,
                               TEXT_COMPARE_NOCASE | TEXT_COMPARE_NOACCENT};
  for (const uint16_t flags : flagSets) {
    std::vector<std::string> keys;
    std::vector<std::string> asciiKeys;
    // Keys are made once for each text and not for each pair: the 190 fixed and 400 random texts
    // give 590 keys of each kind but 348100 pairs for a flag set.
    for (const std::string& text : texts) {
      keys.push_back(CollationKey(text, flags));
      asciiKeys.push_back(AsciiKey(text, flags));
    }
    for (size_t first = 0; first < texts.size(); ++first) {
      for (size_t second = 0; second < texts.size(); ++second) {
        const std::string &a = texts[first], &b = texts[second];
        // This result is not passed through Sign, so the check below also requires TextCompare to
        // answer exactly -1, 0 or 1 for these texts.
        const int fast = TextCompare(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                                     static_cast<uint32_t>(b.size()), flags);
        const int byCollator = Sign(keys[first].compare(keys[second]));
        const int byAsciiKeys = Sign(asciiKeys[first].compare(asciiKeys[second]));
        if (fast != byCollator || byAsciiKeys != byCollator) {
          ADD_FAILURE() << "'" << a << "' / '" << b << "' flags " << flags << ": " << fast << " and "
                        << byAsciiKeys << " against " << byCollator;
          // Stops at the first mismatch, since one wrong character could otherwise report a
          // failure for thousands of pairs.
          return;
        }
      }
    }
  }
  // Other bytes have no such key.
  for (const std::string text : {"caf\x82", "tab\there", "\x7f"})
    EXPECT_EQ(TextAsciiCollationKey(text.data(), static_cast<uint32_t>(text.size()), 0, nullptr, 0), 0u) << text;
}

TEST(TextTest, ThreadsTranslateAndCompareAtOnce) {
  std::vector<std::string> expected;
  // The expected texts are made before a thread starts; from then on the threads just read them.
  for (const char* sample : kScripts) expected.push_back(Lmbcs(sample));
  // Each thread writes its own slot, and the vector keeps its size while they run, so the counting
  // needs no lock.
  std::vector<int> failures(8, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < failures.size(); ++t) {
    // The index t is captured by value because the loop goes on changing it; the rest is captured
    // by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        // Neighbouring threads start on different samples: in round 0 thread 0 takes sample 0 and
        // thread 1 sample 1, so different scripts are translated at the same time.
        const size_t i = (t + round) % expected.size();
        const std::string utf8 = kScripts[i];
        failures[t] += Translate(TRANSLATE_UTF8_TO_LMBCS, utf8) != expected[i];
        failures[t] += Compare(utf8, utf8, TEXT_COMPARE_NOCASE) != 0;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
}

TEST(TextTest, PerCallLimits) {
  uint32_t chars = 0;
  // One character more than a call accepts. Counting characters refuses such a text, while
  // TextByteCount stops at the limit, even when asked for 20000 characters.
  const std::string big(TEXT_MAX_CHARS_PER_CALL + 1, 'a');
  EXPECT_EQ(TextCharCount(nullptr, big.data(), static_cast<uint32_t>(big.size()), &chars),
            STATUS_TEXT_TOO_LONG);
  EXPECT_EQ(TextByteCount(nullptr, big.data(), static_cast<uint32_t>(big.size()), 20000),
            static_cast<uint32_t>(TEXT_MAX_CHARS_PER_CALL));
  // There is room for two bytes for each character and more, so the 0 expected next comes from the
  // limit and not from a small buffer.
  std::string out(big.size() * 2 + 2, '\0');
  EXPECT_EQ(TextTranslate(TRANSLATE_LMBCS_TO_UTF16, big.data(), static_cast<uint32_t>(big.size()),
                          out.data(), static_cast<uint32_t>(out.size())),
            0u);
  // 10000 three-byte characters are still one call's worth.
  std::string kanji;
  // The limit counts characters, not bytes: this text has three times as many bytes as the limit
  // and still passes, giving one two-byte UTF-16 unit for each kanji.
  for (int i = 0; i < TEXT_MAX_CHARS_PER_CALL; ++i) kanji += "\u65e5";
  const std::string lmbcs = IcuConvert("LMBCS-1", "UTF-8", kanji);
  EXPECT_EQ(TextTranslate(TRANSLATE_LMBCS_TO_UTF16, lmbcs.data(),
                          static_cast<uint32_t>(lmbcs.size()), out.data(),
                          static_cast<uint32_t>(out.size())),
            2u * TEXT_MAX_CHARS_PER_CALL);
  EXPECT_EQ(TextTranslate(77, "a", 1, out.data(), 10), 0u);  // unknown mode
}

TEST(TextTest, OutputKeepsWholeCharactersOnly) {
  const std::string utf8 = "ab\u65e5\u672c";
  // UTF-8 output of 4 bytes fits "ab" and no half of the first kanji.
  const std::string lmbcs = Lmbcs(utf8);
  // The kanji needs three bytes in UTF-8, so a and b plus the kanji would take 5. The two bytes
  // left over stay unused.
  EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_UTF8, lmbcs, 4), "ab");
  // LMBCS output one byte short of the whole text holds the first three characters.
  const std::string cut = Translate(TRANSLATE_UTF8_TO_LMBCS, utf8,
                                    static_cast<uint32_t>(lmbcs.size() - 1));
  EXPECT_EQ(cut, Lmbcs("ab\u65e5"));
  // UTF-16 output never ends inside a surrogate pair.
  const std::string emoji = Lmbcs("a\U0001F600");
  // The a takes 2 bytes and the emoji's pair 4. The 2 bytes left would hold the first half of the
  // pair, but the output ends after the a.
  EXPECT_EQ(Translate(TRANSLATE_LMBCS_TO_UTF16, emoji, 4), std::string("a\0", 2));
}

}  // namespace
