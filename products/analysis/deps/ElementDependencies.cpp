// Dependency entries of one element: its own references, or those reached through the run.
#include "deps/ElementDependencies.h"

#include <memory>
#include <string>

#include "core/string/LmbcsText.h"
#include "deps/DesignDependencies.h"
#include "design/notes/DesignNote.h"
#include "design/references/DesignReference.h"
#include "items/FormatMessageText.h"
#include "model/AnalysisRunContext.h"
#include "rivov/text.h"

namespace {

// Readable entries of references to another database and to profile documents.
constexpr KRVSTATUS kExternalDependencyMessage = 74424;  // "Info: External Dependency: '%s'"
constexpr KRVSTATUS kProfileReferenceMessage = 74425;    // "Info: Profile document reference: '%s'"

CKRVString DisplayText(DesignReference& reference) {
  CKRVString text;
  FormatDesignReference(&reference, &text);
  return CKRVString(text.GetText(), DEPENDENCY_TEXT_MAX_BYTES);
}

CKRVString EncodedEntry(const DesignReference& reference) {
  uint32_t bytes = 0;
  // The limit counts characters but the string is cut by bytes, so the limit is first turned into
  // the byte length of at most 130 characters. Cutting at 130 bytes could split a multi-byte
  // character.
  CharsToBytes(reference.Name.GetText(), static_cast<uint32_t>(reference.Name.GetLength()), DEPENDENCY_NAME_MAX_CHARS,
               &bytes, NativeCharSetInfo());
  CKRVString entry(std::to_string(reference.Kind).c_str());
  entry.Append(CKRVString("|"));
  // Only the name is shortened, never the kind or the separator. Kind 3 with the name "Main" gives
  // "3|Main".
  entry.Append(CKRVString(reference.Name.GetText(), bytes));
  return entry;
}

}  // namespace

// Adds exactly one entry to each list on every path, so entries with the same index in both lists
// describe the same reference as long as nothing else adds to only one of them.
void AddDependencyEntries(DesignReference& reference, DBHANDLE database, DependencyLists* lists) {
  const CKRVString text = DisplayText(reference);
  bool isInto = false;
  IsReferenceToDatabase(reference, database, &isInto);
  CKRVString readable;
  // The database is tested before the kind, so a profile document in another database is shown as
  // an external dependency and not as a profile reference.
  if (!isInto)
    FormatMessageText(kExternalDependencyMessage, &readable, text.GetText());
  else if (reference.Kind == DESIGN_KIND_PROFILE_DOCUMENT)
    FormatMessageText(kProfileReferenceMessage, &readable, reference.Name.GetText());
  else
    readable = text;
  lists->readable.push_back(readable);
  lists->encoded.push_back(EncodedEntry(reference));
}

void ListDirectDependencies(NOTEHANDLE designNote, DBHANDLE database, DependencyLists* lists) {
  std::unique_ptr<CKRVDesignNote> design;
  DesignReferenceList references;
  // The tests run from left to right, so the design is used only once it is known to exist. Any
  // failure returns before an entry is added, without reporting it.
  if (CreateDesignNote(designNote, &design) != 0 || !design ||
      design->CollectReferences(COLLECT_REFERENCES_MODE, nullptr, database, &references) != 0)
    return;
  // The design note is needed only for collecting; the loop works from the reference list alone.
  design.reset();
  for (size_t i = 0; i < references.GetCount(); ++i) {
    // AddDependencyEntries takes a modifiable reference, so it is given a local copy.
    DesignReference reference = references.GetReference(i);
    AddDependencyEntries(reference, database, lists);
  }
}

void ListRecursiveDependencies(AnalysisRunContext* context, NOTEID noteId, DependencyLists* lists) {
  // Without a note set nothing is added. Only the readable list is passed on, so after this call
  // the two lists can differ in length and must not be read as pairs.
  if (context->noteSet) CollectDesignDependencies(*context->noteSet, noteId, context->options, &lists->readable);
}
