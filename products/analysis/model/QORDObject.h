// CQORDObject: the base of every design-element analyzer. Its document persists from run to
// run, found again by the element's universal id; the element's title is its path component.
#pragma once
#include <cstdint>
#include <utility>

#include "design/itemvalues/ItemComposite.h"
#include "model/QORDNode.h"
#include "objectcode/references/ScriptReference.h"

class CQORDObject : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;

  // The node's operations.
  KRVSTATUS Bind(NOTEID noteId, const void* summary, AnalysisRunContext* context) override;
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;
  bool GetElementUnid(CKRVString* out) const override;
  bool IsDesignElement() const override { return true; }
  // The element's own items, written into the open analysis note (nothing until the kind's
  // analyzer overrides it); its analysis kind ($QORDType), by default its type code.
  virtual KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote);
  virtual int32_t GetKind() const;

  // The items every design element carries, then Analyze, the dependencies and the
  // signature; the analysis document is made or reopened and saved twice.
  KRVSTATUS WriteCommonProperties(NOTEHANDLE designNote);

  // Script and Java parts of the element (nothing with QORD_OPTION_NO_SCRIPT_CODE), each
  // answering 0: every instance of a script item chunked, continuations joined first or each
  // below the heading named by a message; a Java class below "Classes".
  KRVSTATUS AddScriptChildren(NOTEHANDLE designNote, const char* itemName, KRVSTATUS headingMessage);
  void AddJavaClasses(const char* fileName, const char* sourceText);
  // The source items of an XPage or custom control under `prefix`, its XML as rich text, then
  // one child per control element; the status of the file data, of the contents' write or of
  // the walk (XML_TEXT_NOT_PARSED, no children, for a source that does not parse).
  KRVSTATUS WriteXPageResource(NOTEHANDLE designNote, NOTEHANDLE analysisNote, const char* prefix);

  // The action bar below the heading "Actions": the bar's document, then one node and
  // document per action. A failed create or save of an action's document stops the bar and
  // is returned reported (STATUS_REPORTED_BIT); documents saved before stay.
  KRVSTATUS AnalyzeActionBar(CKRVItemComposite& bar, NOTEHANDLE designNote);
  // The same for the design note's "$V5ACTIONS", or "$ACTIONS" without it; 0 with neither.
  KRVSTATUS AnalyzeDesignActions(NOTEHANDLE designNote);

  // Data.
  int32_t GetSequence() const { return m_sequence; }
  void SetSequence(int32_t sequence) { m_sequence = sequence; }
  const CKRVString& GetTitle() const { return m_title; }
  void SetTitle(const char* title) { m_title.AssignCString(title); }
  const CKRVString& GetElementUnidText() const { return m_elementUnid; }
  void SetElementUnid(const char* unid) { m_elementUnid.AssignCString(unid); }
  // The procedures of the element's compiled RivovScript, by name (read before Analyze).
  const ScriptReferenceMap& GetProcedures() const { return m_procedures; }
  void SetProcedures(ScriptReferenceMap procedures) { m_procedures = std::move(procedures); }

 private:
  // Steps of WriteCommonProperties on the open analysis note.
  void WriteIdentity(NOTEHANDLE note, NOTEHANDLE designNote);
  void WriteDesignItems(NOTEHANDLE note, NOTEHANDLE designNote);
  void WriteDependencies(NOTEHANDLE note, NOTEHANDLE designNote, int32_t recursiveSetting);
  KRVSTATUS SaveFirst(NOTEHANDLE note);


  int32_t m_sequence = 0;
  CKRVString m_title;
  CKRVString m_elementUnid;
  ScriptReferenceMap m_procedures;
};

// Reads the number $QORDSequence of a summary buffer, truncated; 0 when it is missing.
int32_t ReadSummarySequence(const void* summary);
