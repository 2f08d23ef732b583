/*
 * Converts a member's 32 hexadecimal digits into a UNID, eight digits per word, and stores the
 * result only when all four words parsed.
 */
#include "engine/groups/GroupObjectMember.h"

#include <cctype>

namespace {

// Hexadecimal digits of one id word, and the words of a universal id in text order.
constexpr size_t WORD_DIGITS = 8;
constexpr size_t UNID_WORDS = 4;

bool ParseWord(const char* text, uint32_t* word) {
  uint32_t value = 0;
  for (size_t at = 0; at < WORD_DIGITS; ++at) {
    const unsigned char digit = static_cast<unsigned char>(text[at]);
    if (!std::isxdigit(digit)) return false;
    // Each digit moves the earlier ones up four bits: "1F" gives 1, then 1 << 4 | 15 = 31.
    value = value << 4 | static_cast<uint32_t>(std::isdigit(digit) ? digit - '0' : std::toupper(digit) - 'A' + 10);
  }
  *word = value;
  return true;
}

}  // namespace

bool ParseMemberUnid(const CKRVString& text, UNID* unid) {
  if (text.GetLength() < WORD_DIGITS * UNID_WORDS) return false;
  UNID read{};
  // Innards[1] precedes Innards[0] because the text starts with the high word.
  uint32_t* const into[UNID_WORDS] = {&read.File.Innards[1], &read.File.Innards[0], &read.Note.Innards[1],
                                      &read.Note.Innards[0]};
  for (size_t word = 0; word < UNID_WORDS; ++word)
    if (!ParseWord(text.GetText() + word * WORD_DIGITS, into[word])) return false;
  *unid = read;
  return true;
}
