/*
 * Moves whole snapshot files between memory and disk without interpreting them. Writing goes
 * through a temporary file that replaces the target only once it is complete and closed, so a
 * failed write leaves the earlier snapshot in place. Reading fetches the entire file in one buffer
 * and reports the system's error number on failure.
 */
#include "common/SnapshotFile.h"

#include <algorithm>

#include "core/string/WideText.h"
#include "errhandlingapi.h"
#include "fileapi.h"
#include "io.h"

namespace {

// Prefix of the temporary file written beside the target; most bytes one call moves.
constexpr char16_t TEMP_FILE_PREFIX[] = u"qvf";
constexpr size_t IO_PIECE_BYTES = 1 << 20;

// The folder of a file path ("." for a bare name).
std::u16string FolderOf(const std::u16string& path) {
  // Either kind of slash separates: "runs/a.bin" gives "runs".
  const size_t separator = path.find_last_of(u"/\\");
  return separator == std::u16string::npos ? u"." : path.substr(0, separator);
}

bool WriteAll(int file, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    // Limited pieces keep the count within the unsigned argument and the int result of _write.
    const size_t piece = std::min(bytes.size() - done, IO_PIECE_BYTES);
    const int written = _write(file, bytes.data() + done, static_cast<unsigned>(piece));
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

bool WriteWholeFile(const char16_t* path, const std::string& bytes) {
  const int file = _wopen(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (file < 0) return false;
  const bool written = WriteAll(file, bytes);
  // _close is called first, so the file is closed even after a failed write, and an error on
  // closing counts as failure.
  return _close(file) == 0 && written;
}

bool ReadAll(int file, std::vector<uint8_t>* bytes) {
  const long length = _filelength(file);
  if (length < 0) return false;
  bytes->resize(static_cast<size_t>(length));
  for (size_t done = 0; done < bytes->size();) {
    const size_t piece = std::min(bytes->size() - done, IO_PIECE_BYTES);
    const int read = _read(file, bytes->data() + done, static_cast<unsigned>(piece));
    // The length was taken beforehand, so a result of 0 means the file ended early and counts as a
    // failure.
    if (read <= 0) return false;
    done += static_cast<size_t>(read);
  }
  return true;
}

}  // namespace

bool WriteSnapshotBytes(const char* path, const std::string& bytes) {
  const std::u16string target = TextToWideString(path);
  char16_t temporary[MAX_PATH] = {};
  // With 0 as its number argument the call picks an unused name and creates the file, which is why
  // failures below must delete it. Using the target's folder keeps the move on one volume.
  if (GetTempFileNameW(FolderOf(target).c_str(), TEMP_FILE_PREFIX, 0, temporary) == 0) return false;
  if (WriteWholeFile(temporary, bytes) && MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  DeleteFileW(temporary);
  return false;
}

SnapshotStatus ReadSnapshotBytes(const char* path, std::vector<uint8_t>* bytes, uint32_t* error) {
  bytes->clear();
  *error = 0;
  const int file = _wsopen(TextToWideString(path).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0);
  if (file < 0) {
    *error = GetLastError();
    return SnapshotStatus::CannotOpen;
  }
  const bool read = ReadAll(file, bytes);
  // Fetched before _close, which may change the last error. After a failed read `bytes` can be
  // partly filled and must not be used.
  if (!read) *error = GetLastError();
  _close(file);
  return read ? SnapshotStatus::Ok : SnapshotStatus::CannotOpen;
}
