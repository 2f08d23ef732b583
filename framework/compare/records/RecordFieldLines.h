// The one way record node data print a rich-text record: its fixed part read once (the
// platform's structure reader up to type 471, the own length table's raw copy above it, or
// a stated raw length), the header lines of its header form, then its fields as a table of
// data, and its variable part from a checked cursor. A record short of its fixed part, or a
// length that runs past its end, shows the lines read so far and one error line.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "compare/records/CDRecordNodeData.h"
#include "core/messages/MessageText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/records.h"

// Labels of the header lines and of the shared texts every record family prints. The first
// ids are the framework's own; the record families register theirs from 79000 on (nothing
// stored depends on them).
enum : KRVSTATUS {
  MSG_SIGNATURE_BYTE = 69488, MSG_LENGTH_BYTE = 69489, MSG_SIGNATURE_WORD = 69490, MSG_LENGTH_WORD = 69491,
  MSG_SIGNATURE_DWORD = 79000, MSG_RECORD_UNRECOGNIZED = 71618,
  MSG_RECORD_FLAGS = 69379, MSG_RECORD_RESERVED = 71588, MSG_RECORD_SPARE = 70277, MSG_RECORD_DATA = 69785,
};

// How the record begins; the width of its length decides its header lines.
enum class RecordHeaderForm : uint8_t {
  Byte,  // "Signature (BYTE)" and "Length", a byte each
  Word,  // "Signature (WORD)" and "Length", a word each
  Long,  // "Signature (DWORD)" of the 16-bit signature and "Length" of the 32-bit length
  None,  // no header lines
};

// The formatter a field of a table is printed with. Fixed formats read at `offset` in the
// fixed part; cursor formats read at the cursor a piece whose length is the fixed part's
// word at `count` (the *Rest formats: the rest of the record).
enum class FieldFormat : uint8_t {
  Byte, Word, Short, Dword,             // a number
  ByteArray, WordArray, DwordArray,     // `count` numbers
  Size, Rect,                           // two and four words
  Flags8, Flags16, Flags32,             // `table` of NodeFlagEntry
  Enum8, Enum16, EnumShort, Enum32,     // `table` of NodeEnumEntry, `fallback` text
  Color, ColorGroup, FontId,            // colour index, colour value under its label, font id
  ElementHeader, DataType, NumberFormat, TimeFormat, TimeDate, Number,
  Name,                                 // text of `count` bytes up to its NUL
  Guid, ClipboardFormat, NoteLink,      // 16 bytes, a word, 40 bytes
  QuotedText, Formula, HexDump,         // cursor formats
  MultiLineText,
  QuotedTextRest, FormulaRest, HexDumpRest, TextListRest,
};

struct RecordField {
  KRVSTATUS label;
  FieldFormat format;
  uint16_t offset;
  uint16_t count = 0;
  const void* table = nullptr;
  KRVSTATUS fallback = MSG_RECORD_UNRECOGNIZED;
};

// Printing. AddRecordHeader writes the header lines (from the record's own bytes when the
// fixed part could not be read, then the error line) and answers whether fields may follow.
bool AddRecordHeader(CDIFFNodeData& node, const RecordFixedPart& part, RecordHeaderForm form);
// Writes the fields in order; stops after a cursor format that ran past the record (its
// formatter wrote the error line). Answers whether every field was written.
bool AddRecordFields(CDIFFNodeData& node, RecordFixedPart& part, std::span<const RecordField> fields);
// The same for a table whose offsets, and the offsets of its cursor pieces' lengths, count
// from `base` (a part that repeats, or that stands after headers of several widths).
bool AddRecordFieldsFrom(CDIFFNodeData& node, RecordFixedPart& part, std::span<const RecordField> fields,
                         uint16_t base);
