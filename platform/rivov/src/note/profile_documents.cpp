// Profile documents: data notes whose $Name is "$profile_" + three decimal digits n +
// the profile name (n bytes) + one separator byte + the user name.
#include <strings.h>

#include <cstring>
#include <string_view>

#include "bytes/little_endian.h"
#include "db/database.h"
#include "note/open_note.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

using namespace rivov;

constexpr size_t kDigits = 3;

// Both views point into the parsed name and are valid only as long as its bytes are.
struct ProfileName {
  std::string_view profile;
  std::string_view user;
};

// With the prefix "$profile_", the name "$profile_003abc;user1" has start 12 and length 3, which
// gives profile "abc" and user "user1". The separator is skipped whatever byte it is.
bool ParseProfileName(std::string_view name, ProfileName* parsed) {
  const std::string_view prefix = PROFILE_NAME_PREFIX;
  if (name.size() < prefix.size() + kDigits || !SameItemName(name.substr(0, prefix.size()), prefix)) return false;
  size_t length = 0;
  for (size_t i = 0; i < kDigits; ++i) {
    char digit = name[prefix.size() + i];
    if (digit < '0' || digit > '9') return false;
    length = length * 10 + static_cast<size_t>(digit - '0');
  }
  size_t start = prefix.size() + kDigits;
  // A stated length that runs past the end of the name makes it no profile name.
  if (name.size() < start + length) return false;
  parsed->profile = name.substr(start, length);
  // A name that ends right after the profile has no separator and gives an empty user.
  parsed->user = name.size() > start + length ? name.substr(start + length + 1) : std::string_view();
  return true;
}

}  // namespace

RIVOV_API STATUS NSFProfileEnum(DBHANDLE db, const char* profile_name, uint16_t profile_name_length,
                                PROFILEENUMPROC callback, void* context, uint32_t flags) {
  if (!callback) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  std::string_view wanted;
  // A length of 0 means the name is null-terminated. A null or empty name leaves `wanted` empty,
  // which matches every profile.
  if (profile_name) wanted = std::string_view(profile_name, profile_name_length ? profile_name_length : std::strlen(profile_name));
  return file->ForEachItemNamed(FIELD_NAME, NOTE_CLASS_DOCUMENT, [&](NOTEID id, const std::vector<uint8_t>& value) {
    ProfileName parsed;
    std::string_view text(reinterpret_cast<const char*>(value.data()) + 2, value.size() - 2);
    if (value.size() < 2 || ReadU16(value.data()) != TYPE_TEXT || !ParseProfileName(text, &parsed))
      return STATUS(NOERROR);
    if (!wanted.empty() && !SameItemName(parsed.profile, wanted)) return STATUS(NOERROR);
    // The callback gets pointers into the item value with lengths, not null-terminated strings, so
    // it has to copy what it wants to keep.
    return callback(db, context, parsed.profile.data(), static_cast<uint16_t>(parsed.profile.size()),
                    parsed.user.data(), static_cast<uint16_t>(parsed.user.size()), id);
  });
}
