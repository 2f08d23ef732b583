// The private temporary file.
#include "hook/PrivateTempFile.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The folder's name before mkdtemp fills in its unique part (made with mode 0700).
constexpr char kFolderPattern[] = "samrel-XXXXXX";

}  // namespace

CPrivateTempFile::CPrivateTempFile(const char* name) {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return;
  std::string folder = (temp / kFolderPattern).string();
  if (mkdtemp(folder.data()) == nullptr) return;
  m_folder = folder;
  m_path = folder + "/" + name;
}

CPrivateTempFile::~CPrivateTempFile() {
  if (m_folder.empty()) return;
  unlink(m_path.c_str());
  rmdir(m_folder.c_str());
}
