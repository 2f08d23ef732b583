// Readers of on-disk structures for the analyzers: structures of any type number read from
// a position inside a record's bytes, and the fixed parts of text, header/footer and
// style-name records. Nothing is read outside the bytes the caller names.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/messages/MessageTable.h"
#include "richtext/records/CDRecord.h"
#include "richtext/records/CDTextRecords.h"
#include "rivov/ods.h"

// The record's bytes, header included.
inline std::span<const uint8_t> RecordSpan(const CKRVCDRecord& record) {
  return {record.GetData(), record.GetLength()};
}

// Reads `count` structures of `type` (each into outSize / count bytes of memory form) from
// *position, which advances past them: types up to 471 converted by the platform, larger
// ones copied raw with the framework's own length. MSG_ENTRY_NOT_FOUND, with nothing read
// and the position unchanged, when the structures do not lie before `end` or do not fit.
KRVSTATUS ReadOdsRecord(const uint8_t** position, const uint8_t* end, uint16_t type, void* out, uint32_t outSize,
                        uint16_t count = 1);

// The fixed part at the start of a record's bytes; `after`, when asked, the position after
// it. MSG_ENTRY_NOT_FOUND when the record is shorter than the part.
KRVSTATUS ReadTextFixedPart(const CKRVCDRecord& record, ODS_TEXT_RECORD* out, const uint8_t** after = nullptr);
KRVSTATUS ReadHeaderFooterFixedPart(const CKRVCDRecord& record, ODS_HEADER_FOOTER_RECORD* out,
                                    const uint8_t** after = nullptr);
KRVSTATUS ReadStyleNameFixedPart(const CKRVCDRecord& record, ODS_STYLE_NAME_RECORD* out);

// The text after a fixed part of `odsType` that holds the text's 16-bit length at 4 (an
// alternate text, an ID name's first text); false when the part or the text runs past the
// record.
bool ReadCountedText(const CKRVCDRecord& record, uint16_t odsType, std::string* text);
