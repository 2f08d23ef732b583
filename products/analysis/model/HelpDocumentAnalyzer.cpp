// The help document analyzer (about and using the database): the form family's body items,
// the "CHLP00" document's options, a copy of the body and the background colour of the
// document record.
#include <cstdio>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemCursor.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "records/DocumentRecord.h"

namespace {

constexpr char kHelpCode[] = "CHLP00";
constexpr double kHelpIcon = 162;

// The document record's colours in its memory form (the platform's layout): the colour index,
// and the extended index that counts when the flags word says so and it is not 0.
enum : uint16_t { DOCUMENT_COLOR = 2, DOCUMENT_EXTENDED_COLOR = 12 };
constexpr uint16_t kExtendedColorValid = 0x0080;

// The body as it is stored, as "fhlpBody"; the status of the lookup, load or write.
KRVSTATUS CopyBody(NOTEHANDLE note, NOTEHANDLE designNote) {
  CKRVItemCursor body;
  if (KRVSTATUS status = body.Attach(designNote, "$Body", 0)) return status;
  return body.GetValue()->WriteToNote(note, "fhlpBody", 0);
}

uint16_t BackgroundColor(const DocumentRecord& document) {
  const uint16_t extended = document.Part().Word(DOCUMENT_EXTENDED_COLOR);
  if ((document.Flags() & kExtendedColorValid) && extended != 0) return extended;
  return document.Part().Word(DOCUMENT_COLOR);
}

}  // namespace

KRVSTATUS CQORDHelpDocument::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  AnalyzeBody(note, designNote, nullptr);
  WriteElementIdentity(note, {GetKind(), kHelpCode, kHelpIcon});
  DeleteItemAll(note, "fhlpBody");
  std::vector<CKRVString> options;
  if (!TextHolds(designNote, "$Flags", 'R')) options.emplace_back("NoDesignRefresh");
  WriteTextListFromList(note, "fhlpOptions", options);
  if (KRVSTATUS status = CopyBody(note, designNote)) return status;
  DocumentRecord document;
  if (KRVSTATUS status = document.Load(designNote)) return status;
  if (!document.IsFound()) return 0;
  char color[8];
  std::snprintf(color, sizeof color, "%u", BackgroundColor(document));
  return WriteTextItem(note, "fhlpColor", CKRVString(color));
}
