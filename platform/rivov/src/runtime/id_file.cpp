// ID files and the process-wide identity switch. An ID file is a short text file:
//   RIVOVID 1 / name=<canonical name> / salt=<hex> / rounds=<n> / hash=<hex>
// where hash is PBKDF2-HMAC-SHA-256 of the password. Relative paths are taken from the
// data directory. Switches are serialised by one lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>

#include "environment/data_dir.h"
#include "rivov/environment.h"
#include "rivov/runtime.h"
#include "rivov/status.h"
#include "runtime/password_hash.h"
#include "runtime/process_identity.h"
#include "runtime/text_out.h"
#include "text/path_text.h"

namespace {

// File format constants: ID files written with them stay readable, so never change them.
constexpr char kMagic[] = "RIVOVID 1";
constexpr size_t kMaxFileBytes = 4096;
constexpr size_t kSaltBytes = 16;
constexpr uint32_t kRounds = 10000;
constexpr uint32_t kMaxRounds = 1000000;

std::mutex switch_lock;

std::string Resolve(const char* path) {
  const std::string given = rivov::NativePath(path);
  return given.empty() || given[0] == '/' ? given : rivov::DataDir() + "/" + given;
}

std::string ToHex(const uint8_t* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < count; ++i) hex += {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
  return hex;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool FromHex(const std::string& hex, std::vector<uint8_t>* out) {
  if (hex.empty() || hex.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

struct IdFile {
  std::string name;
  std::vector<uint8_t> salt, hash;
  uint32_t rounds = 0;
};

// Reads and checks an ID file; every field is untrusted.
STATUS ReadIdFile(const std::string& path, IdFile* out) {
  std::ifstream in(path, std::ios::binary);
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.empty() || text.size() > kMaxFileBytes) return STATUS_ID_FILE_INVALID;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kMagic) return STATUS_ID_FILE_INVALID;
  std::map<std::string, std::string> fields;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  out->name = fields["name"];
  const unsigned long rounds = std::strtoul(fields["rounds"].c_str(), nullptr, 10);
  if (out->name.empty() || rounds == 0 || rounds > kMaxRounds || !FromHex(fields["salt"], &out->salt) ||
      !FromHex(fields["hash"], &out->hash) || out->hash.size() != 32)
    return STATUS_ID_FILE_INVALID;
  out->rounds = static_cast<uint32_t>(rounds);
  return NOERROR;
}

// Writes `text` as the whole file, readable by its owner only from the first byte on
// (a file that was already there loses any wider rights before it is written).
bool WriteOwnerOnly(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = fchmod(fd, 0600) == 0;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    written = count > 0;
    if (written) done += static_cast<size_t>(count);
  }
  return close(fd) == 0 && written;
}

bool SamePassword(const IdFile& id, const char* password) {
  const rivov::Sha256Digest derived = rivov::Pbkdf2Sha256(password ? password : "", id.salt, id.rounds);
  uint8_t difference = 0;  // compared in constant time
  for (size_t i = 0; i < derived.size(); ++i) difference |= derived[i] ^ id.hash[i];
  return difference == 0;
}

// Reads the ID file at `path` and checks `password` against it.
STATUS ReadChecked(const char* path, const char* password, IdFile* id) {
  if (!path || !*path) return STATUS_ID_FILE_INVALID;
  if (STATUS status = ReadIdFile(Resolve(path), id)) return status;
  return SamePassword(*id, password) ? NOERROR : STATUS_ID_FILE_PASSWORD;
}

STATUS SwitchTo(const char* path, const char* password) {
  std::lock_guard guard(switch_lock);
  IdFile id;
  if (STATUS status = ReadChecked(path, password, &id)) return status;
  rivov::SetSwitchedIdentity(id.name);
  return NOERROR;
}

}  // namespace

RIVOV_API STATUS IdFileCreate(const char* path, const char* user_name, const char* password) {
  if (!path || !*path || !user_name || !*user_name || std::strpbrk(user_name, "\r\n"))
    return STATUS_ARGUMENT_INVALID;
  std::vector<uint8_t> salt(kSaltBytes);
  std::random_device random;
  for (uint8_t& byte : salt) byte = static_cast<uint8_t>(random());
  const rivov::Sha256Digest hash = rivov::Pbkdf2Sha256(password ? password : "", salt, kRounds);
  const std::string text = std::string(kMagic) + "\nname=" + user_name +
                           "\nsalt=" + ToHex(salt.data(), salt.size()) +
                           "\nrounds=" + std::to_string(kRounds) +
                           "\nhash=" + ToHex(hash.data(), hash.size()) + "\n";
  return WriteOwnerOnly(Resolve(path), text) ? NOERROR : STATUS_ID_FILE_WRITE;
}

RIVOV_API STATUS IdFileVerify(const char* path, const char* password, char* name, uint16_t size) {
  IdFile id;
  if (STATUS status = ReadChecked(path, password, &id)) return status;
  if (name) rivov::CopyTextOut(id.name, name, size);
  return NOERROR;
}

RIVOV_API void SECAttachToID(void) {}

RIVOV_API STATUS SECKFMSwitchToIDFile(const char* path, const char* password) {
  return SwitchTo(path, password);
}

RIVOV_API STATUS REGSwitchToID(const char* path, const char* password) {
  return SwitchTo(path, password);
}

// Back to the server's own key file, which carries no password.
RIVOV_API STATUS SECReattachToRootID(void) {
  char key_file[1024];
  if ((!EnvironmentGetText("ServerKeyfileName", key_file, sizeof key_file) || !*key_file) &&
      (!EnvironmentGetText("KeyfileName", key_file, sizeof key_file) || !*key_file))
    return STATUS_NO_KEY_FILE;
  return SwitchTo(key_file, "");
}
