// The replication cut-off and the keyword lists of the replication settings and of the
// database's options, each keyword from one flag character or one option bit.
#include <cstring>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "database/DatabaseDocument.h"
#include "database/OptionalDbCalls.h"
#include "helpers/AnalyzerText.h"
#include "rivov/item.h"
#include "writers/KeywordTables.h"

namespace {

// Options named by characters of the icon note's $Flags and $FlagsNoRefresh.
constexpr FlagKeyword kIconOptions[] = {
    {'A', "MailBox"},        {'v', "NoView"},         {'f', "NoStoredForms"},        {'J', "AllowJavaScript"},
    {'X', "ForceSSL"},       {'i', "ImagesPostLoad"}, {'M', "Multilingual"},         {'z', "NoUnreadMarks"},
    {'2', "TableBitmap"},    {'4', "SoftDelete"},     {'1', "NoSpecResponse"},       {'7', "MoreFields"},
    {'3', "MaintainLastAccessed"}, {'r', "MailFile"}, {'C', "AllowDECS"},            {'5', "LockDocs"},
    {'6', "LockDesign"},     {'8', "HideFromWeb"},    {'e', "RefreshOnAdmin"},       {'G', "CopyProfiles"},
    {'Z', "LZ1"}};
// Matched against $FlagsNoRefresh rather than $Flags, so the same letter could mean something else
// in the other table.
constexpr FlagKeyword kNoRefreshOptions[] = {{'t', "AdvancedTemplate"}, {'s', "SingleCopy"}};

// Replication flags and database options (DbOptionsGet), in the order they are listed.
constexpr BitKeyword kReplicationOption = {0x0800, "NoBackgroundAgent"};
// Split from `kLaterDbOptions` so that the portfolio keyword, which has its own condition, can be
// listed between the two.
constexpr BitKeyword kDbOptions[] = {
    {0x1, "FTIndex"},           {0x2, "IsObjStore"},         {0x4, "UsesObjStore"},      {0x8, "NeverObjStore"},
    {0x10, "Library"},          {0x20, "UniformAccess"},     {0x40, "AlwaysObjStore"},   {0x400, "OutOfService"},
    {0x800, "PersonalJournal"}, {0x1000, "MarkedForDelete"}, {0x2000, "CalendarEvents"}, {0x4000, "CatalogIndex"},
    {0x8000, "AddressBook"},    {0x1000000, "LiteAddressBook"}};
// Listed only when the icon's $Flags hold PORTFOLIO_FLAG.
constexpr BitKeyword kPortfolioOption = {0x80000, "Portfolio"};
// Looked up in the icon note's flags, not in the option bits; the bit alone doesn't list the
// keyword.
constexpr char PORTFOLIO_FLAG = 'u';
// Rows follow the order of listing, not of bit value: 0x20000 comes after 0x20000000.
constexpr BitKeyword kLaterDbOptions[] = {
    {0x10000, "MultiDbSearch"}, {0x200000, "ServerProxy"}, {0x20000000, "Subscriptions"},
    {0x20000, "UserActivityConfidential"}};
// The first word of the extended options.
constexpr BitKeyword kExtendedOptions[] = {
    {0x10, "NoOverwriteFreeSpace"}, {0x2000, "DisableTransactionLog"}, {0x4000, "NoHeadlineMonitoring"}};
// Has no bit or flag of its own; it is added when the user activity call succeeds.
constexpr const char* RECORD_ACTIVITY = "RecordActivity";

// Replication settings: the icon's local-security flag, then the replication flags.
constexpr char LOCAL_SECURITY_FLAG = 'c';
// 0x0800 is also `kReplicationOption`, so that one bit yields a keyword in both lists. 0x0008
// stands last because rows are in listing order.
constexpr BitKeyword kReplicationOptions[] = {
    {0x0004, "Disabled"},          {0x0010, "IgnoreDeletes"},        {0x0020, "HiddenDesign"},
    {0x0040, "NoCatalog"},         {0x0080, "CutoffDelete"},         {0x0100, "NeverReplicate"},
    {0x0200, "Abstract"},          {0x0400, "NoOpenDatabaseDialog"}, {0x0800, "NoBackgroundMacros"},
    {0x1000, "IgnoreDestDeletes"}, {0x2000, "IncludeInMultiDbIndex"}, {0x0008, "ModifiedNotUnread"}};

// Adds nothing when the options can't be read. With options 0x90001 and `portfolio` true the
// result is "FTIndex", "Portfolio", "MultiDbSearch"; with `portfolio` false the middle one is left
// out although its bit is set.
void AddDbOptionKeywords(DBHANDLE db, bool portfolio, std::vector<CKRVString>* out) {
  uint32_t options = 0;
  if (DbOptionsGet(db, &options) != NOERROR) return;
  AddBitKeywords(options, kDbOptions, out);
  if (portfolio) AddBitKeywords(options, {&kPortfolioOption, 1}, out);
  AddBitKeywords(options, kLaterDbOptions, out);
}

}  // namespace

