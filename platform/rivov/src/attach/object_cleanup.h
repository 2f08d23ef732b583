// Keeping the object store free of objects no note refers to: the removal of objects no
// stored note names any more, and the objects attached to an open note that are removed
// unless a save kept them.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "store/database_file.h"
#include "store/stored_note.h"

namespace rivov {

// Removes those of `candidates` that no stored note of `file` names.
void RemoveUnnamedObjects(DatabaseFile& file, const std::set<uint32_t>& candidates);

// An object attached to an open note (and to its copies). When the last of them lets it
// go, it is removed unless a stored note names it by then.
class NewObject {
 public:
  NewObject(std::shared_ptr<DatabaseFile> file, uint32_t id) : file_(std::move(file)), id_(id) {}
  ~NewObject() { RemoveUnnamedObjects(*file_, {id_}); }
  NewObject(const NewObject&) = delete;
  NewObject& operator=(const NewObject&) = delete;

 private:
  std::shared_ptr<DatabaseFile> file_;
  uint32_t id_;
};

// The file holding the objects of the open `note` (see OpenNote::objects_file).
STATUS NoteObjectsFile(NOTEHANDLE note, std::shared_ptr<DatabaseFile>* file);
// Makes the open `note` hold the object `id` it was just given in `file`.
STATUS HoldNewObject(NOTEHANDLE note, std::shared_ptr<DatabaseFile> file, uint32_t id);

}  // namespace rivov
