// CQORDAudit, one audit run: the rules of a rules database filed in groups by document code,
// applied to every document of an analysis database, each finding recorded as a result
// document of an output database; and the evaluation of one rule's formula on one analysis
// document, with the product's own functions a formula may call and the tables they keep.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "audit/AuditRule.h"
#include "audit/RulePatterns.h"
#include "audit/UnidSet.h"
#include "core/hostui/HostUICallback.h"
#include "core/string/NoCaseLess.h"
#include "rivov/runtime.h"

struct AnalysisRunContext;

// Includes of rules within rules (KRVIncludeParent, KRVIncludeChildren) nest at most this deep.
constexpr int RULE_INCLUDE_DEPTH_MAX = 16;

// Flags of a run: bit 0x2 leaves the user break untested (the analysis run's options word
// carries it at the same place).
constexpr uint32_t AUDIT_FLAG_NO_USER_BREAK = 0x0002;

// What a finding records of the database an analysed document came from, read once per
// database from the top of the document's chain.
struct AuditDbInfo {
  CKRVString server;
  CKRVString file;
  CKRVString replicaId;
  CKRVString title;
};

class CQORDAudit {
 public:
  // Every form fills the process-wide map of the document codes' display names. The first
  // evaluates rules on the analysis database only; the second is QORDRunRules's; the third
  // the analysis run's: its analysis and source databases, the elements it met as the
  // restriction, and the rules database as the output when none is given.
  explicit CQORDAudit(DBHANDLE analysisDb);
  CQORDAudit(DBHANDLE rulesDb, DBHANDLE analysisDb, DBHANDLE outputDb, const CKRVString& ruleClass);
  CQORDAudit(DBHANDLE rulesDb, DBHANDLE outputDb, const CKRVString& ruleClass, const AnalysisRunContext& context);

  // The run: the rules read, every document of the analysis applied, the findings (or the
  // one document saying there were none) written. Once per object.
  KRVSTATUS Run(uint32_t flags, const char* keySuffix);
  // One entry of the rules view; one entry of the analysis view.
  KRVSTATUS ReadRule(NOTEID noteId, const UNID& unid);
  KRVSTATUS AuditDocument(NOTEID noteId);
  // The rules of the document's groups, in order; one rule, its result written when it fired
  // or failed.
  void ApplyRules(NOTEHANDLE document, const CKRVString& code);
  void ApplyRule(NOTEHANDLE document, const AuditRule& rule);
  // A result document; none when the output database refuses it.
  void WriteResult(NOTEHANDLE document, const RuleOutcome& outcome);

  // Rule groups: a rule is filed under its ApplyToType (keys compared without case).
  void AddRule(const AuditRule& rule);
  // The rule of the group `code` with that universal id, or null.
  const AuditRule* FindGroupRule(const CKRVString& code, const UNID& unid) const;

  // Evaluates the rule on the document; the status is also stored in the outcome.
  KRVSTATUS EvaluateRule(NOTEHANDLE document, const AuditRule& rule, RuleOutcome* outcome);
  // One truth-valued function: `text` starts at its name; `*callLength` is the position of
  // its ")" in `text`. MSG_ENTRY_NOT_FOUND when the text names none of them.
  KRVSTATUS CallCustomFunction(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                               RuleOutcome* outcome, size_t* callLength);
  // Splices the related values into the formula, compiles and computes it on the document.
  KRVSTATUS EvaluateFormula(NOTEHANDLE document, std::string formula, uint8_t* fired);

  // Values of related documents for an argument "code::item" ("All" matches every code).
  KRVSTATUS GetParentValue(NOTEHANDLE document, std::string_view argument, std::string* value, bool* found,
                           bool raw);
  KRVSTATUS GetChildValues(NOTEHANDLE document, std::string_view argument, std::string* value, bool* found);
  // The document "fspvUNIDParent_WB" names (the caller closes it); STATUS_NOT_FOUND without one.
  KRVSTATUS OpenParentDocument(NOTEHANDLE document, NOTEHANDLE* parent) const;
  // The documents whose parent is this one, of the code when it is not empty.
  KRVSTATUS CollectChildren(NOTEHANDLE document, const std::string& code, UnidSet* children) const;

