// The analyzers of the design elements kept as files: file resources, style sheets,
// properties files, Java files, composite applications, wiring properties, components and
// themes. Each writes its kind, document code and icon, its descriptive items and, most of
// them, the file's text as rich text.
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/filedata/FileData.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/AnalyzerText.h"
#include "helpers/TitleAliases.h"
#include "items/AnalysisItemNames.h"
#include "items/NameListItem.h"
#include "model/AnalysisKinds.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "rivov/item.h"
#include "writers/FileResourceProperties.h"

namespace {

constexpr char kContentsItem[] = "ffirContents";

typedef KRVSTATUS (*FileItemsWriter)(NOTEHANDLE note, NOTEHANDLE designNote);

// The file's text, from UTF-8, as plain rich text (an empty text when there is none).
KRVSTATUS WriteContents(NOTEHANDLE note, NOTEHANDLE designNote) {
  std::string text;
  if (ReadUtf8ItemAsText(designNote, &text) != 0) text.clear();
  return CreateCodeCompoundText(note, kContentsItem, CKRVString(text.c_str(), text.size()), 0);
}

// Items written only when the design note holds their source: deleted first, so that an
// element analysed again keeps none of its earlier values.
struct FileItemNames {
  const char* fileName;
  const char* fileSize;
  const char* lastMod;
};
constexpr FileItemNames kGroupANames = {"ffirFileName", "ffirFileSize", "ffirLastMod"};
constexpr FileItemNames kGroupJNames = {"fjfFileName", "fjfFileSize", "fjfLastMod"};

void DeleteFileItems(NOTEHANDLE note, const FileItemNames& names) {
  for (const char* name : {names.fileName, names.fileSize, names.lastMod}) DeleteItemAll(note, name);
}

void WriteFileName(NOTEHANDLE note, NOTEHANDLE designNote, const char* name) {
  CKRVString text;
  if (ReadTextItem(designNote, "$FileNames", text) == 0) WriteTextListItem(note, name, text);
}

void WriteFileSize(NOTEHANDLE note, NOTEHANDLE designNote, const char* name) {
  double size = 0;
  if (ItemGetNumber(designNote, FILE_SIZE_ITEM, &size)) ItemSetNumber(note, name, size);
}

void WriteLastModified(NOTEHANDLE note, NOTEHANDLE designNote, const char* name) {
  TIMEDATE time{};
  if (ItemGetTime(designNote, "$FileModDT", &time)) ItemSetTime(note, name, &time);
}

KRVSTATUS WriteResourceItems(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteFileResourceProperties(designNote, note, "ffir");
  return 0;
}

KRVSTATUS WriteStyleSheetItems(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteFileResourceProperties(designNote, note, "fsty");
  return WriteContents(note, designNote);
}

// Group A: title and aliases from the $TITLE list, options, file items, contents.
KRVSTATUS WriteGroupA(NOTEHANDLE note, NOTEHANDLE designNote) {
  DeleteItemAll(note, "ffirTitle");
  DeleteItemAll(note, "ffirAlias");
  DeleteFileItems(note, kGroupANames);
  std::vector<CKRVString> names;
  if (ReadTextListItem(designNote, "$TITLE", names) == 0 && !names.empty()) {
    WriteTextListItem(note, "ffirTitle", names.front());
    names.erase(names.begin());
    WriteNameListItem(note, "ffirAlias", names);
  }
  WriteNameListItem(note, "ffirOptions", FileResourceOptions(designNote));
  WriteFileName(note, designNote, kGroupANames.fileName);
  WriteFileSize(note, designNote, kGroupANames.fileSize);
  WriteLastModified(note, designNote, kGroupANames.lastMod);
  return WriteContents(note, designNote);
}

// A composite application adds its comment and designer version before group A.
KRVSTATUS WriteCompositeAppItems(NOTEHANDLE note, NOTEHANDLE designNote) {
  CKRVString text;
  ReadTextItem(designNote, "$Comment", text);
  WriteTextListItem(note, "ffirComment", text);
  DeleteItemAll(note, "fobjDesignerVersion");
  if (ReadTextItem(designNote, "$DesignerVersion", text) == 0) ItemSetNumber(note, "fobjDesignerVersion", ParseDouble(text));
  return WriteGroupA(note, designNote);
}

// Group J: title and aliases from the "|" text of $TITLE, options, file items, contents.
KRVSTATUS WriteJavaFileItems(NOTEHANDLE note, NOTEHANDLE designNote) {
  DeleteFileItems(note, kGroupJNames);
  CKRVString title;
  std::vector<CKRVString> aliases;
  ReadTitleAndAliases(designNote, &title, &aliases);
  WriteTextListItem(note, "fjfTitle", title);
  WriteNameListItem(note, "fjfAlias", aliases);
  WriteNameListItem(note, "fjfOptions", FileResourceOptions(designNote));
  WriteLastModified(note, designNote, kGroupJNames.lastMod);
  WriteFileName(note, designNote, kGroupJNames.fileName);
  WriteFileSize(note, designNote, kGroupJNames.fileSize);
  return WriteContents(note, designNote);
}

struct FileElementKind {
  QordFileKind kind;
  const char* form;
  double icon;
  FileItemsWriter write;
};

// Document codes and icon numbers of the analysis template.
constexpr FileElementKind kFileKinds[] = {
    {QORD_KIND_FILE_RESOURCE, "CFIR00", 1, WriteResourceItems},
    {QORD_KIND_STYLE_SHEET, "CSTY00", 138, WriteStyleSheetItems},
    {QORD_KIND_COMPOSITE_APP, "CMPA00", 210, WriteCompositeAppItems},
    {QORD_KIND_WIRING_PROPERTIES, "CWPR00", 76, WriteGroupA},
    {QORD_KIND_CA_COMPONENT, "COMP00", 78, WriteGroupA},
    {QORD_KIND_THEME, "CTHM00", 136, WriteGroupA},
    {QORD_KIND_JAVA_FILE, "CJF00", 54, WriteJavaFileItems},
    {QORD_KIND_PROPERTIES_FILE, "CFIR00", 1, WriteResourceItems},
};

KRVSTATUS AnalyzeFileElement(int32_t kind, NOTEHANDLE note, NOTEHANDLE designNote) {
  for (const FileElementKind& row : kFileKinds) {
    if (row.kind != kind) continue;
    ItemSetNumber(note, QORD_ITEM_TYPE, row.kind);
    WriteTextListItem(note, QORD_ITEM_FORM, CKRVString(row.form));
    ItemSetNumber(note, QORD_ITEM_ICON, row.icon);
    return row.write(note, designNote);
  }
  return 0;
}

}  // namespace

#define QORD_FILE_ANALYZER(name, kind)                                   \
  int32_t name::GetKind() const { return kind; }                         \
  KRVSTATUS name::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {      \
    return AnalyzeFileElement(GetKind(), note, designNote);              \
  }
QORD_FILE_ANALYZER(CQORDFileResource, QORD_KIND_FILE_RESOURCE)
QORD_FILE_ANALYZER(CQORDStyleSheet, QORD_KIND_STYLE_SHEET)
QORD_FILE_ANALYZER(CQORDCompositeApp, QORD_KIND_COMPOSITE_APP)
QORD_FILE_ANALYZER(CQORDWiringProp, QORD_KIND_WIRING_PROPERTIES)
QORD_FILE_ANALYZER(CQORDCAComponent, QORD_KIND_CA_COMPONENT)
QORD_FILE_ANALYZER(CQORDTheme, QORD_KIND_THEME)
QORD_FILE_ANALYZER(CQORDJavaFile, QORD_KIND_JAVA_FILE)
QORD_FILE_ANALYZER(CQORDPropertiesFile, QORD_KIND_PROPERTIES_FILE)
#undef QORD_FILE_ANALYZER
