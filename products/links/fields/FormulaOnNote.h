// What the keyword check asks of a compiled formula: the fields it reads, the design
// elements its value names, and its value computed over a note.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The text entries of a platform text list without prefix (`bytes` long); none when the
// list is damaged.
std::vector<CKRVString> TextListEntries(const void* bytes, uint32_t length);
// The names of the fields the formula reads or assigns; none when it cannot be read.
std::vector<CKRVString> FormulaFieldNames(const void* formula, uint16_t length);
// The names of the design elements of `kind` the formula's value names over `note`.
std::vector<CKRVString> FormulaElementNames(const void* formula, uint16_t length, DBHANDLE database,
                                            NOTEHANDLE note, int32_t kind);
// The formula's value over the note: its type word, then its data.
KRVSTATUS ComputeOnNote(const void* formula, uint16_t length, NOTEHANDLE note, std::vector<uint8_t>* value);
