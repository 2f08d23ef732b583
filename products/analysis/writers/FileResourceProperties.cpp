// File and style-sheet resources: their design items copied under the caller's names.
#include "writers/FileResourceProperties.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/TitleAliases.h"
#include "rivov/item.h"
#include "writers/KeywordTables.h"

namespace {

// $Flags characters with the option each names, in the order they are listed.
constexpr FlagKeyword kResourceOptions[] = {{'$', "Refresh"},     {'&', "ReadOnly"},    {'P', "Preserve"},
                                               {'r', "NoChange"},    {'w', "HideFromWeb"}, {'n', "HideFromRivov"}};

// The items written only when their source can be read, by their name after the prefix.
constexpr const char* kConditionalItems[] = {"Title", "Alias", "FileName", "FileSize", "LastMod", "MIMEType",
                                             "MIMEChar"};

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

// The text of `source` as prefix + `name`, when it can be read.
void CopyText(NOTEHANDLE designNote, const char* source, NOTEHANDLE note, const std::string& name) {
  CKRVString text;
  if (ReadTextItem(designNote, source, text) == 0) WriteTextListItem(note, name.c_str(), text);
}

}  // namespace

std::vector<CKRVString> FileResourceOptions(NOTEHANDLE designNote) {
  CKRVString flags;
  ReadTextItem(designNote, "$Flags", flags);
  std::vector<CKRVString> options;
  AddFlagKeywords(flags, kResourceOptions, &options);
  if (HasItem(designNote, "$PublicAccess")) options.emplace_back("PublicAccess");
  return options;
}

KRVSTATUS WriteFileResourceProperties(NOTEHANDLE designNote, NOTEHANDLE note, const char* prefix) {
  const std::string name(prefix);
  for (const char* item : kConditionalItems) DeleteItemAll(note, (name + item).c_str());
  WriteTitleAndAliases(note, designNote, (name + "Title").c_str(), (name + "Alias").c_str());
  CKRVString comment;
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextListItem(note, (name + "Comment").c_str(), comment);
  WriteTextListFromList(note, (name + "Options").c_str(), FileResourceOptions(designNote));
  CopyText(designNote, "$FileNames", note, name + "FileName");
  double size = 0;
  if (ItemGetNumber(designNote, "$FileSize", &size)) ItemSetNumber(note, (name + "FileSize").c_str(), size);
  TIMEDATE modified{};
  if (ItemGetTime(designNote, "$FileModDT", &modified)) ItemSetTime(note, (name + "LastMod").c_str(), &modified);
  CopyText(designNote, "$MimeType", note, name + "MIMEType");
  CopyText(designNote, "$MimeCharSet", note, name + "MIMEChar");
  return 0;
}