// A block of the variable part with a fixed part of its own: `fixedLength` bytes at the
// cursor read as a part (offsets from the block's start), printed by `print`, whose own
// cursor pieces follow the block; the record's cursor then moves past all the block
// printed. A block the record cuts writes the error line. False when the block or a piece
// of it ran past the record.
template <class Printer>
bool AddCursorBlock(CDIFFNodeData& node, CKRVRecordReader& cursor, uint16_t fixedLength, Printer print) {
  RecordFixedPart block({cursor.GetCursor(), cursor.GetRemaining()}, 0, fixedLength);
  const uint8_t* passed = nullptr;
  if (!block.IsRead()) {
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    cursor.Take(cursor.GetRemaining() + 1, &passed);  // marks the cursor failed
    return false;
  }
  print(block);
  return !block.Cursor().Failed() && cursor.Take(block.Cursor().GetOffset(), &passed);
}
// A record described by its table alone: header lines, then the fields.
struct RecordLayout {
  uint16_t odsType;
  uint16_t rawLength;
  RecordHeaderForm header;
  std::span<const RecordField> fields;
};
void AddRecordLines(CDIFFNodeData& node, std::span<const uint8_t> record, const RecordLayout& layout);

// Shared pieces of hand-written printers. The text of a fixed name field up to its NUL,
// cut at a whole character, as the label's value.
void AddNameField(CDIFFNodeData& node, KRVSTATUS label, const uint8_t* field, uint16_t size);
// A label line with an empty value; the lines after it at depth + 1 are its entries.
void AddHeading(CDIFFNodeData& node, KRVSTATUS label);
// A line holding only a message's text, one level deeper.
void AddDeeperMessage(CDIFFNodeData& node, KRVSTATUS text);

// Relaxed comparisons: both fixed parts (of `odsType`) read, the `cleared` spans zeroed in
// both and the `kept` spans of this side copied over the other's; answers whether the two
// are then equal. Records short of the fixed part are never equal.
struct FieldSpan {
  uint16_t offset;
  uint16_t width;
};
bool FixedPartsMatchIgnoring(std::span<const uint8_t> mine, std::span<const uint8_t> theirs, uint16_t odsType,
                             std::span<const FieldSpan> cleared, std::span<const FieldSpan> kept);
// The byte comparison of the base, then, when it differs, `match` deciding on both records'
// bytes whether the significant state returns to 3 (the exact state stays 4).
using RelaxedMatch = bool (*)(std::span<const uint8_t> mine, std::span<const uint8_t> theirs);
void CompareRelaxed(CDIFFCDRecordNodeData& mine, CDIFFNodeData* other, int32_t* exact, int32_t* significant,
                    uint32_t flags, RelaxedMatch match);

// Classes that print their record: the declaration, and the definition of their lines by a
// printer of the node and the record's bytes (AddLayoutLines<layout> for a table alone).
#define DIFF_RECORD_LINES_CLASS(name, base)                           \
  class name : public base {                                          \
   public:                                                            \
    using base::base;                                                 \
    ~name() override;                                                 \
    void GetPropertyLines(std::vector<const char*>& lines) override; \
  };
// A class that also relaxes the byte comparison, and the definition of that comparison by
// a RelaxedMatch.
#define DIFF_RECORD_RELAXED_CLASS(name, base)                                                          \
  class name : public base {                                                                           \
   public:                                                                                             \
    using base::base;                                                                                  \
    ~name() override;                                                                                  \
    void GetPropertyLines(std::vector<const char*>& lines) override;                                  \
    void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override; \
  };
#define DIFF_RECORD_RELAXED_COMPARE(name, match)                                                     \
  void name::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) { \
    CompareRelaxed(*this, other, exact, significant, flags, match);                                  \
  }
#define DIFF_RECORD_LINES(name, printer)                            \
  void name::GetPropertyLines(std::vector<const char*>& lines) {   \
    printer(*this, GetRecordBytes());                              \
    HandOutLines(lines);                                           \
  }
template <const RecordLayout& layout>
void AddLayoutLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  AddRecordLines(node, record, layout);
}
