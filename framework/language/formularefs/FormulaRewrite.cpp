// RewriteCompiledFormula, the code rewriter with its jump fixups, and the Rewrite operation
// of each record class.
#include "language/formularefs/FormulaRewrite.h"

#include <vector>

#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FormulaRecords.h"
#include "richtext/buffer/GrowBuffer.h"

namespace {

// Where an input item landed in the output.
struct OffsetMapEntry {
  // Counted from the start of the code, while the output position counts from the start of the
  // whole output buffer, which may already hold a header and earlier records.
  uint32_t input;
  uint32_t output;
};
// A jump offset field to correct once every item has landed.
struct JumpFixup {
  // Fields are kept as positions, not pointers, because appending later items can move the
  // buffer's bytes.
  uint32_t field;     // output position of the field
  uint32_t target;    // target position in the input code
  uint16_t adjustment;
};

// The status by which the code rewriter gives up a formula whose jump lands inside an item:
// the formula is then copied unchanged.
constexpr KRVSTATUS kJumpTargetLost = MSG_BAD_FORMULA_EXPRESSION;

// Writes a little-endian word into bytes already appended.
void PutWord(CKRVGrowBuffer* out, uint32_t at, uint16_t value) { WriteLittleWord(out->GetData() + at, value); }

// Copies code item by item, noting where each item lands, and corrects the jumps in a second step.
// Jump offsets are unsigned and so point forward, to items that have not landed when the jump
// itself is copied. The offset map and the fixups are not cleared between runs, so one object
// serves one run.
class CodeRewriter {
 public:
  CodeRewriter(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback, void* userData)
      : m_flags(flags), m_out(out), m_path(path), m_callback(callback), m_userData(userData) {}

  KRVSTATUS Run(const uint8_t* code, uint16_t* length);

 private:
  KRVSTATUS RewriteText(const uint8_t* item, int32_t kind, uint32_t* newLength);
  KRVSTATUS CopyItem(const uint8_t* item, uint16_t evenSize, uint32_t remaining, uint32_t* newLength);
  KRVSTATUS ApplyFixups(uint32_t codeLength, uint32_t outputEnd);

