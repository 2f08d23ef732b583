// The web service analyzer: the "CWSE00" document with the service's names, port type and
// element name, web-service options and flags, then trigger, schedule, code and search as an
// agent of the newer generation keeps them. Field names of its formula are collected but
// not written.
#include <vector>

#include "agents/AgentSettings.h"
#include "agents/AssistCode.h"
#include "core/items/ItemText.h"
#include "helpers/TitleAliases.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "writers/KeywordTables.h"
#include "xref/FieldCrossReference.h"

namespace {

// The document of a web service.
constexpr ElementIdentity kWebService = {57, "CWSE00", 105};

constexpr CopiedText kCopiedTexts[] = {
    {"fwseWSPortType", "$WSPortType"}, {"fwseWSEltName", "$WSEltName"}, {"fwseComment", "$Comment"}};
constexpr FlagWordItem kFlagWords[] = {
    {"fwseShared", "$Flags", 'V', "Private", "Shared"},
    {"fwseWebUser", "$Flags", 'u', "Yes", "No"},
};
constexpr FlagWordItem kAssistFlagWords[] = {
    {"fwseEnabled", "$AssistFlags", 'E', "Yes", "No"},
    {"fwseRemoteDebug", "$AssistFlags", 'R', "Yes", "No"},
};
constexpr CopiedText kRunTexts[] = {{"fwseServer", "$MachineName"}, {"fwseRunOnBehalfOf", "$OnBehalfOf"}};

// $WebServiceFlags characters, in the order their words are listed.
constexpr FlagKeyword kServiceOptions[] = {
    {'S', "SoapDefault"}, {'O', "SoapOperation"}, {'D', "DocBind"}, {'W', "WrapBind"},  {'L', "LiteralBind"},
    {'X', "DataMap"},     {'Y', "XMLDocType"},    {'V', "isValid"}, {'F', "Frozen"}};

void WriteServiceOptions(NOTEHANDLE note, NOTEHANDLE designNote) {
  CKRVString flags;
  ReadTextItem(designNote, "$WebServiceFlags", flags);
  std::vector<CKRVString> options;
  AddFlagKeywords(flags.GetText(), kServiceOptions, &options);
  WriteTextListFromList(note, "fwseWSOptions", options);
}

}  // namespace

int32_t CQORDWebService::GetKind() const { return kWebService.kind; }

KRVSTATUS CQORDWebService::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  FieldCrossReference xref;
  WriteElementIdentity(note, kWebService);
  WriteSplitTitleAndAliases(note, designNote, "fwseTitle", "fwseAlias");
  WriteCopiedTexts(note, designNote, kCopiedTexts);
  WriteFlagWords(note, designNote, kFlagWords);
  WriteServiceOptions(note, designNote);
  WriteFlagWords(note, designNote, kAssistFlagWords);
  WriteCopiedTexts(note, designNote, kRunTexts);
  WriteRestriction(note, designNote);
  DeleteCodeItems(note);
  // The schedule of an earlier analysis goes too, so that a changed schedule leaves none of
  // its items standing.
  DeleteScheduleItems(note);

  AssistCode code;
  bool complete = false;
  // The menu word follows the title, as for agents.
  const ScheduleStyle style = {HasHiddenTitle(designNote), false};
  const KRVSTATUS status = WriteScheduleAndCode(this, note, designNote, style, &xref, &code, &complete);
  if (!complete) return status;
  WriteTextListFromList(note, "fccdType", code.types);
  if (code.scriptInItem) WriteScriptItemCode(this, note, designNote);
  WriteAssistSearch(note, designNote);
  return 0;
}
