// The value of a $FILE item after its type word: the file object (ODS_FILE_OBJECT) and
// the file's stored name right after it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/ods.h"

namespace rivov {

struct AttachedFile {
  ODS_FILE_OBJECT_RECORD object;
  std::string name;
};

// The item value without its type word.
std::vector<uint8_t> FileObjectValue(const AttachedFile& file);

// Reads a value (type word first) of `length` bytes; false unless it is an object value
// holding a file object whose name lies inside it.
bool ReadFileObject(const uint8_t* value, uint32_t length, AttachedFile* file);

}  // namespace rivov
