// The page analyzer: the "CPAG00" document with the page's launch, focus and content
// options, its MIME type and character set, and the body's parts.
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "model/AnalyzerServices.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "records/DocumentRecord.h"
#include "writers/KeywordTables.h"

namespace {

// The document of a page.
constexpr ElementIdentity kPage = {16, "CPAG00", 26};

// The document record's bits the page reads: auto launch in its flags, focus and
// pass-through in the byte at 20 (the platform's values).
constexpr uint16_t kAutoLaunchBits = 0x0700;
constexpr BitKeyword kFlagByteOptions[] = {{0x02, "NoFocus"}, {0x08, "NoFocusF6"}, {0x10, "Render_Passthru"}};

typedef std::vector<CKRVString> Options;

// "OtherContent" with the MIME type, or "ContentIsHTML", for pages whose $WebFlags hold "H".
void AddContentOption(NOTEHANDLE note, NOTEHANDLE designNote, Options* options) {
  DeleteItemAll(note, "fpgeMIMEType");
  if (!TextHolds(designNote, "$WebFlags", 'H')) return;
  CKRVString mimeType;
  ReadTextItem(designNote, "$MimeType", mimeType);
  if (mimeType.IsEmpty()) {
    options->emplace_back("ContentIsHTML");
    return;
  }
  options->emplace_back("OtherContent");
  WriteTextListItem(note, "fpgeMIMEType", mimeType);
}

void WriteCharacterSet(NOTEHANDLE note, NOTEHANDLE designNote) {
  CKRVString charSet;
  ReadTextItem(designNote, "$MimeCharSet", charSet);
  WriteTextListItem(note, "fpgeMIMECharSet", charSet.IsEmpty() ? CKRVString("Default") : charSet);
}

}  // namespace

int32_t CQORDPage::GetKind() const { return kPage.kind; }

KRVSTATUS CQORDPage::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  std::vector<CKRVString> fieldNames;
  WriteElementIdentity(note, kPage);
  DocumentRecord document;
  if (const KRVSTATUS status = document.Load(designNote)) return status;
  if (!document.IsFound()) return 0;
  WriteBackgroundProperties(note, designNote, document.Part(), &fieldNames);
  AnalyzeBody(note, designNote, &fieldNames);
  Options options;
  AddFrameLaunch(note, designNote, &options);
  if (document.Flags() & kAutoLaunchBits) {
    options.emplace_back("Auto_Launch");
    WriteAutoLaunchProperties(note, designNote);
  }
  AddBitKeywords(document.Flags3(), kFlagByteOptions, &options);
  if (TextEquals(designNote, "$PublicAccess", "1")) options.emplace_back("Public_Access");
  AddContentOption(note, designNote, &options);
  WriteCharacterSet(note, designNote);
  WriteTextListFromList(note, "fpgeOptions", options);
  WriteTextListFromList(note, "ffrmOptions", options);
  return 0;
}
