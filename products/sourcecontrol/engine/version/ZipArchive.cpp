/*
 * Deflates one file into a new archive through minizip, reading it in chunks so that memory use
 * does not grow with its size. Archive, member and data must be opened and closed in nested order.
 */
#include "engine/version/ZipArchive.h"

#include <minizip/zip.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Bytes read from the copy per write into the archive.
constexpr size_t ZIP_CHUNK_BYTES = 1 << 16;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

bool CopyInto(zipFile archive, FILE* source) {
  std::vector<char> buffer(ZIP_CHUNK_BYTES);
  for (;;) {
    const size_t read = std::fread(buffer.data(), 1, buffer.size(), source);
    // A file of 70000 bytes takes reads of 65536 and 4464. One of exactly 65536 needs a second,
    // empty read, which writes nothing.
    if (read > 0 && zipWriteInFileInZip(archive, buffer.data(), static_cast<unsigned>(read)) != ZIP_OK) return false;
    // A short read means the end or an error; ferror tells them apart.
    if (read < buffer.size()) return !std::ferror(source);
  }
}

bool WriteMember(zipFile archive, FILE* source, const std::string& memberName) {
  zip_fileinfo info{};
  if (zipOpenNewFileInZip64(archive, memberName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
    return false;
  const bool copied = CopyInto(archive, source);
  // The member is closed even after a failed copy.
  return zipCloseFileInZip(archive) == ZIP_OK && copied;
}

}  // namespace

bool WriteSingleFileZip(const std::string& zipPath, const std::string& filePath, const std::string& memberName) {
  std::unique_ptr<FILE, FileCloser> source(std::fopen(filePath.c_str(), "rb"));
  if (!source) return false;
  zipFile archive = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
  if (!archive) return false;
  const bool written = WriteMember(archive, source.get(), memberName);
  // zipClose writes the central directory, so its failure also makes the archive unusable.
  const bool closed = zipClose(archive, nullptr) == ZIP_OK;
  if (written && closed) return true;
  std::remove(zipPath.c_str());
  return false;
}
