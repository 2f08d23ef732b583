// Texts of the object-code faults.
#include "objectcode/stream/ObjectCodeStatus.h"

#include <cstdio>

namespace {

// Indexed by ObjectCodeFault.
const char* const kFaultTexts[] = {
    "No error",
    "Object code too short",
    "Object code marked invalid",
    "Object code read out of bounds",
    "Object code header missing",
    "Second object code header",
    "Unknown object code segment type",
    "Object code piece out of place",
    "Object code section too large",
    "Broken object code symbol chain",
};

}  // namespace

CKRVString CObjectCodeStatus::Describe() const {
  char text[160];
  // The fault's number picks the text, so the enum and kFaultTexts must keep the same order. A
  // kOutOfBounds at 310 for 4 bytes reads "Object code read out of bounds at offset 310, 4 bytes".
  std::snprintf(text, sizeof text, "%s at offset %u, %u bytes", kFaultTexts[static_cast<size_t>(m_fault)],
                static_cast<unsigned>(m_offset), static_cast<unsigned>(m_size));
  return CKRVString(text);
}
