// OdsRead, OdsWrite and OdsLength: field-by-field conversion between the packed
// little-endian stored form and the host's memory form, driven by the registry.
#include <cstring>

#include "ods/ods_registry.h"
#include "rivov/ods.h"

namespace rivov {
namespace {

// One field: `width` stored bytes (little-endian) to a host value of the same width.
void FieldToMemory(const uint8_t* stored, uint8_t width, uint8_t* memory) {
  uint64_t value = 0;
  for (uint8_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(stored[i]) << (8 * i);
  switch (width) {
    case 1: *memory = static_cast<uint8_t>(value); break;
    case 2: { const uint16_t v = static_cast<uint16_t>(value); std::memcpy(memory, &v, 2); break; }
    case 4: { const uint32_t v = static_cast<uint32_t>(value); std::memcpy(memory, &v, 4); break; }
    default: std::memcpy(memory, &value, 8); break;
  }
}

void FieldToStored(const uint8_t* memory, uint8_t width, uint8_t* stored) {
  uint64_t value = 0;
  switch (width) {
    case 1: value = *memory; break;
    case 2: { uint16_t v; std::memcpy(&v, memory, 2); value = v; break; }
    case 4: { uint32_t v; std::memcpy(&v, memory, 4); value = v; break; }
    default: std::memcpy(&value, memory, 8); break;
  }
  for (uint8_t i = 0; i < width; ++i) stored[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Converts `count` structures of `type` from `from` to `to`; answers the bytes done.
template <class ConvertField>
uint32_t ConvertStructures(uint16_t type, const uint8_t* from, uint8_t* to, uint16_t count,
                           ConvertField convert) {
  const OdsStructure* structure = FindOdsStructure(type);
  if (structure == nullptr || from == nullptr || to == nullptr) return 0;
  uint32_t offset = 0;
  for (uint16_t i = 0; i < count; ++i)
    ForEachOdsField(structure->fields, [&](uint8_t width) {
      convert(from + offset, width, to + offset);
      offset += width;
    });
  return offset;
}

}  // namespace
}  // namespace rivov

RIVOV_API void OdsRead(const void** source, uint16_t type, void* target, uint16_t count) {
  if (source == nullptr) return;
  const auto* from = static_cast<const uint8_t*>(*source);
  const uint32_t done =
      rivov::ConvertStructures(type, from, static_cast<uint8_t*>(target), count, rivov::FieldToMemory);
  if (done) *source = from + done;
}

RIVOV_API void OdsWrite(void** target, uint16_t type, const void* source, uint16_t count) {
  if (target == nullptr) return;
  auto* to = static_cast<uint8_t*>(*target);
  const uint32_t done =
      rivov::ConvertStructures(type, static_cast<const uint8_t*>(source), to, count, rivov::FieldToStored);
  if (done) *target = to + done;
}

RIVOV_API uint16_t OdsLength(uint16_t type) {
  const rivov::OdsStructure* structure = rivov::FindOdsStructure(type);
  return structure ? structure->length : 0;
}
