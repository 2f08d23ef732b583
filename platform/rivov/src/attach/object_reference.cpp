#include "attach/object_reference.h"

#include "attach/file_object.h"
#include "bytes/little_endian.h"
#include "rivov/ods.h"

namespace rivov {
namespace {

// Offsets in an object item's value: the type word, then the descriptor's object type
// and object id (ODS_OBJECT_DESCRIPTOR).
constexpr size_t kTypeWord = 2;
constexpr size_t kIdOffset = kTypeWord + 2;
constexpr size_t kDescriptorEnd = kIdOffset + 4;

}  // namespace

bool ReadObjectReference(std::span<const uint8_t> value, ObjectReference* reference) {
  if (value.size() < kDescriptorEnd || ReadU16(value.data()) != TYPE_OBJECT) return false;
  *reference = ObjectReference{};
  reference->id = ReadU32(value.data() + kIdOffset);
  AttachedFile file;
  if (ReadFileObject(value.data(), static_cast<uint32_t>(value.size()), &file)) {
    reference->is_file = true;
    reference->file_size = file.object.FileSize;
    reference->file_name = std::move(file.name);
  }
  return reference->id != 0;
}

void SetObjectId(std::span<uint8_t> value, uint32_t id) {
  for (size_t byte = 0; byte < 4; ++byte) value[kIdOffset + byte] = static_cast<uint8_t>(id >> (8 * byte));
}

std::set<uint32_t> ObjectsNamedBy(const std::vector<StoredItem>& items) {
  std::set<uint32_t> ids;
  ObjectReference reference;
  for (const StoredItem& item : items)
    if (ReadObjectReference(item.value, &reference)) ids.insert(reference.id);
  return ids;
}

std::string ObjectText(const ObjectReference& reference) {
  return reference.is_file ? "attachment \"" + reference.file_name + "\"" : "object " + std::to_string(reference.id);
}

}  // namespace rivov
