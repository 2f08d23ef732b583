// The format decoders: the platform's packed number and time formats and the extended format
// parts of field and column records, written as readable option words. Each writes items
// only, reads the bytes it is given within their length and answers 0.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// The extended parts as the decoders read them (little-endian, packed, fields in this order;
// the field and column analyzers hand them over in this form), their texts after them.
//  date-time: custom flag, input flags (u8 each), date order (u16, low 4 bits), weekday, year,
//    month and day styles, lengths of date separators 1 to 3 and of the time separator, date
//    display, date special flags, time display, time zone (u8 each); then the separators.
//  number: packed number format (u32), symbol preference (u8), decimal, thousands and third
//    symbol lengths (u32 each), currency preference, currency display flags, currency flags
//    (u8 each), currency symbol length (u32); then the four symbols.
//  column: flags (u8), sequence number, narrow-view flag, line count, tile viewer,
//    attributes length, property length (u16 each); then the property, then the attributes.
enum : uint32_t {
  DATETIME_FORMAT_EXT_FIXED = 16,
  NUMBER_FORMAT_EXT_FIXED = 24,
  COLUMN_FORMAT_EXT_FIXED = 13,
};

// prefix + "Options" (format name, then "Thousands", "Parentheses", "Percent") and
// prefix + "DP" (the digits byte) of a packed number format.
KRVSTATUS DecodeNumberFormat(NOTEHANDLE note, const char* prefix, uint32_t packedFormat);
// prefix + "Options": the words of date part, time part, zone and structure.
KRVSTATUS DecodeTimeFormat(NOTEHANDLE note, const char* prefix, uint32_t packedFormat);

// The extended parts, each given as its fixed part followed by its texts; a part shorter than
// its fixed part writes nothing, a text running past the end is left out with those after it.
KRVSTATUS DecodeDateTimeFormatExt(NOTEHANDLE note, std::span<const uint8_t> format);
KRVSTATUS DecodeNumberFormatExt(NOTEHANDLE note, std::span<const uint8_t> format);
KRVSTATUS DecodeColumnFormatExt(NOTEHANDLE note, std::span<const uint8_t> format);
