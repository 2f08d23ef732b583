// The menu text of a recent database: local paths as the framework shortens them, network
// paths by server and path.
#include "holb/CHOLBNRecentFileList.h"

namespace {

// Between a network path's server and its path on the server.
constexpr char16_t NETWORK_SEPARATOR[] = u"!!";
constexpr char16_t SHORTENED_PATH[] = u"!!...";

}  // namespace

BOOL CHOLBNRecentFileList::GetDisplayName(CString& name, int index, LPCWSTR currentDirectory,
                                          int currentDirectoryLength, BOOL atLeastName) const {
  if (index < 0 || index >= GetSize() || m_arrNames[static_cast<size_t>(index)].IsEmpty()) return FALSE;
  const std::u16string path(m_arrNames[static_cast<size_t>(index)].GetString());
  const size_t separator = path.find(NETWORK_SEPARATOR);
  if (separator == std::u16string::npos)
    return CRecentFileList::GetDisplayName(name, index, currentDirectory, currentDirectoryLength, atLeastName);
  const std::u16string server = path.substr(0, std::min(separator, path.find(u'/')));
  std::u16string rest = path.substr(separator);
  if (static_cast<int>(server.size() + rest.size()) > m_nMaxDisplayLength) {
    const size_t fileStart = rest.find_last_of(u"\\/");
    rest = SHORTENED_PATH + (fileStart == std::u16string::npos ? rest.substr(2) : rest.substr(fileStart + 1));
  }
  name = CString((server + rest).c_str());
  return TRUE;
}
