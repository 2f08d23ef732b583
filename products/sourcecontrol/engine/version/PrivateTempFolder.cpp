/*
 * Makes a uniquely named folder under the system's temporary path and deletes it with the object.
 * Create sets both forms of the path, the wide one for the Windows calls here and the native one
 * for File and its callers.
 */
#include "engine/version/PrivateTempFolder.h"

#include "fileapi.h"
#include "win/text.h"

namespace {

constexpr char16_t TEMP_PREFIX[] = u"CPL";
// Attempts before giving up on a unique folder name.
constexpr int CREATE_ATTEMPTS = 8;

}  // namespace

bool PrivateTempFolder::Create() {
  char16_t directory[MAX_PATH] = {}, unique[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, directory) == 0) return false;
  for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
    // The unique file reserves the name; the folder beside it is made only when new.
    if (GetTempFileNameW(directory, TEMP_PREFIX, 0, unique) == 0) return false;
    // A reserved file such as CPL1A2B.tmp leads to the folder CPL1A2B.tmp.d; if that exists, the
    // next attempt takes another name.
    std::u16string folder(win::WideView(unique));
    folder += u".d";
    SECURITY_ATTRIBUTES ownerOnly{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    const bool made = CreateDirectoryW(folder.c_str(), &ownerOnly) != 0;
    DeleteFileW(unique);
    if (made) {
      // Set only on success, so the destructor never touches a folder that Create did not make.
      m_widePath = folder;
      m_path = win::NativePath(std::u16string_view(folder));
      return true;
    }
  }
  return false;
}

std::string PrivateTempFolder::File(const std::string& name) const { return m_path + "/" + name; }

PrivateTempFolder::~PrivateTempFolder() {
  if (m_widePath.empty()) return;
  WIN32_FIND_DATAW entry{};
  const std::u16string pattern = m_widePath + u"/*";
  HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::u16string name(win::WideView(entry.cFileName));
      if (name != u"." && name != u"..") DeleteFileW((m_widePath + u"/" + name).c_str());
    } while (FindNextFileW(find, &entry));
    // An open search would keep the folder in use, and RemoveDirectoryW needs it empty, so both
    // steps come first.
    FindClose(find);
  }
  RemoveDirectoryW(m_widePath.c_str());
}
