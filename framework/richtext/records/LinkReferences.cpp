// The design references a link to a named element makes: by its stored name, database hints
// and replica id, or by the formulas that compute the element's name, type and database.
#include <string>

#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/CDHRef.h"
#include "richtext/rewrite/DesignServices.h"
#include "rivov/names.h"

namespace {

constexpr int32_t kDetailNamedElement = 25;  // "Named Element"
// A name computed by a formula is cut to this many characters.
constexpr int32_t kFormulaNameMaxChars = 130;
// Buffers of a database text split into server and file path.
constexpr uint32_t kNetworkPartSize = 1024;

// What the formulas of a formula-form link yield: names, type names and databases, in the
// order of the link's first three formulas.
struct FormulaLists {
  std::vector<CKRVString> lists[3];
};

// Walks the first three formulas of the main part; each formula's length is cut to what is
// left. A length word of 0 cannot be stepped over: MSG_BAD_FORMULA.
KRVSTATUS EvaluateFormulas(const ResourceParts& link, CKRVLocationPath* path, DBHANDLE database, FormulaLists* out) {
  uint32_t offset = 0;
  for (std::vector<CKRVString>& list : out->lists) {
    const uint32_t left = link.mainLength - offset;
    if (left < 2) break;
    const uint16_t stored = ReadLittleWord(link.main + offset);
    if (stored == 0) return MSG_BAD_FORMULA;
    const uint16_t length = static_cast<uint16_t>(stored < left ? stored : left);
    CollectFormulaElementNames(link.main + offset, length, path, database, &list);
    if (stored >= left) break;
    offset += stored;
  }
  return 0;
}

// Every database, type and name the formulas give, databases outermost.
KRVSTATUS ExtractFormulaForm(const ResourceParts& link, CKRVLocationPath* path, DBHANDLE database,
                             DesignReferenceList* references) {
  FormulaLists found;
  if (KRVSTATUS status = EvaluateFormulas(link, path, database, &found)) return status;
  auto& [names, types, databases] = found.lists;
  KRVSTATUS status = 0;
  if (names.empty()) return status;
  if (types.empty()) types.emplace_back();
  if (databases.empty()) databases.emplace_back();
  for (const CKRVString& target : databases) {
    char server[kNetworkPartSize] = "", file[kNetworkPartSize] = "";
    if (!target.IsEmpty()) PathSplitNetwork(target, nullptr, 0, server, sizeof server, file, sizeof file);
    for (const CKRVString& type : types) {
      const int32_t kind = type.IsEmpty() ? DESIGN_KIND_NONE : KindNameToDesignKind(type);
      for (const CKRVString& name : names)
        status = AddLinkReference({server, file, nullptr, kind, name}, path, database, references);
    }
  }
  return status;
}

// The stored name in the database of the file hint, or, without one, of the replica id.
KRVSTATUS ExtractPlainForm(const ResourceParts& link, CKRVLocationPath* path, DBHANDLE database,
                           DesignReferenceList* references) {
  const CKRVString name(reinterpret_cast<const char*>(link.main), link.mainLength);
  const int32_t kind = ReferenceKindToDesignKind(ReadLittleWord(link.fixed + RESOURCE_CLASS));
  if (link.fileHintLength > 0) {
    const CKRVString server(reinterpret_cast<const char*>(link.serverHint), link.serverHintLength);
    const CKRVString file(reinterpret_cast<const char*>(link.fileHint), link.fileHintLength);
    return AddLinkReference({server, file, nullptr, kind, name}, path, database, references);
  }
  const uint32_t replicaId[2] = {ReadLittleDword(link.prefix), ReadLittleDword(link.prefix + 4)};
  return AddLinkReference({"", "", replicaId, kind, name}, path, database, references);
}

}  // namespace

// A link outside an "Item" entry reports its references under the path as it stands; that
// is no failure, so only adding a reference settles the status.
KRVSTATUS CKRVCDHRef::ExtractLinkReference(CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* references) {
  EnterResourceLocation(path);
  if (path) path->SetDetailKind(kDetailNamedElement);
  ResourceParts link;
  if (ReadResourceParts(GetData(), GetLength(), &link) || link.type != RESOURCE_TYPE_NAMED_ELEMENT) return 0;
  if (link.flags & RESOURCE_MAIN_IS_FORMULA) return ExtractFormulaForm(link, path, database, references);
  return ExtractPlainForm(link, path, database, references);
}

KRVSTATUS CollectFormulaElementNames(const void* formula, uint16_t length, CKRVLocationPath* path, DBHANDLE database,
                                     std::vector<CKRVString>* names) {
  if (length < 2 || ReadLittleWord(static_cast<const uint8_t*>(formula)) <= 2) return 0;
  std::vector<CKRVString> found;
  FindFormulaNames(formula, length, path, database, &found);
  for (const CKRVString& name : found) names->push_back(name.Mid(0, kFormulaNameMaxChars));
  return 0;
}
