// What the report stores for a result code: its type word, its short result message and
// its explanation message.
#pragma once
#include <cstdint>

struct ResultCodeTexts {
  const char* typeWord;
  uint32_t result;
  uint32_t explanation;
};

// Codes past the table read as "other failure", with the type word "Link".
ResultCodeTexts TextsOfResultCode(int32_t code);
// The word of a detail kind; null for a kind the report has no detail for.
const char* DetailKindWord(int32_t detailKind);
// The message of a link kind's label.
uint32_t LinkKindLabel(int32_t kind);
