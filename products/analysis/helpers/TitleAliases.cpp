// Titles and aliases from the platform's alias text.
#include "helpers/TitleAliases.h"

#include <string>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"

// The entries are views, not copies, so `text` has to stay unchanged until the last alias is
// stored; it must not be the object `title` points to.
void SplitTitleAndAliases(const CKRVString& text, CKRVString* title, std::vector<CKRVString>* aliases) {
  aliases->clear();
  const std::vector<std::string_view> entries = AliasEntries(text.GetText());
  if (entries.empty()) return;
  *title = CKRVString(entries.front().data(), entries.front().size());
  for (size_t i = 1; i < entries.size(); ++i) aliases->emplace_back(entries[i].data(), entries[i].size());
}

bool ReadTitleAndAliases(NOTEHANDLE designNote, CKRVString* title, std::vector<CKRVString>* aliases) {
  std::vector<CKRVString> entries;
  aliases->clear();
  if (ReadTextListItem(designNote, "$TITLE", entries) != 0 || entries.empty()) return false;
  // Joining the list with "|" before splitting makes both storage forms alike: the entries
  // "Nightly|nt" and "job" become "Nightly|nt|job", giving the title "Nightly" and the aliases
  // "nt" and "job".
  std::string joined;
  for (const CKRVString& entry : entries) {
    if (!joined.empty()) joined += '|';
    joined.append(entry.GetText(), entry.GetLength());
  }
  SplitTitleAndAliases(CKRVString(joined.data(), joined.size()), title, aliases);
  return true;
}

void WriteTitleAndAliases(NOTEHANDLE note, NOTEHANDLE designNote, const char* titleItem, const char* aliasItem) {
  std::vector<CKRVString> names;
  // Returning before the first write keeps the items already in `note`.
  if (ReadTextListItem(designNote, "$TITLE", names) != 0 || names.empty()) return;
  WriteTextItem(note, titleItem, names.front());
  // What is left after the title are the aliases; an entry "Nightly|nt" stays one name here.
  names.erase(names.begin());
  WriteTextListFromList(note, aliasItem, names);
}

void WriteSplitTitleAndAliases(NOTEHANDLE note, NOTEHANDLE designNote, const char* titleItem,
                               const char* aliasItem) {
  CKRVString title;
  std::vector<CKRVString> aliases;
  if (!ReadTitleAndAliases(designNote, &title, &aliases)) return;
  WriteTextItem(note, titleItem, title);
  WriteTextListFromList(note, aliasItem, aliases);
}

void WriteTitleAliasesAndComment(NOTEHANDLE note, NOTEHANDLE designNote, const char* prefix) {
  CKRVString title, comment;
  std::vector<CKRVString> aliases;
  // The result is not checked, unlike in the two writers above: without a $TITLE the title item is
  // still written, from an empty text, and the alias list is empty.
  ReadTitleAndAliases(designNote, &title, &aliases);
  const std::string name(prefix);
  WriteTextItem(note, (name + "Title").c_str(), title);
  WriteTextListFromList(note, (name + "Alias").c_str(), aliases);
  ReadTextItem(designNote, "$Comment", comment);
  WriteTextItem(note, (name + "Comment").c_str(), comment);
}
