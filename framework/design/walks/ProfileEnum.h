// The adapter between the platform's profile-document enumeration and the suite's callbacks,
// which take the names as strings.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

typedef KRVSTATUS (*ProfileCallback)(DBHANDLE database, const CKRVString& profileName, const CKRVString& userName,
                                     NOTEID noteId, void* userData);

// The context of ProfileEnumAdapter.
struct ProfileEnumContext {
  ProfileCallback callback;
  void* userData;
};

// Given to NSFProfileEnum: calls the context's callback per profile document and answers
// the low 14 bits of its status.
STATUS ProfileEnumAdapter(DBHANDLE database, void* context, const char* profileName, uint16_t profileNameLength,
                          const char* userName, uint16_t userNameLength, NOTEID noteId);
