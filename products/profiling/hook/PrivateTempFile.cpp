// The private temporary file.
#include "hook/PrivateTempFile.h"

#include <filesystem>
#include <random>

namespace {

// The folder's name: this prefix and a random number, tried a few times when taken.
constexpr char kFolderPrefix[] = "samrel-";
constexpr int kFolderAttempts = 16;

}  // namespace

CPrivateTempFile::CPrivateTempFile(const char* name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path temp = fs::temp_directory_path(error);
  if (error) return;
  std::random_device random;
  for (int attempt = 0; attempt < kFolderAttempts && m_folder.empty(); ++attempt) {
    const fs::path folder = temp / (kFolderPrefix + std::to_string(random()));
    if (!fs::create_directory(folder, error)) continue;
    // Closed to everyone else before anything is written into it.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) {
      fs::remove(folder, error);
      continue;
    }
    m_folder = folder.string();
    m_path = (folder / name).string();
  }
}

CPrivateTempFile::~CPrivateTempFile() {
  if (m_folder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(m_path, ignored);
  std::filesystem::remove(m_folder, ignored);
}
