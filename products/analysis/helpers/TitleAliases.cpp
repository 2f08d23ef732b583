// Titles and aliases from the platform's alias text.
#include "helpers/TitleAliases.h"

#include <string>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"

void SplitTitleAndAliases(const CKRVString& text, CKRVString* title, std::vector<CKRVString>* aliases) {
  aliases->clear();
  const std::vector<std::string_view> entries = AliasEntries(text.GetText());
  if (entries.empty()) return;
  *title = CKRVString(entries.front().data(), entries.front().size());
  for (size_t i = 1; i < entries.size(); ++i) aliases->emplace_back(entries[i].data(), entries[i].size());
}

void WriteTitleAliasesAndComment(NOTEHANDLE note, NOTEHANDLE designNote, const char* prefix) {
  CKRVString text, title, comment;
  std::vector<CKRVString> aliases;
  ReadTextItem(designNote, "$TITLE", text);
  SplitTitleAndAliases(text, &title, &aliases);
  const std::string name(prefix);
  WriteTextItem(note, (name + "Title").c_str(), title);
  WriteTextListFromList(note, (name + "Alias").c_str(), aliases);
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextItem(note, (name + "Comment").c_str(), comment);
}
