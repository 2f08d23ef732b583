// A database's properties as property lines, and their comparison.
#include "database/DIFFDbInfoNodeData.h"

#include <cstdio>

#include "database/DIFFACLNodeData.h"
#include "database/DatabaseProperties.h"

namespace {

// Creation classes: "determine from the extension", then the sixteen classes from 0xFF00.
constexpr NodeEnumEntry kCreationClasses[] = {
    {0, 69578},      {0xFF00, 69579}, {0xFF01, 69580}, {0xFF02, 69581}, {0xFF03, 69582}, {0xFF04, 69583},
    {0xFF05, 69584}, {0xFF06, 69585}, {0xFF07, 69586}, {0xFF08, 69587}, {0xFF09, 69588}, {0xFF0A, 69589},
    {0xFF0B, 69590}, {0xFF0C, 69591}, {0xFF0D, 69592}, {0xFF0E, 69593}, {0xFF0F, 69594}, {0, 0}};

constexpr NodeFlagEntry kReplicationFlags[] = {
    {1, 0x0004, 69619}, {1, 0x0008, 71910}, {1, 0x0010, 69620}, {1, 0x0020, 69621}, {0, 0x0040, 69622},
    {1, 0x0080, 69623}, {1, 0x0100, 69624}, {1, 0x0200, 69625}, {0, 0x0400, 69626}, {1, 0x0800, 69627},
    {1, 0x1000, 69628}, {1, 0x2000, 69629}, {1, 0xC000, 69630}, {1, 0x0000, 69631}, {1, 0x4000, 69632},
    {0, 0, 0}};

// One row per option bit with its message id, closed by a row of zeros. Bits without a row, such
// as 0x80 and 0x100000, have no text here.
constexpr NodeFlagEntry kDatabaseOptions[] = {
    {1, 0x1, 69600},        {1, 0x2, 69601},       {1, 0x4, 69602},        {1, 0x8, 69603},
    {1, 0x10, 69604},       {1, 0x20, 69605},      {1, 0x40, 69606},       {1, 0x100, 71911},
    {1, 0x200, 69607},      {1, 0x400, 69608},     {1, 0x800, 69609},      {1, 0x1000, 69610},
    {1, 0x2000, 69611},     {1, 0x4000, 69612},    {1, 0x8000, 69613},     {1, 0x10000, 69614},
    {1, 0x20000, 69615},    {1, 0x40000, 70755},   {1, 0x80000, 70756},    {1, 0x200000, 71912},
    {1, 0x1000000, 71913},  {1, 0x20000000, 71914}, {1, 0x40000000, 71915}, {1, 0x80000000, 71916},
    {0, 0, 0}};

// Bits of the second word of the extended options.
constexpr NodeFlagEntry kExtendedOptions[] = {
    {1, 0x10, 71481},      {1, 0x20, 71482},      {1, 0x80, 71483},      {1, 0x800, 71484},
    {1, 0x1000, 71485},    {1, 0x2000, 71486},    {1, 0x4000, 71487},    {1, 0x20000, 71488},
    {1, 0x40000, 71489},   {1, 0x80000, 71490},   {1, 0x80000000, 71909}, {1, 0x100000, 71905},
    {1, 0x200000, 71906},  {1, 0x400000, 71491},  {1, 0x8000000, 71907}, {1, 0x20000000, 71908},
    {0, 0, 0}};

// "%08lX:%08lX", high word first.
std::string IdText(const DBID& id) {
  // Two groups of eight digits, the colon and the terminator take 18 characters. Words 0x00001234
  // (index 0) and 0x00085256 (index 1) print as "00085256:00001234".
  char text[24];
  std::snprintf(text, sizeof text, "%08lX:%08lX", static_cast<unsigned long>(id.Innards[1]),
                static_cast<unsigned long>(id.Innards[0]));
  return text;
}

}  // namespace

CDIFFDbInfoNodeData::CDIFFDbInfoNodeData(CDIFFNodeData* parent, const CKRVString& key) : CDIFFNodeData(parent) {
  m_key = key;
}

// Both sides are read afresh for the comparison, so nothing depends on property lines having been
// built before. Of the other node only its database handle is used, and both databases must still
// be open.
void CDIFFDbInfoNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  CompareDatabaseProperties(ReadDatabaseProperties(m_db), ReadDatabaseProperties(other->GetDbHandle()), exact,
                            significant);
}

void CDIFFDbInfoNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  // One read serves all three groups, so the lines describe a single reading of the database. The
  // order of the calls is the order of the lines.
  const DatabaseProperties properties = ReadDatabaseProperties(m_db);
  AddInformationLines(properties);
  AddReplicationLines(properties);
  AddOptionLines(properties);
  lines = m_lines.HandOut();
}

