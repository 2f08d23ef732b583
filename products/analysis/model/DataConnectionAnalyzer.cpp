// The data connection analyzer: the "CDCN00" document with the connection parameters of the
// packed "$DCRGenProps" list, the object type and handling words and options its flag letters
// give, and the provider parameters of an OLE DB connection. The stored password is never
// copied: a non-empty one is written as a fixed mask.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/TitleAliases.h"
#include "items/NameListItem.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "rivov/item.h"
#include "writers/KeywordTables.h"

namespace {

constexpr ElementIdentity kDataConnection = {47, "CDCN00", 55};

// The mask of a stored password, whatever its length.
constexpr char kPasswordMask[] = "********";

enum class ParameterForm { Text, Password, Number, Flags };
struct Parameter {
  const char* item;
  ParameterForm form;
};
// "$DCRGenProps" by position; entries past the table are ignored.
constexpr Parameter kGeneralParameters[] = {
    {"fdcnType", ParameterForm::Text},        {"fdcnServer", ParameterForm::Text},
    {"fdcnDatabase", ParameterForm::Text},    {"fdcnUserName", ParameterForm::Text},
    {"fdcnPassword", ParameterForm::Password}, {"fdcnMDOwner", ParameterForm::Text},
    {"fdcnMDName", ParameterForm::Text},      {"fdcnConnects", ParameterForm::Number},
    {nullptr, ParameterForm::Flags},          {"fdcnOpenProc", ParameterForm::Text},
    {"fdcnUpdateProc", ParameterForm::Text},  {"fdcnCreateProc", ParameterForm::Text},
    {"fdcnDeleteProc", ParameterForm::Text},
};
// "$DCRCusProps" by position, read for OLE DB connections only.
constexpr const char* kProviderParameters[] = {"fdcnProvider", "fdcnServer", "fdcnDatabase", "fdcnProvStr",
                                               "fdcnAuth"};
constexpr char kOleDbType[] = "oledb";

// A word chosen by the first of the letters the flags hold, `otherwise` when none.
struct FlagWord {
  const char* item;
  FlagKeyword choices[2];
  const char* otherwise;
};
constexpr FlagWord kFlagWords[] = {
    {"fdcnObjectType", {{'T', "table"}, {'V', "view"}}, "proc"},
    {"fdcnMissRecord", {{'i', "ignore"}, {'x', "external"}}, "default"},
    {"fdcnDataConflict", {{'p', "precision"}, {'d', "data"}}, "default"},
    {"fdcnSpaceTrim", {{'a', "all"}, {'k', "non_key"}}, "none"},
};
constexpr FlagKeyword kElementOptions[] = {{'P', "Preserve"}, {'r', "NoChange"}};
constexpr FlagKeyword kConnectionOptions[] = {{'u', "Changed_Fields"}, {'b', "No_KeyUpdate"},
                                              {'c', "Detect_Conflict"}, {'e', "Decs_Error"},
                                              {'h', "No_HTTPCache"}};

// The connection type and flags the general parameters carry.
struct Connection {
  CKRVString type;
  CKRVString flags;
};

void WriteParameter(NOTEHANDLE note, const Parameter& parameter, const CKRVString& value, Connection* connection) {
  switch (parameter.form) {
    case ParameterForm::Text:
      WriteTextItem(note, parameter.item, value);
      break;
    case ParameterForm::Password:
      WriteTextItem(note, parameter.item, CKRVString(value.IsEmpty() ? "" : kPasswordMask));
      break;
    case ParameterForm::Number:
      ItemSetNumber(note, parameter.item, std::atoi(value.GetText()));
      break;
    case ParameterForm::Flags:
      connection->flags = value;
      break;
  }
}

Connection WriteGeneralParameters(NOTEHANDLE note, NOTEHANDLE designNote) {
  Connection connection;
  std::vector<CKRVString> entries;
  if (ReadTextListItem(designNote, "$DCRGenProps", entries) != 0) return connection;
  if (!entries.empty()) connection.type = entries.front();
  const size_t count = std::min(entries.size(), std::size(kGeneralParameters));
  for (size_t i = 0; i < count; ++i) WriteParameter(note, kGeneralParameters[i], entries[i], &connection);
  return connection;
}

void WriteFlagWords(NOTEHANDLE note, const char* flags) {
  for (const FlagWord& word : kFlagWords) {
    const char* chosen = word.otherwise;
    for (const FlagKeyword& choice : word.choices)
      if (std::strchr(flags, choice.flag)) {
        chosen = choice.keyword;
        break;
      }
    WriteTextItem(note, word.item, CKRVString(chosen));
  }
}

void WriteProviderParameters(NOTEHANDLE note, NOTEHANDLE designNote) {
  std::vector<CKRVString> entries;
  if (ReadTextListItem(designNote, "$DCRCusProps", entries) != 0) return;
  const size_t count = std::min(entries.size(), std::size(kProviderParameters));
  for (size_t i = 0; i < count; ++i) WriteTextItem(note, kProviderParameters[i], entries[i]);
}

}  // namespace

int32_t CQORDDataConnection::GetKind() const { return kDataConnection.kind; }

KRVSTATUS CQORDDataConnection::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kDataConnection);
  WriteTitleAndAliases(note, designNote, "fdcnTitle", "fdcnAlias");
  CKRVString text;
  ReadTextItem(designNote, "$Comment", text);
  WriteTextItem(note, "fdcnComment", text);
  if (ReadTextItem(designNote, "$DCRClass", text) == 0) WriteTextItem(note, "fdcnClass", text);
  const Connection connection = WriteGeneralParameters(note, designNote);
  if (!connection.flags.IsEmpty()) WriteFlagWords(note, connection.flags.GetText());
  CKRVString flags;
  ReadTextItem(designNote, "$Flags", flags);
  std::vector<CKRVString> options;
  AddFlagKeywords(flags.GetText(), kElementOptions, &options);
  AddFlagKeywords(connection.flags.GetText(), kConnectionOptions, &options);
  WriteNameListItem(note, "fdcnOptions", options);
  if (std::strcmp(connection.type.GetText(), kOleDbType) == 0) WriteProviderParameters(note, designNote);
  return 0;
}
