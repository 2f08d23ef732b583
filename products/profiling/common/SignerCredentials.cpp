// The signer password store: "RIVOVSIGNERS 1", then one line per entry: the document id, a
// blank and the password's bytes in hexadecimal (so any byte survives the line format).
#include "common/SignerCredentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <sstream>

namespace {

// The file's first line, its extension, the largest store read (far above any real one)
// and the length of a document id.
constexpr char kMagic[] = "RIVOVSIGNERS 1";
constexpr char kExtension[] = ".signers";
constexpr size_t kMaxStoreBytes = 1 << 20;
constexpr size_t kDocumentIdDigits = 32;

std::string Upper(std::string text) {
  // The unsigned char parameter matters: toupper is undefined for negative values other than EOF,
  // which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The high half of the byte comes first: 0x4f becomes "4f".
  for (unsigned char c : bytes) hex += {kDigits[c >> 4], kDigits[c & 15]};
  return hex;
}

// An empty text is valid and gives an empty password. After a refusal `bytes` may hold the part
// already converted.
bool FromHex(const std::string& hex, std::string* bytes) {
  if (hex.size() % 2) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    // Both digits are tested before stoi, which would accept a pair such as "+5" and throw on one
    // such as "zz".
    if (!std::isxdigit(static_cast<unsigned char>(hex[i])) || !std::isxdigit(static_cast<unsigned char>(hex[i + 1])))
      return false;
    bytes->push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return true;
}

// Reads the whole file when it is a private regular file of this user.
CredentialStatus ReadPrivate(const std::string& path, std::string* text) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path. The checks below use the open
  // descriptor, so they concern the very file that is read, even if the path is changed meanwhile.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? CredentialStatus::Missing : CredentialStatus::NotPrivate;
  struct stat info {};
  CredentialStatus status = CredentialStatus::Ok;
  // The mask covers every permission bit of group and others: mode 0640 leaves 040 and is refused,
  // mode 0600 leaves 0.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077))
    status = CredentialStatus::NotPrivate;
  else if (static_cast<size_t>(info.st_size) > kMaxStoreBytes)
    status = CredentialStatus::Damaged;
  char buffer[4096];
  for (ssize_t count; status == CredentialStatus::Ok && (count = read(fd, buffer, sizeof buffer)) != 0;) {
    // The limit is tested again on the bytes read, since the file may have grown after fstat.
    if (count < 0 || text->size() + static_cast<size_t>(count) > kMaxStoreBytes)
      status = CredentialStatus::Damaged;
    else
      text->append(buffer, static_cast<size_t>(count));
  }
  close(fd);
  return status;
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    // write may take fewer bytes than it is offered, so the loop continues from what was accepted.
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

std::string CSignerCredentials::PathFor(const std::string& configPath) {
  const size_t slash = configPath.find_last_of('/');
  const size_t dot = configPath.rfind('.');
  // A dot counts only inside the file name and not as its first character. "/data/config.nsf"
  // becomes "/data/config.signers", while "/data.d/config" and "/data/.config" keep their whole
  // text and gain the extension.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? configPath.substr(0, dot) : configPath) + kExtension;
}

bool CSignerCredentials::IsDocumentId(const std::string& text) {
  return text.size() == kDocumentIdDigits &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

CredentialStatus CSignerCredentials::Load(const std::string& path) {
  // Cleared before reading, so a failed load leaves no entries of an earlier store.
  m_entries.clear();
  std::string text;
  const CredentialStatus status = ReadPrivate(path, &text);
  if (status != CredentialStatus::Ok) return status;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kMagic) return CredentialStatus::Damaged;
  while (std::getline(lines, line)) {
    const size_t blank = line.find(' ');
    std::string password;
    if (blank == std::string::npos || !IsDocumentId(line.substr(0, blank)) ||
        !FromHex(line.substr(blank + 1), &password)) {
      // One malformed line refuses the whole store; the entries read before it are dropped too.
      m_entries.clear();
      return CredentialStatus::Damaged;
    }
    // Ids are stored in upper case, as Find, Set and Remove look them up. If an id repeats, the
    // later line wins.
    m_entries[Upper(line.substr(0, blank))] = password;
  }
  return CredentialStatus::Ok;
}

CredentialStatus CSignerCredentials::Save(const std::string& path) const {
  std::string text = std::string(kMagic) + "\n";
  for (const auto& [id, password] : m_entries) text += id + " " + ToHex(password) + "\n";
  // The new store is built beside the old one, so the rename stays within one file system and a
  // reader finds either the old file or the complete new one.
  const std::string partial = path + ".part";
  // A partial file left by an interrupted save would make the O_EXCL open below fail.
  unlink(partial.c_str());
  const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return CredentialStatus::WriteFailed;
  // The umask can only narrow the mode given to open; fchmod sets it exactly. fsync comes before
  // the rename, so the new name does not get ahead of its data.
  const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is released even after a failed
  // write, and the rename is reached only when everything before it succeeded.
  if (close(fd) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
    unlink(partial.c_str());
    return CredentialStatus::WriteFailed;
  }
  return CredentialStatus::Ok;
}

bool CSignerCredentials::Find(const std::string& documentId, std::string* password) const {
  const auto found = m_entries.find(Upper(documentId));
  // `password` is left untouched when the id is unknown.
  if (found == m_entries.end()) return false;
  *password = found->second;
  return true;
}

// The id should already have passed IsDocumentId, because Load refuses a store holding an entry
// that does not.
void CSignerCredentials::Set(const std::string& documentId, const std::string& password) {
  m_entries[Upper(documentId)] = password;
}

bool CSignerCredentials::Remove(const std::string& documentId) { return m_entries.erase(Upper(documentId)) > 0; }

const char* CSignerCredentials::Describe(CredentialStatus status) {
  // Indexed by the status value, so the texts must keep the order of CredentialStatus and a new
  // status needs its own text.
  static const char* const kTexts[] = {
      "done",
      "the signer store does not exist",
      "the signer store is refused: it must be a file of this user that no one else can read or write",
      "the signer store is damaged",
      "the signer store could not be written",
  };
  return kTexts[static_cast<size_t>(status)];
}
