// Lines that several simple-action describers share: the flags line, the four address
// lines of the mail actions and a mail body.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "descriptions/RecordDescription.h"

// One flag's text in a flags line.
struct FlagText {
  uint32_t bit;
  KRVSTATUS message;
};

// "Flags:\t", then the text of every set flag in table order ("<none>" when `flags` is 0).
CKRVString FlagsLine(uint32_t flags, std::span<const FlagText> texts);
// To, cc, bcc and Subject, their 16-bit lengths at `lengths` in the fixed part: each line
// its label and text, or its formula label and the formula's text when its formula flag is
// set; an empty field shows the label alone.
void AddAddressLines(RecordDescription& description, uint16_t lengths, uint32_t flags);
// "Body:" and the body text when its length is not 0.
void AddBodyLines(RecordDescription& description, uint16_t length);
