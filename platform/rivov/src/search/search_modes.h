// The two modes of DbSearch: notes of a database, files below a directory.
#pragma once
#include "rivov/search.h"

namespace rivov {

struct NoteSearch {
  DHANDLE formula = NULLHANDLE;
  uint16_t flags = 0;
  uint16_t class_mask = 0;
  const TIMEDATE* since = nullptr;
  SEARCHPROC callback = nullptr;
  void* context = nullptr;
  TIMEDATE* until = nullptr;
  // Optional: whether the caller already has the note as its header shows it; such a note
  // is passed over before it is read.
  bool (*seen)(void* context, NOTEID id, const ORIGINATORID& oid) = nullptr;
};

STATUS SearchNotes(DBHANDLE db, const NoteSearch& search);
// Files and directories below a directory handle, `file_class` selecting which.
STATUS SearchFiles(DBHANDLE directory, uint16_t file_class, SEARCHPROC callback, void* context);

}  // namespace rivov
