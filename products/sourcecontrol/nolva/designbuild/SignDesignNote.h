// Signing one design note for the Designer plug-in with a given signing context: optional
// verification only, re-signing only what another signer signed, the expected signer
// recorded last in $UpdatedBy, and the records the plug-in shows for each note.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/messages/MessageTable.h"
#include "nolva/designbuild/BuildQueue.h"
#include "rivov/types.h"

// Sign options (bits of the plug-in's option word).
enum : uint32_t {
  SIGN_VERIFY_ONLY = 0x001,        // report each note's signature, change nothing
  SIGN_REPLACE_UPDATED_BY = 0x004, // $UpdatedBy deleted before signing and recording
  SIGN_REPORT_EACH = 0x008,        // a record per signed note
  SIGN_OTHER_SIGNERS = 0x010,      // re-sign only notes another signer signed
  SIGN_AGENTS = 0x020,             // agents only
  SIGN_PRIVATE_AGENTS = 0x040,     // with SIGN_AGENTS: private agents too
  SIGN_DEBUG_RECORDS = 0x200,      // DBGPREPARING, DBGCLASS and DBGSAVE1
  SIGN_VERIFY_AFTER = 0x400,       // verify after signing; another signer fails
};

// What signing a note needs: the options, the platform's signing context (the signer's
// canonical name; none signs as the current user), the signer expected in the signature
// and last in $UpdatedBy, and the queue for the records.
struct SignRequest {
  uint32_t options = 0;
  std::optional<std::string> context;
  std::string expectedSigner;
  CBuildQueue* queue = nullptr;
};

// Signs note `noteId` of `db` as the request says; 0, the failing status (sent as
// SIGNERROR), or STATUS_SIGNATURE_CHECK_FAILED when the result does not name the expected
// signer.
KRVSTATUS SignDesignNote(DBHANDLE db, NOTEID noteId, const SignRequest& request);
