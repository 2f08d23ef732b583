// The objects notes name: every object item (TYPE_OBJECT) begins with the object
// descriptor (object type, object id); a file attachment's goes on with the file's size
// and its stored name.
#pragma once
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "store/stored_note.h"

namespace rivov {

struct ObjectReference {
  uint32_t id = 0;
  bool is_file = false;  // a file attachment: the size and name below are its own
  uint32_t file_size = 0;
  std::string file_name;
};

// The object an item value (type word first) names; false when it names none: no object
// item, too short for its descriptor, or object id 0.
bool ReadObjectReference(std::span<const uint8_t> value, ObjectReference* reference);
// Makes the value of an object item (type word first, as ReadObjectReference accepted)
// name object `id`.
void SetObjectId(std::span<uint8_t> value, uint32_t id);

// The object ids the items of a note name.
std::set<uint32_t> ObjectsNamedBy(const std::vector<StoredItem>& items);

// How an object is named where it is found damaged: `attachment "NAME"` for a file
// attachment, else "object ID".
std::string ObjectText(const ObjectReference& reference);

}  // namespace rivov