  // The truth-valued functions (arguments as CallCustomFunction's).
  KRVSTATUS RichTextContains(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                             RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS SearchAll(NOTEHANDLE document, const AuditRule& rule, std::string_view text, RuleOutcome* outcome,
                      size_t* callLength);
  KRVSTATUS AliasDuplicate(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                           RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS TitleDuplicate(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                           RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS IncludeParent(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                          RuleOutcome* outcome, size_t* callLength);
  KRVSTATUS IncludeChildren(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                            RuleOutcome* outcome, size_t* callLength);

  // Patterns compiled so far, one per {options, text}.
  size_t GetPatternCompileCount() const { return m_patterns.GetCompileCount(); }
  // Databases whose information a finding read, one read each.
  size_t GetDbInfoReadCount() const { return m_dbInfoReads; }

 private:
  // The run's steps.
  KRVSTATUS ReadRules();
  KRVSTATUS ReadRulesPastDamage();
  void OpenProgress(uint32_t flags);
  void CountAnalysisDocuments();
  void ReadSourceTexts();
  KRVSTATUS WalkAnalysis(const char* keySuffix);
  KRVSTATUS WriteNoFindings();
  void SetProgressText(KRVSTATUS message);
  KRVSTATUS CheckUserBreak();
  bool IsRestricted(NOTEHANDLE document) const;
  bool IsRunClass(const AuditRule& rule) const;
  // Pieces of a result document, in the order they are written.
  void WriteRuleItems(NOTEHANDLE result, NOTEHANDLE document, const AuditRule& rule);
  void WriteDocumentItems(NOTEHANDLE result, NOTEHANDLE document, const AuditRule& rule, const CKRVString& name);
  void WriteLinks(NOTEHANDLE result, NOTEHANDLE document, const CKRVString& name, const AuditRule& rule);
  void WriteOutcomeItems(NOTEHANDLE result, const RuleOutcome& outcome, const CKRVString& name);
  // What both documents carry of the run, and the texts they share.
  void WriteRunItems(NOTEHANDLE result);
  const AuditDbInfo& FindDbInfo(NOTEHANDLE document);
  CKRVString RulesDbPath() const;
  static CKRVString BackslashJoined(std::initializer_list<const char*> parts);

  // Values met so far, per ApplyTo.
  using SeenValueTable = std::map<CKRVString, std::vector<CKRVString>, CKRVStringNoCaseLess>;

  KRVSTATUS IsDuplicateValue(NOTEHANDLE document, const AuditRule& rule, std::string_view text,
                             size_t nameLength, SeenValueTable& table, RuleOutcome* outcome, size_t* callLength);
  // A rule included by another, within the nesting bound.
  KRVSTATUS EvaluateIncluded(NOTEHANDLE document, const AuditRule& rule, RuleOutcome* outcome);
  // The searched items' texts against the pattern; status 0 or the rewrite's.
  KRVSTATUS FindInRichText(NOTEHANDLE document, const std::string& item, const std::string& pattern,
                           int32_t options, bool* found);

  DBHANDLE m_analysisDb;
  DBHANDLE m_rulesDb = NULLHANDLE;
  DBHANDLE m_outputDb = NULLHANDLE;
  DBHANDLE m_sourceDb = NULLHANDLE;
  CKRVString m_sourceReplicaId;
  CKRVString m_sourceTitle;
  CKRVString m_ruleClass;
  TIMEDATE m_runTime{};
  CKRVString m_runTimeText;
  const UnidSet* m_restriction = nullptr;  // analysed elements only, when set
  BreakRoutine m_breakRoutine = nullptr;
  HUIVALUE m_progress = 0;
  bool m_resultSaved = false;
  int32_t m_damagedRules = 0;  // rule notes passed over as damaged: the run is incomplete
  std::map<std::string, AuditDbInfo> m_dbInfo;  // by replica-id text, compared exactly
  size_t m_dbInfoReads = 0;
  std::map<CKRVString, std::vector<AuditRule>, CKRVStringNoCaseLess> m_ruleGroups;
  SeenValueTable m_aliases;
  SeenValueTable m_titles;
  RulePatternCache m_patterns;
  int m_includeDepth = 0;
};
