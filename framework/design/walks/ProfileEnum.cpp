// Profile enumeration through the suite's callbacks.
#include "design/walks/ProfileEnum.h"

STATUS ProfileEnumAdapter(DBHANDLE database, void* context, const char* profileName, uint16_t profileNameLength,
                          const char* userName, uint16_t userNameLength, NOTEID noteId) {
  const auto* adapter = static_cast<const ProfileEnumContext*>(context);
  // A null name becomes an empty string with length 0, whatever length came with it, so the
  // callback gets a string object for both names.
  const CKRVString profile(profileName ? profileName : "", profileName ? profileNameLength : 0);
  const CKRVString user(userName ? userName : "", userName ? userNameLength : 0);
  return ERR(adapter->callback(database, profile, user, noteId, adapter->userData));
}
