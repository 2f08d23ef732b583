// The file a design element keeps in its note: "$FileData", a composite of one file-header
// record and file-segment records, with the byte count in "$FileSize". XPages, custom
// controls, Java files, themes, style sheets and composite applications store their source so.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Record layout of "$FileData" (the platform's; stored files depend on every value): the
// signatures, the on-disk structure types of the fixed parts and their field offsets.
enum : uint16_t {
  FILE_RECORD_HEADER = 97,
  FILE_RECORD_SEGMENT = 96,
  FILE_HEADER_STRUCTURE = 835,
  FILE_HEADER_FIXED_LENGTH = 24,
  FILE_SEGMENT_STRUCTURE = 836,  // the data follows
  FILE_SEGMENT_FIXED_LENGTH = 18,
  FILE_HEADER_EXTENSION_LENGTH_OFFSET = 6,  // 16-bit; the extension follows the fixed part
  FILE_HEADER_SIZE_OFFSET = 8,              // 32-bit file data size
  FILE_HEADER_SEGMENTS_OFFSET = 12,         // 32-bit segment count
  FILE_HEADER_FLAGS_OFFSET = 16,            // 32-bit
  FILE_HEADER_RESERVED_OFFSET = 20,         // 32-bit
  FILE_SEGMENT_DATA_SIZE_OFFSET = 6,        // 16-bit bytes of file data
  FILE_SEGMENT_SIZE_OFFSET = 8,             // 16-bit data size rounded up to even
  FILE_SEGMENT_FLAGS_OFFSET = 10,           // 32-bit
  FILE_SEGMENT_RESERVED_OFFSET = 14,        // 32-bit
};

// Sizes: the file data of one segment, and the text pieces a walk offers, which stay within
// the 16-bit lengths of the rewrite protocol even after replacements.
enum : uint32_t { FILE_SEGMENT_DATA_MAX = 10240, FILE_TEXT_PIECE_MAX = 49152 };

constexpr char FILE_DATA_ITEM[] = "$FileData";
constexpr char FILE_SIZE_ITEM[] = "$FileSize";

// Reading: the file bytes (546 without "$FileData"; MSG_UNSUPPORTED_DATATYPE when its records
// do not add up), and the same UTF-8 bytes as LMBCS text. A text may hold NULs.
KRVSTATUS ReadFileData(NOTEHANDLE note, std::vector<uint8_t>* bytes);
KRVSTATUS ReadUtf8ItemAsText(NOTEHANDLE note, std::string* text);

// Writing: replaces every "$FileData" item with the bytes cut into segments and sets
// "$FileSize"; LMBCS text goes back as UTF-8.
KRVSTATUS WriteFileData(NOTEHANDLE note, const std::vector<uint8_t>& bytes);
KRVSTATUS WriteTextAsUtf8Item(NOTEHANDLE note, const std::string& text);

// Pieces of at most FILE_TEXT_PIECE_MAX bytes ending on whole LMBCS characters; an empty
// text gives one empty piece.
void SplitTextIntoPieces(const std::string& text, std::vector<std::string>* pieces);
