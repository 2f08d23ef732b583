// The "CJVC00" document of one Java source file of an element: its class name and source.
#include <cstring>

#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

constexpr int32_t kJavaClassType = 41;
constexpr int32_t kJavaClassIcon = 43;
constexpr const char* kJavaClassForm = "CJVC00";
// The class name is the file name less its extension, taken as ".java" whatever it is.
constexpr size_t kExtensionLength = 5;

// A name no longer than the extension is the class name as it stands.
CKRVString ClassName(const char* fileName) {
  const size_t length = std::strlen(fileName);
  if (length <= kExtensionLength) return CKRVString(fileName);
  return CKRVString(fileName, static_cast<uint32_t>(length - kExtensionLength));
}

}  // namespace

KRVSTATUS CQORDJavaClass::Analyze(const char* fileName, const char* sourceText, int32_t counter) {
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = NoteCreate(GetContext()->analysisDb, &note);
  if (status != 0) return status;
  const CKRVString className = ClassName(fileName);
  WriteTextItem(note, QORD_ITEM_FORM, CKRVString(kJavaClassForm));
  ItemSetNumber(note, QORD_ITEM_TYPE, kJavaClassType);
  WriteTextItem(note, QORD_ITEM_NAME, className);
  ItemSetNumber(note, QORD_ITEM_SORT, counter);
  WriteTextItem(note, QORD_ITEM_KEY, className);
  ItemSetNumber(note, QORD_ITEM_ICON, kJavaClassIcon);
  WriteTextItem(note, "fccdType", CKRVString("Java"));
  CreateCodeCompoundText(note, "fccdJava", CKRVString(sourceText), CODE_JAVA_DEFAULT_FONT);
  WriteTextItem(note, "fjvcFile", CKRVString(fileName));
  WriteTextItem(note, "fjvcName", className);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  status = SaveNodeDocument(this, note, 0, nullptr);
  NoteClose(note);
  return status;
}