// Builds two lists from several sources, each of which may be missing without stopping the others:
// the icon note, the replication information and the optional platform calls. The order of the
// steps is the order of the keywords in the items.
void CDatabaseDocument::WriteOptions() {
  std::vector<CKRVString> replication;
  if (m_hasReplicaInfo) {
    ItemSetNumber(m_note, "fdbpRepCutoffInterval", m_replicaInfo.CutoffInterval);
    WriteStoredTimeItem(m_note, "fdbpRepCutoff", m_replicaInfo.Cutoff);
  } else {
    // Removes values of an earlier analysis, which would otherwise look current.
    DeleteItemAll(m_note, "fdbpRepCutoffInterval");
    DeleteItemAll(m_note, "fdbpRepCutoff");
  }
  CKRVString text;
  // The keyword marks the absence of the flag, so a missing $LSECFlags counts the same as one
  // without 'c'. The read is tested first because `text` is meaningful only after it succeeds.
  // Without an icon note nothing is claimed either way.
  if (m_icon && (ReadTextItem(m_icon, "$LSECFlags", text) != 0 || !std::strchr(text, LOCAL_SECURITY_FLAG)))
    replication.emplace_back("IgnoreLocalSec");
  // Only whether $TITLE can be read matters here; its text is not used.
  if (m_icon && ReadTextItem(m_icon, "$TITLE", text) != 0) replication.emplace_back("IgnoreTitleAndCatalog");
  // Zero when there is no replication information, so both uses of the flags below add nothing.
  const uint32_t replicationFlags = m_hasReplicaInfo ? m_replicaInfo.Flags : 0;
  AddBitKeywords(replicationFlags, kReplicationOptions, &replication);
  WriteTextListFromList(m_note, "fdbpRepOptions", replication);

  std::vector<CKRVString> options;
  if (m_hasIconFlags) AddFlagKeywords(m_iconFlags, kIconOptions, &options);
  if (m_icon && ReadTextItem(m_icon, "$FlagsNoRefresh", text) == 0) AddFlagKeywords(text, kNoRefreshOptions, &options);
  // Takes the replication flags, not the database options. Flags of 0x0804 put "Disabled" and
  // "NoBackgroundMacros" in fdbpRepOptions and "NoBackgroundAgent" in fdbpOptions.
  AddBitKeywords(replicationFlags, {&kReplicationOption, 1}, &options);
  AddDbOptionKeywords(m_db, IconFlag(PORTFOLIO_FLAG), &options);
  // The call takes four words, so the array must keep that size even though only the first is
  // examined.
  uint32_t extended[4] = {};
  if (DbGetOptionsExtCompat(m_db, extended) == 0) AddBitKeywords(extended[0], kExtendedOptions, &options);
  // A status of 0 is the whole answer; a platform without the routine returns a non-zero status
  // and so adds no keyword.
  if (DbGetUserActivityCompat(m_db) == 0) options.emplace_back(RECORD_ACTIVITY);
  WriteTextListFromList(m_note, "fdbpOptions", options);
}
