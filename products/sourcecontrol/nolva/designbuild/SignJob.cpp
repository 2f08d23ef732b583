// The sign jobs: a search over the design notes in a worker, or one element by name.
#include "nolva/designbuild/SignJob.h"

#include <memory>

#include "nolva/designbuild/BuildJob.h"
#include "nolva/designbuild/SignDesignNote.h"
#include "rivov/search.h"
#include "rivov/view.h"

namespace {

// Note classes searched: all design notes, agents, agents with private ones.
constexpr uint16_t kAllDesignClasses = 0x7FFE;
constexpr uint16_t kAgentClasses = 0x0200;
constexpr uint16_t kAgentAndPrivateClasses = 0x1200;
// A design element by name is looked for in every class.
constexpr uint16_t kAnyClass = 0x7FFF;

uint16_t SearchedClasses(uint32_t options) {
  if (!(options & SIGN_AGENTS)) return kAllDesignClasses;
  return (options & SIGN_PRIVATE_AGENTS) ? kAgentAndPrivateClasses : kAgentClasses;
}

SignRequest MakeRequest(const void* context, uint32_t options, const char* signer) {
  SignRequest request;
  request.options = options;
  if (context) request.context = static_cast<const char*>(context);
  request.expectedSigner = signer ? signer : "";
  return request;
}

struct SearchState {
  DBHANDLE db;
  const SignRequest* request;
  uint16_t classes;
};

// The platform's search also matches private notes of a searched class; they are signed
// only when their bit is searched too.
STATUS SignMatch(void* context, const SEARCH_MATCH* match, const void*) {
  const auto* state = static_cast<const SearchState*>(context);
  if ((match->NoteClass & NOTE_CLASS_PRIVATE) && !(state->classes & NOTE_CLASS_PRIVATE)) return NOERROR;
  return static_cast<STATUS>(SignDesignNote(state->db, match->ID, *state->request));
}

class CSignJob : public CBuildJob {
 public:
  CSignJob(DBHANDLE db, const void* context, uint32_t options, const TIMEDATE* since, const char* signer,
           const char* queueName)
      : CBuildJob(db, queueName), m_request(MakeRequest(context, options, signer)) {
    if (since) m_since = *since;
  }

 protected:
  void Run(DBHANDLE db, CBuildQueue& queue) override {
    m_request.queue = &queue;
    SearchState state{db, &m_request, SearchedClasses(m_request.options)};
    const TIMEDATE* since = m_since ? &*m_since : nullptr;
    if (const STATUS status = DbSearch(db, NULLHANDLE, nullptr, 0, state.classes, since, SignMatch, &state, nullptr))
      queue.SendError(status);
  }
  const char* QuitText() const override { return BuildQuitText::kSign; }

 private:
  SignRequest m_request;
  std::optional<TIMEDATE> m_since;
};

}  // namespace

KRVSTATUS StartSignJob(DBHANDLE db, const void* context, uint32_t options, const TIMEDATE* since, const char* signer,
                       const char* queueName) {
  return StartBuildWorker(std::make_unique<CSignJob>(db, context, options, since, signer, queueName));
}

KRVSTATUS SignDesignElement(DBHANDLE db, const void* context, uint32_t options, const char* signer, const char* name,
                            const char* queueName) {
  CBuildQueue queue;
  if (const KRVSTATUS status = queue.Open(queueName)) return status;
  SignRequest request = MakeRequest(context, options, signer);
  request.queue = &queue;
  NOTEID noteId = 0;
  KRVSTATUS status = DesignNoteFind(db, name ? name : "", kAnyClass, &noteId);
  if (!status) status = SignDesignNote(db, noteId, request);
  if (status) queue.SendError(status);
  queue.Send(BuildRecord::kQuit, BuildQuitText::kSign);
  return status;
}
