// The database information text: kept in the header and, when the database has an
// icon note, as that note's $TITLE (which then wins). Fields are separated by "\n".
#include <algorithm>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/note_transfer.h"
#include "note/note_access.h"
#include "note/open_note.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "runtime/text_out.h"

namespace {

using namespace rivov;

// Separator on both sides of the format: SplitFields cuts at it and DbInfoFieldSet joins with the
// same character.
constexpr char kFieldSeparator = '\n';
constexpr uint16_t kFieldCount = 4;

// Returns at least one field: "" gives {""}, and "A\n\nC" gives {"A", "", "C"}, so an empty field
// keeps its position. The result can exceed kFieldCount entries; the callers check the field
// number themselves.
std::vector<std::string> SplitFields(std::string_view info) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t end = info.find(kFieldSeparator, start);
    fields.emplace_back(info.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

// A missing icon note is a normal outcome here: it returns NOERROR with `found` false. Other
// errors pass through, so callers test the status before they look at `found`.
STATUS IconNote(DatabaseFile& file, StoredNote* note, bool* found) {
  NOTEID id = 0;
  STATUS status = FindSpecialNote(file, NOTE_CLASS_DEFAULT | NOTE_CLASS_ICON, &id);
  *found = status == NOERROR;
  if (status == STATUS_SPECIAL_NOTE_NOT_FOUND) return NOERROR;
  if (status) return status;
  return file.ReadNote(id, note);
}

STATUS ReadInfo(DatabaseFile& file, std::string* info) {
  StoredNote icon;
  bool has_icon = false;
  if (STATUS status = IconNote(file, &icon, &has_icon)) return status;
  // Once an icon note exists the header text is not consulted, even when the note has no text
  // title and the result is "".
  if (has_icon) {
    *info = StoredText(icon, FIELD_TITLE);
    return NOERROR;
  }
  std::vector<uint8_t> bytes;
  if (STATUS status = file.GetBlob(header_key::kInfo, &bytes)) return status;
  info->assign(bytes.begin(), bytes.end());
  return NOERROR;
}

STATUS WriteInfo(DatabaseFile& file, std::string_view info) {
  // The header is written whether or not there is an icon note, because ReadInfo falls back to it
  // when there is none.
  if (STATUS status = file.SetBlob(header_key::kInfo, std::span(reinterpret_cast<const uint8_t*>(info.data()), info.size())))
    return status;
  StoredNote icon;
  bool has_icon = false;
  if (STATUS status = IconNote(file, &icon, &has_icon)) return status;
  if (!has_icon) return NOERROR;
  // Every old title goes before the new one is added. StoredText takes the first item of that
  // name, so a leftover would hide the new text.
  std::erase_if(icon.items, [](const StoredItem& item) { return SameItemName(item.name, FIELD_TITLE); });
  const auto* text = reinterpret_cast<const uint8_t*>(info.data());
  icon.items.push_back(StoredItem{FIELD_TITLE, ITEM_SUMMARY, TypedValue(TYPE_TEXT, std::span(text, info.size()))});
  // Saving under the note's own id replaces the icon note instead of adding a second one.
  return file.SaveNote(icon, icon.header.id, NowKey());
}

}  // namespace

RIVOV_API STATUS DbInfoGet(DBHANDLE db, char* info, uint16_t size) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  std::string text;
  if (STATUS status = ReadInfo(*file, &text)) return status;
  CopyTextOut(text, info, size);
  return NOERROR;
}

RIVOV_API STATUS DbInfoSet(DBHANDLE db, const char* info) {
  if (!info) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return WriteInfo(*file, info);
}

RIVOV_API STATUS DbInfoFieldGet(const char* info, uint16_t field, char* buffer, uint16_t size) {
  if (!info || field >= kFieldCount) return STATUS_ARGUMENT_INVALID;
  std::vector<std::string> fields = SplitFields(info);
  // A valid field number past the end of the text is no error: field 3 of "Title\nNews" gives ""
  // and NOERROR.
  CopyTextOut(field < fields.size() ? fields[field] : std::string(), buffer, size);
  return NOERROR;
}

// Edits `info` in place. The fields are copied out first, and `info` is written only after the new
// text is known to fit, so a failing call leaves it as it was.
RIVOV_API STATUS DbInfoFieldSet(char* info, uint16_t size, uint16_t field, const char* value) {
  if (!info || !value || field >= kFieldCount) return STATUS_ARGUMENT_INVALID;
  std::vector<std::string> fields = SplitFields(info);
  // Missing fields in between become empty: setting field 2 of "Title" to "X" yields "Title\n\nX".
  // Fields beyond the one being set are kept.
  if (fields.size() <= field) fields.resize(field + 1);
  // A field never holds the separator itself.
  fields[field] = std::string(value).substr(0, DB_INFO_FIELD_MAX);
  std::replace(fields[field].begin(), fields[field].end(), kFieldSeparator, ' ');
  std::string joined;
  for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "\n" : "") + fields[i];
  // Trailing empty fields need no separators.
  while (!joined.empty() && joined.back() == kFieldSeparator) joined.pop_back();
  // Equality fails too, because the terminating NUL needs a byte: a 10-byte text requires `size`
  // 11.
  if (joined.size() >= size) return STATUS_BUFFER_TOO_SMALL;
  CopyTextOut(joined, info, size);
  return NOERROR;
}
