// Statuses of the rich-text rewrite: product message ids and the platform statuses that the
// rewrite treats in its own way. Callers compare them, so the values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// Product messages (framework message table).
constexpr KRVSTATUS RT_STATUS_FORMULA_RECORD_NOT_FOUND = 67665;  // "Formula record not found"
constexpr KRVSTATUS RT_STATUS_BAD_FORMULA = 67670;               // "Bad formula"
constexpr KRVSTATUS RT_STATUS_OUT_OF_MEMORY = 67671;             // "Out of memory"; also a full buffer
constexpr KRVSTATUS RT_STATUS_UNSUPPORTED_DATATYPE = 67672;      // "Unsupported datatype"
constexpr KRVSTATUS RT_STATUS_ENTRY_NOT_FOUND = 67674;           // "Entry not found"
constexpr KRVSTATUS RT_STATUS_RECORD_EXCEEDS_64K = 67680;        // "Record exceeds 64K"
constexpr KRVSTATUS RT_STATUS_REMOVE_ITEM = 67687;               // "The item is to be removed."
constexpr KRVSTATUS RT_STATUS_UNKNOWN_OBJECT = 67740;            // "Unknown object!"
constexpr KRVSTATUS RT_STATUS_UNKNOWN_PROPERTY = 67871;          // "Unknown property!"

// Platform statuses: a compiled formula that fails validation, and a missing item.
constexpr KRVSTATUS RT_STATUS_INVALID_FORMULA = 1292;
constexpr KRVSTATUS RT_STATUS_ITEM_MISSING = 546;

// A platform status compares without its "already reported" (0x8000) and 0x4000 bits.
inline bool IsStatus(KRVSTATUS status, KRVSTATUS expected) {
  if (status <= MESSAGE_ID_STATUS_MAX) status &= 0x3FFF;
  return status == expected;
}