  uint32_t m_flags;
  CKRVGrowBuffer* m_out;
  CKRVLocationPath* m_path;
  TextRewriteCallback m_callback;
  void* m_userData;
  std::vector<OffsetMapEntry> m_offsets;
  std::vector<JumpFixup> m_fixups;
};

KRVSTATUS CodeRewriter::Run(const uint8_t* code, uint16_t* length) {
  uint32_t newLength = 0;
  uint32_t position = 0;
  // Items start on even positions, so the position advances by the rounded size. If the last item
  // lacks its pad byte, the position ends one past the given length, and that rounded end is what
  // ApplyFixups takes as the code's end.
  while (position < *length) {
    const uint8_t* item = code + position;
    const uint32_t remaining = *length - position;
    // Must come before the item is appended, while the used size is still the item's output start.
    m_offsets.push_back({position, m_out->GetUsed()});
    uint16_t size = 0;
    if (KRVSTATUS status = DecodeFormulaItem(item, remaining, &size, nullptr)) return status;
    const uint16_t even = RoundUpEven(size);
    const uint16_t operation = FormulaOperation(item);
    // Texts, names and jumps are recognised only with an operand count of zero; an item of the
    // same operation with operands is copied as it stands.
    const bool plain = FormulaOperandCount(item) == 0;
    KRVSTATUS status = 0;
    if (plain && operation == FORMULA_ITEM_TEXT) {
      status = RewriteText(item, TEXT_PART_TEXT, &newLength);
    } else if (plain && operation == FORMULA_ITEM_NAME) {
      status = RewriteText(item, TEXT_PART_NAME, &newLength);
    } else {
      // The first offset word follows the two-byte operation word. It is taken before CopyItem,
      // which moves the end of the output.
      const uint32_t field = m_out->GetUsed() + 2u;
      if (plain && operation == FORMULA_OP_JUMP) {
        m_fixups.push_back({field, position + ReadLittleWord(item + 2), 2});
      } else if (plain && operation == FORMULA_OP_BRANCH) {
        // A branch holds two offsets with different origins: the first counts from the item's
        // start, as in a jump, the second from its own field four bytes in. A branch at 10 holding
        // 20 and 30 therefore targets 30 and 44.
        m_fixups.push_back({field, position + ReadLittleWord(item + 2), 2});
        m_fixups.push_back({field + 2, position + 4 + ReadLittleWord(item + 4), 0});
      }
      status = CopyItem(item, even, remaining, &newLength);
    }
    if (status) return status;
    position += even;
  }
  // Taken before the fixups, which overwrite fields in place and add nothing.
  const uint32_t outputEnd = m_out->GetUsed();
  *length = static_cast<uint16_t>(newLength);
  return ApplyFixups(position, outputEnd);
}

// Used for text and name items alike: an operation word, a length word, then the text padded to
// even.
KRVSTATUS CodeRewriter::RewriteText(const uint8_t* item, int32_t kind, uint32_t* newLength) {
  const uint32_t itemStart = m_out->GetUsed();
  // The length copied here is still the old one and is replaced once the new text is known.
  if (KRVSTATUS status = m_out->AppendBytes(item, 4)) return status;
  uint16_t textLength = ReadLittleWord(item + 2);
  if (KRVSTATUS status = RewriteTextPart(kind, item + 4, &textLength, m_flags, m_out, m_path, m_callback, m_userData))
    return status;
  // The length field holds the text without its pad, whereas the item's size includes it: a new
  // text of 5 bytes stores 5 but takes 4 + 6 = 10 bytes.
  PutWord(m_out, itemStart + 2, textLength);
  if (KRVSTATUS status = m_out->PadToEven(itemStart)) return status;
  *newLength += 4u + RoundUpEven(textLength);
  return 0;
}

// An item copied with its pad byte (a pad missing at the code's end is written as zero).
KRVSTATUS CodeRewriter::CopyItem(const uint8_t* item, uint16_t evenSize, uint32_t remaining, uint32_t* newLength) {
  // Never reads past the input: a last item of 5 bytes with 5 remaining copies 5 and adds one zero
  // to reach 6.
  const uint32_t copied = evenSize <= remaining ? evenSize : remaining;
  if (KRVSTATUS status = m_out->AppendBytes(item, copied)) return status;
  if (copied < evenSize)
    if (KRVSTATUS status = m_out->AppendZeros(evenSize - copied)) return status;
  *newLength += evenSize;
  return 0;
}

// Each jump offset now counts to where its target item landed. A target at the code's end
// lands at the end of the rewritten code.
KRVSTATUS CodeRewriter::ApplyFixups(uint32_t codeLength, uint32_t outputEnd) {
  for (const JumpFixup& fixup : m_fixups) {
    // A target matches only the exact start of an item; one that falls inside an item finds no
    // entry.
    const OffsetMapEntry* landed = nullptr;
    for (const OffsetMapEntry& entry : m_offsets)
      if (entry.input == fixup.target) {
        landed = &entry;
        break;
      }
    uint32_t output = 0;
    if (landed)
      output = landed->output;
    else if (fixup.target == codeLength)
      output = outputEnd;
    else
      return kJumpTargetLost;
    // The adjustment restores the origin the offset counts from. With 2, the field's distance from
    // the item's start is added back: a jump landing at 10 has its field at 12, and a target
    // landing at 36 gives 36 + 2 - 12 = 26.
    const auto offset = static_cast<uint16_t>(output + fixup.adjustment - fixup.field);
    if (KRVSTATUS status = m_out->WriteOdsAt(fixup.field, 0, &offset)) return status;
  }
  return 0;
}

}  // namespace

KRVSTATUS RewriteFormulaCode(const uint8_t* code, uint16_t* length, uint32_t flags, CKRVGrowBuffer* out,
                             CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  // A fresh rewriter for each call, so positions from one record's code never mix with another's.
  return CodeRewriter(flags, out, path, callback, userData).Run(code, length);
}

