// Signing a design note with the current user's ID: the signature it had is removed and a new
// one made over the note as it is now. Classes whose signature covers their expanded form
// are expanded first and contracted after.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Classes signed in their expanded form: document, help-about, form, help-using, shared field.
constexpr uint16_t EXPANDED_SIGNING_CLASSES = 0x0507;

// Signs `note` again when it is signed; an unsigned note is signed only with `signUnsigned`.
// With `signer` (a canonical name) the signature is that identity's, else the current user's.
// The platform's status, or MSG_ENTRY_NOT_FOUND when an expanded class meets a platform
// without the expansion (the note is then left unsigned).
KRVSTATUS SignNote(NOTEHANDLE note, bool signUnsigned, const char* signer = nullptr);
