// Note handles as notes being evaluated, read and written through the item calls; and
// the selection evaluator that note searches use.
#include "formula/formula_note_source.h"

#include <cstring>

#include "bytes/little_endian.h"
#include "item/item_access.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "search/selection_formula.h"

namespace rivov::formula {

namespace {

class HandleNote : public FormulaNote {
 public:
  explicit HandleNote(NOTEHANDLE note) : note_(note) {}

  bool GetItem(std::string_view name, std::vector<uint8_t>* value) const override {
    return CopyItemValue(note_, name, value);
  }

  // Replaces every instance of the item with the value (a summary item).
  STATUS SetItem(std::string_view name, const std::vector<uint8_t>& value) override {
    if (name.size() > 0xFFFF || value.size() < 2) return STATUS_ARGUMENT_INVALID;
    const auto length = static_cast<uint16_t>(name.size());
    const STATUS deleted = ItemDelete(note_, name.data(), length);
    if (deleted != NOERROR && ERR(deleted) != STATUS_ITEM_NOT_FOUND) return deleted;
    return ItemAppend(note_, ITEM_SUMMARY, name.data(), length,
                      ReadU16(value.data()), value.data() + 2,
                      static_cast<uint32_t>(value.size() - 2));
  }

  NOTEID Id() const override { return Header<NOTEID>(NOTE_FIELD_ID); }
  uint16_t Class() const override { return Header<uint16_t>(NOTE_FIELD_CLASS); }
  ORIGINATORID Oid() const override { return Header<ORIGINATORID>(NOTE_FIELD_OID); }
  TIMEDATE Modified() const override { return Header<TIMEDATE>(NOTE_FIELD_MODIFIED); }
  DBHANDLE DatabaseHandle() const override { return Header<DBHANDLE>(NOTE_FIELD_DB); }

  void Database(std::string* server, std::string* file) const override {
    DatabaseServerAndFile(DatabaseHandle(), server, file);
  }

 private:
  template <class T>
  T Header(uint16_t field) const {
    T value{};
    if (NoteHeaderGet(note_, field, &value) != NOERROR) value = T{};
    return value;
  }

  NOTEHANDLE note_;
};

// Note searches: a note is selected when the formula's value is a non-zero number. A
// note the formula cannot be computed over is not selected; a damaged formula stops.
STATUS SelectNote(DHANDLE formula, NOTEHANDLE note, bool* selected) {
  *selected = false;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(formula));
  if (bytes == nullptr) return STATUS_INVALID_HANDLE;
  std::vector<uint8_t> copy(bytes, bytes + MemSize(formula));
  MemUnlock(formula);
  HandleNote source(note);
  EvaluationResult result;
  const STATUS status = EvaluateFormula(copy, &source, &result);
  if (ERR(status) == STATUS_FORMULA_INVALID) return status;
  *selected = status == NOERROR && result.selected();
  return NOERROR;
}

// Installed when the library loads.
const bool kSelectionInstalled = (SetSelectionEvaluator(SelectNote), true);

}  // namespace

void DatabaseServerAndFile(DBHANDLE db, std::string* server, std::string* file) {
  server->clear();
  file->clear();
  char path[DB_PATH_SIZE] = "";
  char server_part[NETWORK_PATH_BUFFER_SIZE] = "", file_part[NETWORK_PATH_BUFFER_SIZE] = "";
  if (db == NULLHANDLE || DbPathGet(db, path, nullptr) != NOERROR ||
      PathSplitNetwork(path, nullptr, 0, server_part, sizeof server_part, file_part,
                       sizeof file_part) != NOERROR)
    return;
  *server = server_part;
  *file = file_part;
}

STATUS OpenNoteSource(NOTEHANDLE note, std::unique_ptr<FormulaNote>* source) {
  source->reset();
  uint16_t note_class = 0;
  if (NoteHeaderGet(note, NOTE_FIELD_CLASS, &note_class) != NOERROR) return STATUS_INVALID_HANDLE;
  *source = std::make_unique<HandleNote>(note);
  return NOERROR;
}

}  // namespace rivov::formula
