// An open note: its header and every item instance in note order, held in memory until
// the note is saved or closed. Item values stay at one address while the note is open,
// so memory handles lent on them remain valid (and writable) until then.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/little_endian.h"
#include "handles/handle_table.h"
#include "rivov/types.h"
#include "store/stored_note.h"

namespace rivov {

class DatabaseFile;
class NewObject;

struct ItemInstance {
  std::string name;
  uint16_t flags = 0;
  std::vector<uint8_t> value;  // type word first; never resized while lent out
  uint16_t block = 0;          // the instance's number inside its note
  DHANDLE lent = NULLHANDLE;   // memory handle last lent on `value`

  uint16_t type() const { return value.size() >= 2 ? ReadU16(value.data()) : 0; }
};

class OpenNote {
 public:
  OpenNote(DBHANDLE db, StoredNote stored);
  ~OpenNote();
  OpenNote(const OpenNote&) = delete;
  OpenNote& operator=(const OpenNote&) = delete;

  // Guards the note; calls on one note from several threads take turns.
  std::recursive_mutex lock;
  DBHANDLE db;
  StoredNoteHeader header;
  NOTEHANDLE handle = NULLHANDLE;  // set once registered; the pool of its item blocks

  // Instances in note order.
  const std::vector<std::unique_ptr<ItemInstance>>& items() const { return items_; }
  // The first instance named `name` (without regard to case) after position `start`.
  ItemInstance* Find(std::string_view name, size_t start = 0, size_t* position = nullptr) const;
  ItemInstance* FindBlock(uint16_t block, size_t* position = nullptr) const;
  ItemInstance& Append(std::string_view name, uint16_t flags, std::vector<uint8_t> value);
  void Erase(size_t position);
  // Removes every instance named `name`; answers how many went.
  size_t EraseAll(std::string_view name);
  // A memory handle on the instance's value (0 when none is left).
  DHANDLE LendValue(ItemInstance& item);
  // Gives the instance a new value; handles lent on the old one stop working.
  void ReplaceValue(ItemInstance& item, std::vector<uint8_t> value);

  // The stored version this handle read or last saved: which file, which universal id,
  // its modified time. Saving over a version stored since is a conflict unless forced.
  struct ReadVersion {
    std::string path;
    UNID unid{};
    TIMEDATE modified{};
  };
  std::optional<ReadVersion> read_version;

  // The response table (field 12): an id table owned by the note, made on request.
  DHANDLE responses = NULLHANDLE;
  // The version a note-open hook made of this note, shared with later opens while held.
  std::shared_ptr<const StoredNote> hooked_version;
  // Objects the stored version names, and objects attached since the open (shared with
  // copies); a save or close removes those no stored note names any more.
  std::set<uint32_t> stored_objects;
  std::vector<std::shared_ptr<NewObject>> new_objects;
  // The file holding the objects the items name when it is not the one of `db`: the file
  // the note was read from or last saved to before it was pointed at another database.
  // Objects attached go there too; a save into another file takes them along.
  std::shared_ptr<DatabaseFile> objects_file;

  StoredNote ToStored() const;

 private:
  uint16_t NextBlock();

  std::vector<std::unique_ptr<ItemInstance>> items_;
  uint16_t next_block_ = 0;
};

// Names of items compare without regard to case (ASCII letters folded).
bool SameItemName(std::string_view a, std::string_view b);

// Handles of open notes.
NOTEHANDLE AddNote(std::shared_ptr<OpenNote> note);
std::shared_ptr<OpenNote> FindNote(NOTEHANDLE handle);
std::shared_ptr<OpenNote> RemoveNote(NOTEHANDLE handle);
// The open note of a call under its lock; STATUS_INVALID_HANDLE when not a note.
using LockedNote = LockedObject<OpenNote>;
STATUS LockNote(NOTEHANDLE handle, LockedNote* locked);

}  // namespace rivov
