// The crossings between LMBCS (platform text) and UTF-16 (user-interface text, char16_t).
#pragma once
#include <cstdint>
#include <string>

#include "core/string/KRVString.h"

// Input and output sizes of FromWideText's pieces.
enum : uint32_t { WIDE_TEXT_PIECE_BYTES = 16000, WIDE_TEXT_OUTPUT_BYTES = 64000 };

// LMBCS to UTF-16.
std::u16string ToWideString(const CKRVString& text);
// Length -1 means up to the NUL.
const std::u16string& TextToWide(std::u16string& wide, const char* text, int32_t byteLength);
std::u16string TextToWideString(const char* text, int32_t byteLength = -1);

// UTF-16 to LMBCS (whole characters; cut at a NUL).
CKRVString FromWideString(const std::u16string& wide);
CKRVString FromWideText(const char16_t* wide);