void CDIFFDbInfoNodeData::AddInformationLines(const DatabaseProperties& properties) {
  // A property that could not be read still gets its label, with the error on the line below it.
  // The statuses are tested separately, so one failed read does not hide the other properties.
  auto failed = [this](KRVSTATUS label, STATUS status) {
    m_lines.AddProperty(label, "");
    m_lines.AddErrorLine(status);
  };
  if (properties.infoStatus) {
    failed(MSG_DATABASE_TITLE, properties.infoStatus);
  } else {
    // Title and categories are printed even when empty, while the two template lines appear only
    // with a value. The lines follow the order 0, 3, 2, 1 of the fields, not their index.
    m_lines.AddProperty(MSG_DATABASE_TITLE, properties.info[0].GetText());
    if (!properties.info[3].IsEmpty()) m_lines.AddProperty(MSG_INHERITS_FROM, properties.info[3].GetText());
    if (!properties.info[2].IsEmpty()) m_lines.AddProperty(MSG_IS_TEMPLATE, properties.info[2].GetText());
    m_lines.AddProperty(MSG_CATEGORIES, properties.info[1].GetText());
  }
  // The class is looked up by its value: 0xFF02 gives text 69581, and a value without a row falls
  // back to the unknown text.
  if (properties.classStatus)
    failed(MSG_CREATION_CLASS, properties.classStatus);
  else
    AddPropertyEnum(MSG_CREATION_CLASS, properties.creationClass, kCreationClasses, MSG_CLASS_UNKNOWN);
  if (properties.idStatus)
    failed(MSG_DATABASE_ID, properties.idStatus);
  else
    m_lines.AddProperty(MSG_DATABASE_ID, IdText(properties.id).c_str());
}

void CDIFFDbInfoNodeData::AddReplicationLines(const DatabaseProperties& properties) {
  m_lines.AddProperty(MSG_REPLICA_INFORMATION, "");
  // The raise is matched by one lowering after both branches, so a failed read also returns to the
  // outer depth. Without it the lines that follow would be printed as part of the replica
  // information.
  m_lines.RaiseDepth();
  if (properties.replicaStatus) {
    m_lines.AddErrorLine(properties.replicaStatus);
  } else {
    const DBREPLICAINFO& replica = properties.replica;
    m_lines.AddProperty(MSG_REPLICATION_ID, IdText(replica.ID).c_str());
    AddPropertyFlags(MSG_REPLICATION_FLAGS, replica.Flags, kReplicationFlags);
    AddPropertyWord(MSG_CUTOFF_INTERVAL, replica.CutoffInterval);
    AddPropertyTimeDate(MSG_CUTOFF_DATE, replica.Cutoff);
  }
  m_lines.LowerDepth();
  // One status covers both times, so a failure is reported under both labels and neither seems to
  // be missing.
  if (properties.timesStatus) {
    for (KRVSTATUS label : {MSG_DATA_MODIFIED, MSG_DESIGN_MODIFIED}) {
      m_lines.AddProperty(label, "");
      m_lines.AddErrorLine(properties.timesStatus);
    }
  } else {
    AddPropertyTimeDate(MSG_DATA_MODIFIED, properties.dataModified);
    AddPropertyTimeDate(MSG_DESIGN_MODIFIED, properties.designModified);
  }
}

void CDIFFDbInfoNodeData::AddOptionLines(const DatabaseProperties& properties) {
  if (properties.optionsStatus) {
    m_lines.AddProperty(MSG_OPTIONS, "");
    m_lines.AddErrorLine(properties.optionsStatus);
  } else {
    AddPropertyFlags(MSG_OPTIONS, properties.options, kDatabaseOptions);
    // Extended options are printed only when the database has them and they were read without
    // error; otherwise the line is simply left out. The table describes the word at index 1, so
    // the other word is not printed.
    if (properties.hasExtendedOptions && !properties.extendedStatus)
      AddPropertyFlags(MSG_EXTENDED_OPTIONS, properties.extendedOptions[1], kExtendedOptions);
  }
  if (properties.passwordStatus) {
    m_lines.AddProperty(MSG_PASSWORD_ACCESS, "");
    m_lines.AddErrorLine(properties.passwordStatus);
  } else {
    // The password level uses the same scale as the entries of the access-control list and borrows
    // their texts, so level 4 gives text 68014.
    AddPropertyEnum(MSG_PASSWORD_ACCESS, properties.passwordLevel, ACCESS_LEVEL_TEXTS, MSG_ACCESS_LEVEL_UNKNOWN);
  }
  if (properties.hasUserActivity) m_lines.AddProperty(MSG_USER_ACTIVITY, "");
}
