// Line breaks of a working text: the CR LF pairs that joined the lines of NUL-separated
// text and the entries of text lists, found with one pattern kept for the library's life.
#pragma once
#include <cstdint>
#include <functional>

#include "core/messages/MessageTable.h"

class CKRVGrowBuffer;

// Hands every piece between CR LF pairs to `onPiece` in order, then the rest after the last
// pair (also when it is empty); the first non-zero answer is returned.
using LinePieceHandler = std::function<KRVSTATUS(const char* piece, uint16_t length, bool last)>;
KRVSTATUS ForEachLine(const char* text, uint16_t length, const LinePieceHandler& onPiece);

// Appends the lines of the text as stored NUL-separated: each piece before a CR LF followed
// by one 0 byte, the rest after the last pair without one.
KRVSTATUS WriteNulSeparatedLines(const char* text, uint16_t length, CKRVGrowBuffer* out);
