// The header line at the start of each RivovScript source part: a marker, then five
// colon-separated fields, the third of which names the script part.
#pragma once
#include <cstdint>

#include "core/string/KRVString.h"

// The marker that opens a header line; a header is recognised by its first
// SCRIPT_HEADER_MARKER_COMPARED characters.
constexpr char SCRIPT_HEADER_MARKER[] = "'++RivovScript Development Environment";
constexpr unsigned SCRIPT_HEADER_MARKER_COMPARED = 37;

// The fields in the order they stand in the header.
struct RivovScriptHeader {
  uint16_t Number1 = 0;
  uint16_t Number2 = 0;
  CKRVString PartName;
  uint16_t Number3 = 0;
  uint16_t Number4 = 0;
};

// Fills the fields that the header line holds; fields it does not reach, and every field
// of a text without the marker, keep their values. Nothing past the first line is read.
void ParseRivovScriptHeader(const char* text, RivovScriptHeader& header);
