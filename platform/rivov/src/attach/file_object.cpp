// File objects of $FILE items, written and read through the structure registry.
#include "attach/file_object.h"

#include <cstring>

#include "bytes/little_endian.h"

namespace rivov {

std::vector<uint8_t> FileObjectValue(const AttachedFile& file) {
  const uint16_t fixed = OdsLength(ODS_FILE_OBJECT);
  std::vector<uint8_t> value(fixed + file.name.size());
  void* target = value.data();
  OdsWrite(&target, ODS_FILE_OBJECT, &file.object, 1);
  std::memcpy(value.data() + fixed, file.name.data(), file.name.size());
  return value;
}

bool ReadFileObject(const uint8_t* value, uint32_t length, AttachedFile* file) {
  const uint32_t fixed = OdsLength(ODS_FILE_OBJECT);
  if (length < 2 + fixed || ReadU16(value) != TYPE_OBJECT) return false;
  const void* cursor = value + 2;
  OdsRead(&cursor, ODS_FILE_OBJECT, &file->object, 1);
  if (file->object.ObjectType != FILE_OBJECT_TYPE_FILE || file->object.FileNameLength > length - 2 - fixed)
    return false;
  file->name.assign(static_cast<const char*>(cursor), file->object.FileNameLength);
  return true;
}

}  // namespace rivov
