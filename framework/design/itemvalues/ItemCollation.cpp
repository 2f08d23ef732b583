// The collation rewrite: descriptors rewritten in place with the names' new offsets.
#include "design/itemvalues/ItemCollation.h"

#include "richtext/buffer/GrowBuffer.h"
#include "rivov/ods.h"

namespace {

#pragma pack(push, 1)
// Memory forms of structures 59 and 60.
struct CollationHeader {
  // Size of the header, descriptors and names together; the rewrite sets it last, when the names'
  // lengths are known.
  uint16_t bufferSize;
  uint16_t items;
  uint8_t flags;
  uint8_t signature;
};
struct CollationDescriptor {
  uint8_t flags;
  uint8_t signature;
  uint8_t keyType;
  uint8_t reserved;
  // Counted from the first byte after the last descriptor, not from the start of the value.
  uint16_t nameOffset;
  uint16_t nameLength;
};
#pragma pack(pop)

}  // namespace

KRVSTATUS CKRVItemCollation::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                     TextRewriteCallback callback, void* userData, void**) {
  const uint8_t* bytes = GetData();
  const uint32_t length = GetLength();
  const uint32_t headerLength = OdsLength(ODS_COLLATION_HEADER);
  const uint32_t descriptorLength = OdsLength(ODS_COLLATION_DESCRIPTOR);
  if (length < headerLength) return MSG_UNSUPPORTED_DATATYPE;
  CollationHeader header{};
  const void* at = bytes;
  OdsRead(&at, ODS_COLLATION_HEADER, &header, 1);
  const uint32_t namesStart = headerLength + header.items * descriptorLength;
  if (namesStart > length) return MSG_UNSUPPORTED_DATATYPE;

  const uint16_t start = out->GetUsed();
  // Room for the header and all descriptors is taken first, so that the names can be appended
  // behind it; the fixed part is filled in by offset as the new lengths become known.
  if (KRVSTATUS status = out->AppendZeros(namesStart)) return status;
  uint16_t namesWritten = 0;
  for (uint16_t i = 0; i < header.items; ++i) {
    CollationDescriptor descriptor{};
    at = bytes + headerLength + i * descriptorLength;
    OdsRead(&at, ODS_COLLATION_DESCRIPTOR, &descriptor, 1);
    // The sum is made in 32 bits: offset 65535 with length 2 gives 65537 and is refused, where 16
    // bits would wrap to 1. The subtraction cannot go below zero after the check of namesStart.
    if (uint32_t{descriptor.nameOffset} + descriptor.nameLength > length - namesStart) {
      out->SetUsed(start);
      return MSG_UNSUPPORTED_DATATYPE;
    }
    const uint8_t* name = bytes + namesStart + descriptor.nameOffset;
    uint16_t nameLength = descriptor.nameLength;
    if (KRVSTATUS status = RewriteTextPart(TEXT_PART_NAME, name, &nameLength, flags, out, path, callback, userData))
      return status;
    // Names are laid end to end in descriptor order, whatever their old places. If two names come
    // out 5 and 6 bytes long, their offsets are 0 and 5.
    descriptor.nameOffset = namesWritten;
    descriptor.nameLength = nameLength;
    namesWritten = static_cast<uint16_t>(namesWritten + nameLength);
    if (KRVSTATUS status =
            out->WriteOdsAt(start + headerLength + i * descriptorLength, ODS_COLLATION_DESCRIPTOR, &descriptor))
      return status;
  }
  // Measured from this value's start, as the out buffer may already hold other bytes.
  header.bufferSize = static_cast<uint16_t>(out->GetUsed() - start);
  return out->WriteOdsAt(start, ODS_COLLATION_HEADER, &header);
}
