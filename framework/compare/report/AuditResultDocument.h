// The documents of an audit's output database: one per finding of a rule on an analysis
// document, and one per run that found nothing. The report template holds their forms and
// a view of the findings by class and severity; the design analysis writes them.
#pragma once

// Forms.
constexpr char AUDIT_FORM_RESULT[] = "FilterOut";
constexpr char AUDIT_FORM_NONE[] = "FilterOutNone";

// Items of both documents.
constexpr char AUDIT_ITEM_FORM[] = "FORM";
constexpr char AUDIT_ITEM_NAME[] = "fspvName_WB";
constexpr char AUDIT_ITEM_DESCRIPTION[] = "frptDescription";
constexpr char AUDIT_ITEM_RUN_DATE[] = "resRunDate";
constexpr char AUDIT_ITEM_RUN_TIME[] = "resRunTimeDate";
constexpr char AUDIT_ITEM_DATABASE_TITLE[] = "resDatabaseTitle";
constexpr char AUDIT_ITEM_DBID[] = "resDBID";
constexpr char AUDIT_ITEM_CLASS[] = "resfrlClass";
constexpr char AUDIT_ITEM_FILTER_DB[] = "resFilterDb";

// Items of a finding: the rule, the analysed document and its database, the two links, and
// the evaluation's error.
constexpr char AUDIT_ITEM_TYPE[] = "resdnType";
constexpr char AUDIT_ITEM_SEVERITY[] = "resffkResult";
constexpr char AUDIT_ITEM_FORMULA[] = "resffszFormula";
constexpr char AUDIT_ITEM_RULE_NAME[] = "resfrlName";
constexpr char AUDIT_ITEM_PARENT_NAME[] = "resParentName";
constexpr char AUDIT_ITEM_NOTE_ID[] = "resNoteID";
constexpr char AUDIT_ITEM_UNID[] = "resUNID";
constexpr char AUDIT_ITEM_DB_SERVER[] = "resDBServer";
constexpr char AUDIT_ITEM_DB_FILE[] = "resDBFile";
constexpr char AUDIT_ITEM_DB_REPLICA_ID[] = "resDbReplicaID";
constexpr char AUDIT_ITEM_DB_TITLE[] = "resDbpTitle";
constexpr char AUDIT_ITEM_CATEGORY[] = "fspvCategory_WB";
constexpr char AUDIT_ITEM_ANALYSIS_LINK[] = "resAnalysisDocLink";
constexpr char AUDIT_ITEM_RULE_LINK[] = "resRuleDocLink";
constexpr char AUDIT_ITEM_HAD_ERROR[] = "resHadFormulaError";
constexpr char AUDIT_ITEM_ERROR[] = "resError";
