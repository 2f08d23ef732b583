// Attaching and extracting files. The bytes live in the database's object store; the
// $FILE item holds the file object that names them.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "attach/file_object.h"
#include "text/path_text.h"
#include "attach/object_cleanup.h"
#include "attach/object_reference.h"
#include "note/open_note.h"
#include "rivov/attach.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "status/status_registry.h"
#include "store/damage_record.h"

namespace rivov {
namespace {

const StatusText kAttachStatuses[] = {
    {STATUS_ATTACH_NOT_A_FILE, "The item is not a file attachment"},
    {STATUS_ATTACH_READ_FAILED, "Cannot read the file to attach"},
    {STATUS_ATTACH_WRITE_FAILED, "Cannot write the attached file"},
    {STATUS_ATTACH_TOO_LARGE, "The file is too large to attach"},
    {STATUS_ATTACH_OBJECT_MISSING, "The attached file's data is missing from the database"},
};
RIVOV_STATUS_TABLE(kAttachStatuses);

constexpr uint16_t kAttachmentItemFlags = ITEM_SIGN;
constexpr int32_t kUnixEpochDay = 2440588;

TIMEDATE TimeOf(const struct timespec& when) {
  TIMEDATE time;
  const int64_t seconds = when.tv_sec;
  const int64_t day = kUnixEpochDay + (seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
  const int64_t in_day = seconds - (day - kUnixEpochDay) * 86400;
  TimeValueConvert(static_cast<int32_t>(day), static_cast<int32_t>(in_day * 100 + when.tv_nsec / 10000000), &time);
  return time;
}

STATUS ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, struct stat* info) {
  if (path.empty() || stat(path.c_str(), info) != 0 || !S_ISREG(info->st_mode)) return STATUS_ATTACH_READ_FAILED;
  if (static_cast<uint64_t>(info->st_size) > ATTACH_FILE_MAX) return STATUS_ATTACH_TOO_LARGE;
  std::ifstream in(path, std::ios::binary);
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.bad() || bytes->size() != static_cast<uint64_t>(info->st_size) ? STATUS_ATTACH_READ_FAILED : NOERROR;
}

// The file object of the instance `item` of `note`.
STATUS FindAttachedFile(NOTEHANDLE note, BLOCKID item, AttachedFile* file) {
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  if (STATUS status = ItemQuery(note, item, nullptr, 0, nullptr, nullptr, nullptr, &value, &length)) return status;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (bytes == nullptr) return STATUS_INVALID_HANDLE;
  const bool is_file = ReadFileObject(bytes, length, file);
  MemUnlock(value);
  return is_file ? NOERROR : STATUS_ATTACH_NOT_A_FILE;
}

STATUS WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path.empty()) return STATUS_ATTACH_WRITE_FAILED;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out.fail() ? STATUS_ATTACH_WRITE_FAILED : NOERROR;
}

// Whether the stored version of the open note names object `id`, and the note's id.
bool StoredNoteNames(NOTEHANDLE handle, uint32_t id, NOTEID* note_id) {
  LockedNote note;
  if (LockNote(handle, &note)) return false;
  *note_id = note->header.id;
  return note->stored_objects.count(id) != 0;
}

// The attachment's bytes. An object that is damaged, or that the stored note names and
// that is missing or not the attachment's size, is damage of the note, recorded with the
// attachment's name; an object named only by what the caller put in the open note is
// missing (STATUS_ATTACH_OBJECT_MISSING).
STATUS ReadAttachment(NOTEHANDLE note, const AttachedFile& file, std::vector<uint8_t>* bytes) {
  std::shared_ptr<DatabaseFile> objects;
  if (STATUS status = NoteObjectsFile(note, &objects)) return status;
  const uint32_t id = file.object.ObjectId;
  STATUS status = objects->ObjectGet(id, bytes);
  if (status && status != STATUS_OBJECT_NOT_FOUND && status != STATUS_DB_DAMAGED) return status;
  if (!status && bytes->size() == file.object.FileSize) return NOERROR;
  NOTEID note_id = 0;
  const bool stored = StoredNoteNames(note, id, &note_id);
  if (status != STATUS_DB_DAMAGED && !stored) return STATUS_ATTACH_OBJECT_MISSING;
  RecordDamage(objects->path(), note_id, ObjectText(ObjectReference{id, true, file.object.FileSize, file.name}));
  return STATUS_DB_DAMAGED;
}

STATUS Extract(NOTEHANDLE note, BLOCKID item, const char* file_name) {
  AttachedFile file;
  if (STATUS status = FindAttachedFile(note, item, &file)) return status;
  std::vector<uint8_t> bytes;
  if (STATUS status = ReadAttachment(note, file, &bytes)) return status;
  return WriteWholeFile(NativePath(file_name), bytes);
}

}  // namespace
}  // namespace rivov

RIVOV_API STATUS NoteAttachFile(NOTEHANDLE note, const char* item_name, uint16_t item_name_length,
                                const char* file_path, const char* stored_name, uint16_t compression) {
  if (item_name == nullptr || item_name_length == 0 || stored_name == nullptr || !*stored_name ||
      std::strlen(stored_name) > ITEM_NAME_MAX)
    return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<rivov::DatabaseFile> objects;
  if (STATUS status = rivov::NoteObjectsFile(note, &objects)) return status;
  std::vector<uint8_t> bytes;
  struct stat info;
  if (STATUS status = rivov::ReadWholeFile(rivov::NativePath(file_path), &bytes, &info)) return status;

  rivov::AttachedFile file{};
  file.name = stored_name;
  file.object.ObjectType = FILE_OBJECT_TYPE_FILE;
  file.object.FileNameLength = static_cast<uint16_t>(file.name.size());
  file.object.HostType = FILE_HOST_THIS_MACHINE;
  file.object.CompressionType = compression;
  file.object.FileAttributes = static_cast<uint16_t>(info.st_mode & 0777);
  file.object.FileSize = static_cast<uint32_t>(bytes.size());
  file.object.FileCreated = rivov::TimeOf(info.st_ctim);
  file.object.FileModified = rivov::TimeOf(info.st_mtim);
  // The packed record's field is not aligned for a uint32_t pointer.
  uint32_t object_id = 0;
  if (STATUS status = objects->ObjectPut(bytes, &object_id)) return status;
  file.object.ObjectId = object_id;
  const std::vector<uint8_t> value = rivov::FileObjectValue(file);
  const STATUS status = ItemAppend(note, rivov::kAttachmentItemFlags, item_name, item_name_length, TYPE_OBJECT,
                                   value.data(), static_cast<uint32_t>(value.size()));
  if (status) {
    objects->ObjectDelete(object_id);
    return status;
  }
  return rivov::HoldNewObject(note, std::move(objects), object_id);
}

RIVOV_API STATUS AttachmentExtractToFile(NOTEHANDLE note, BLOCKID item, const char* file_name) {
  return rivov::Extract(note, item, file_name);
}

RIVOV_API STATUS AttachmentExtract(NOTEHANDLE note, BLOCKID item, const char* file_name) {
  return rivov::Extract(note, item, file_name);
}