KRVSTATUS RewriteCompiledFormula(const void* formula, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                                 CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  const auto* bytes = static_cast<const uint8_t*>(formula);
  // Validation precedes the first append, so a rejected formula leaves the output as it was.
  if (KRVSTATUS status = ValidateCompiledFormula(bytes, length)) return status;
  const uint32_t start = out->GetUsed();
  const uint8_t* record = nullptr;
  KRVSTATUS status = FindFirstFormulaRecord(bytes, &record);
  if (status == MSG_FORMULA_RECORD_NOT_FOUND) {
    const uint16_t empty = FORMULA_HEADER_SIZE;
    return out->AppendOds(0, &empty);
  }
  if (status) return status;
  if ((status = out->AppendBytes(bytes, static_cast<uint32_t>(record - bytes)))) return status;
  // The formula's first word is its total length. It is counted from `start`, not from the
  // buffer's beginning, and is renewed after each record so that it matches what has been
  // appended.
  PutWord(out, start, static_cast<uint16_t>(out->GetUsed() - start));
  while (status == 0) {
    status = CreateFMMRecord(record)->Rewrite(flags, out, path, callback, userData);
    // One lost jump gives up the whole formula, not just its record: the output is cut back to
    // where the formula began and the input is appended by its own length word.
    if (status == kJumpTargetLost) {
      out->SetUsed(static_cast<uint16_t>(start));
      return out->AppendBytes(bytes, ReadLittleWord(bytes));
    }
    if (status) return status;
    if ((status = out->PadToEven(start))) return status;
    PutWord(out, start, static_cast<uint16_t>(out->GetUsed() - start));
    status = NextFormulaRecord(bytes, &record);
  }
  // Running out of records is the normal end of the loop, so that status becomes success.
  return status == MSG_FORMULA_RECORD_NOT_FOUND ? 0 : status;
}

KRVSTATUS CFMMFormulaRecord::Rewrite(uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*, TextRewriteCallback, void*) {
  return out->AppendBytes(m_record, RecordLength());
}

KRVSTATUS CFMMExpressionRecord::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                        TextRewriteCallback callback, void* userData) {
  const uint32_t start = out->GetUsed();
  if (KRVSTATUS status = out->AppendBytes(m_record, FORMULA_RECORD_HEAD)) return status;
  // Holds the code length without the record head on the way in and the rewritten length on the
  // way out; the head is added again for the record's length field.
  uint16_t length = static_cast<uint16_t>(RecordLength() - FORMULA_RECORD_HEAD);
  if (KRVSTATUS status = RewriteFormulaCode(m_record + FORMULA_RECORD_HEAD, &length, flags, out, path, callback, userData))
    return status;
  PutWord(out, start + 2, static_cast<uint16_t>(length + FORMULA_RECORD_HEAD));
  return 0;
}

KRVSTATUS CFMMNamedExpressionRecord::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                             TextRewriteCallback callback, void* userData) {
  const uint8_t* code = nullptr;
  uint16_t codeLength = 0;
  // Checked before anything is appended.
  if (!GetCode(&code, &codeLength)) return MSG_BAD_FORMULA;
  const uint32_t start = out->GetUsed();
  if (KRVSTATUS status = out->AppendBytes(m_record, FORMULA_NAMED_HEAD)) return status;
  uint16_t nameLength = NameLength();
  if (KRVSTATUS status = RewriteTextPart(TEXT_PART_NAME, m_record + FORMULA_NAMED_HEAD, &nameLength, flags, out,
                                            path, callback, userData))
    return status;
  // The name's length is stored without the pad that follows it; the pad puts the code on an even
  // distance from the record's start.
  if (KRVSTATUS status = out->WriteOdsAt(start + 4, 0, &nameLength)) return status;
  if (KRVSTATUS status = out->PadToEven(start)) return status;
  if (KRVSTATUS status = RewriteFormulaCode(code, &codeLength, flags, out, path, callback, userData)) return status;
  // Head, name, pad and code may all differ from the input's total, so the record length is
  // measured from the output.
  PutWord(out, start + 2, static_cast<uint16_t>(out->GetUsed() - start));
  return 0;
}

KRVSTATUS CFMMRemRecord::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                 TextRewriteCallback callback, void* userData) {
  uint16_t textLength = ReadLittleWord(m_record + 4);
  // A comment whose text begins with a tab is copied whole and never reaches the callback.
  if (textLength != 0 && m_record[FORMULA_NAMED_HEAD] == '\t') return out->AppendBytes(m_record, RecordLength());
  const uint32_t start = out->GetUsed();
  if (KRVSTATUS status = out->AppendBytes(m_record, FORMULA_NAMED_HEAD)) return status;
  if (KRVSTATUS status = RewriteTextPart(TEXT_PART_TEXT, m_record + FORMULA_NAMED_HEAD, &textLength, flags, out,
                                            path, callback, userData))
    return status;
  PutWord(out, start + 4, textLength);
  // The length already counts a pad byte that is not written here; RewriteCompiledFormula adds it
  // with PadToEven after each record. Head and text of 11 bytes are recorded as 12.
  PutWord(out, start + 2, RoundUpEven(FORMULA_NAMED_HEAD + textLength));
  return 0;
}
