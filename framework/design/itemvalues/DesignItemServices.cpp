// The design library's design-service slots.
#include "design/itemvalues/DesignItemServices.h"

#include <memory>
#include <new>

#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/ItemLSText.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/records/RecordFactory.h"
#include "richtext/rewrite/DesignServices.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

// Length of the data type word that leads a nested value.
constexpr uint16_t kTypeWordLength = 2;

// A nested value is rewritten in one piece: one that keeps a state because the out buffer
// cannot take it all counts as a full buffer, its remaining pieces drained to free it.
KRVSTATUS RewriteWhole(CKRVItemValue& value, uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                       TextRewriteCallback callback, void* userData) {
  // A null state starts a new rewrite; whatever the call leaves here must be driven on until the
  // value clears it.
  void* state = nullptr;
  const KRVSTATUS status = value.Rewrite(flags, out, path, callback, userData, &state);
  // No state left means that the value ended in this call, so its status is final, whether success
  // or failure.
  if (!state) return status;
  CKRVGrowBuffer scratch;
  // Each call goes on from the same state, and the scratch buffer is emptied between calls so that
  // the next piece has the full room. The loop ends when the value clears the state or a call
  // fails.
  if (scratch.InitFixed() == 0)
    while (state && value.Rewrite(flags | REWRITE_FIND_ONLY, &scratch, path, nullptr, nullptr, &state) == 0)
      scratch.SetUsed(0);
  // The call that kept the state may have returned 0, so the shortage is reported here. Pieces
  // already appended to the out buffer are not taken back.
  return MSG_OUT_OF_MEMORY;
}

KRVSTATUS RewriteValue(const void* bytes, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                       CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  // Too short to hold a type: the value counts as done and the out buffer stays as it is.
  if (length < kTypeWordLength) return 0;
  const auto* typed = static_cast<const uint8_t*>(bytes);
  const uint16_t type = ReadLittleWord(typed);
  std::unique_ptr<CKRVItemValue> value;
  KRVSTATUS status = 0;
  // The composite reads the type word itself and so gets the whole value; the factory gets the
  // type apart and only the bytes after it. A 10-byte value reaches the composite as 10 bytes and
  // the factory as 8.
  if (IsCompositeType(type))
    value.reset(new (std::nothrow) CKRVItemComposite(bytes, length, &status));
  else
    CreateItemValue(type, typed + kTypeWordLength, static_cast<uint16_t>(length - kTypeWordLength), 0, &value);
  if (!value) return MSG_OUT_OF_MEMORY;
  // Only the composite's constructor sets this status; a composite without records therefore ends
  // here with STATUS_ITEM_NOT_FOUND.
  if (status) return status;
  return RewriteWhole(*value, flags, out, path, callback, userData);
}

KRVSTATUS RewriteScript(const char* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                        CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  KRVSTATUS status = 0;
  // The allocation and the constructor fail in different ways: the first gives null, the second
  // reports through the status, so both are checked.
  std::unique_ptr<CKRVItemLSText> script(new (std::nothrow) CKRVItemLSText(text, length, &status));
  if (!script) return MSG_OUT_OF_MEMORY;
  if (status) return status;
  return RewriteWhole(*script, flags, out, path, callback, userData);
}

void AddReference(int32_t kind, const char* name, uint16_t nameLength, CKRVLocationPath* path,
                  DesignReferenceList* references) {
  std::unique_ptr<DesignReference> reference;
  CreateDesignReference(kind, CKRVString(name, nameLength), path, &reference);
  // The slot returns nothing, so a reference that could not be made is simply not added. The list
  // takes over the ownership of one that was.
  if (reference) AddDesignReference(references, std::move(reference));
}

KRVSTATUS AddLinkedElement(const LinkedElement& element, CKRVLocationPath* path, DBHANDLE database,
                           DesignReferenceList* references) {
  std::unique_ptr<DesignReference> reference;
  // A replica ID, when there is one, identifies the target database and the server and file are
  // not used; without it the reference is built from server and file.
  if (element.replicaId)
    CreateDesignReferenceEx(database, element.kind, element.replicaId, element.name, path, &reference);
  else
    reference.reset(new (std::nothrow)
                        DesignReference(element.server, element.file, database, element.kind, element.name, path));
  // Without a reference there is nothing to add and the result is 0.
  return reference ? AddDesignReference(references, std::move(reference)) : 0;
}

// The formula is evaluated as the result of a link: it names elements, whatever their kind.
void NamesOfFormulaReferences(const void* formula, uint16_t length, CKRVLocationPath* path, DBHANDLE database,
                              std::vector<CKRVString>* names) {
  const FormulaReferenceFinder find = GetLanguageServices().collectFormulaReferences;
  // The finder is an optional slot: while it is empty the caller's names stay unchanged.
  if (!find) return;
  // The collector points at this local list, which lives only for this call; just the names are
  // carried over to the caller.
  DesignReferenceList found;
  ReferenceCollector collector;
  collector.path = path;
  collector.database = database;
  collector.references = &found;
  collector.formulaFollows = 1;
  collector.resultNamesElements = 1;
  find(formula, length, &collector);
  // Names are added behind those already in the vector, which is not cleared first.
  for (size_t i = 0; i < found.GetCount(); ++i) names->push_back(found.GetReference(i).Name);
}

}  // namespace

// The language services are looked up when a formula is searched, not here, so this call does not
// depend on their slots being filled already.
void InstallDesignItemServices() {
  DesignServices services;
  services.rewriteValue = RewriteValue;
  services.rewriteScript = RewriteScript;
  services.addReference = AddReference;
  services.addLinkReference = AddLinkedElement;
  services.findFormulaNames = NamesOfFormulaReferences;
  InstallDesignServices(services);
}
