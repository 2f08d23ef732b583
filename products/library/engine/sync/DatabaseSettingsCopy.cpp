// The copy of database-level settings. Option bits and icon flag letters are the platform's;
// they are copied without interpretation.
#include "engine/sync/DatabaseSettingsCopy.h"

#include <cstring>
#include <string>

#include "core/handles/INAPHandle.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/platformcalls/EntryPoints.h"
#include "rivov/rivov.h"

namespace {

// Names the extended-options calls are exported under.
constexpr char GET_OPTIONS_EXT[] = "NSFDbGetOptionsExt";
constexpr char SET_OPTIONS_EXT[] = "NSFDbSetOptionsExt";

// Every option bit.
constexpr uint32_t ALL_OPTIONS = 0xFFFFFFFFu;
constexpr uint32_t ALL_EXTENDED_OPTIONS[4] = {ALL_OPTIONS, ALL_OPTIONS, ALL_OPTIONS, ALL_OPTIONS};

// Icon flag letters: the template's marker dropped, the database's own kept.
constexpr char ICON_TEMPLATE_FLAG = 'G';
constexpr char ICON_KEPT_FLAG = 'e';

// Role slots of an access control list, and the bytes of a role name.
constexpr uint16_t ACL_ROLE_SLOTS = 80;
constexpr uint16_t ACL_ROLE_NAME_BYTES = 256;

// Reports a failing step; true when it worked.
bool Succeeded(KRVSTATUS status) {
  if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
  return status == NOERROR;
}

KRVSTATUS ReadIconFlags(DBHANDLE database, CINAPNoteHandle* icon, CKRVString* flags) {
  if (KRVSTATUS status = NoteOpenById(database, NOTEID_ICON, 0, &icon->handle)) return status;
  icon->owns = true;
  ReadTextItem(icon->handle, FIELD_FLAGS, *flags);
  return NOERROR;
}

// The database's icon flags become the template's without its first "G", keeping the
// database's own "e".
KRVSTATUS CopyIconFlags(DBHANDLE from, DBHANDLE to) {
  CINAPNoteHandle templateIcon, icon;
  CKRVString templateFlags, flags;
  if (KRVSTATUS status = ReadIconFlags(from, &templateIcon, &templateFlags)) return status;
  if (KRVSTATUS status = ReadIconFlags(to, &icon, &flags)) return status;
  std::string copied = templateFlags.GetText();
  const size_t marker = copied.find(ICON_TEMPLATE_FLAG);
  if (marker != std::string::npos) copied.erase(marker, 1);
  if (std::strchr(flags, ICON_KEPT_FLAG) && copied.find(ICON_KEPT_FLAG) == std::string::npos)
    copied += ICON_KEPT_FLAG;
  if (KRVSTATUS status = WriteTextItem(icon.handle, FIELD_FLAGS, CKRVString(copied.c_str()))) return status;
  return NoteSave(icon.handle, 0);
}

void CopyOptionBits(DBHANDLE from, DBHANDLE to, const HolbExtendedOptionCalls& extended) {
  uint32_t options = 0;
  if (Succeeded(DbOptionsGet(from, &options))) Succeeded(DbOptionsSet(to, options, ALL_OPTIONS));
  if (!extended.get || !extended.set) {
    ReportStatus(HUI_LEVEL_ERROR, STATUS_ITEM_NOT_FOUND);
  } else {
    uint32_t extendedOptions[4] = {};
    if (extended.get(from, extendedOptions) == NOERROR)
      Succeeded(extended.set(to, extendedOptions, ALL_EXTENDED_OPTIONS));
  }
  Succeeded(CopyIconFlags(from, to));
}

// The database's 80 roles become the template's, the rest of its list kept.
void CopyRoles(DBHANDLE from, DBHANDLE to) {
  CINAPMemoryHandle templateAcl, acl;
  if (!Succeeded(AclRead(from, &templateAcl.handle))) return;
  templateAcl.owns = true;
  if (!Succeeded(AclRead(to, &acl.handle))) return;
  acl.owns = true;
  KRVSTATUS status = NOERROR;
  for (uint16_t slot = 0; slot < ACL_ROLE_SLOTS; ++slot) status = AclRoleNameSet(acl.handle, slot, "");
  if (!Succeeded(status)) return;
  for (uint16_t slot = 0; slot < ACL_ROLE_SLOTS; ++slot) {
    char name[ACL_ROLE_NAME_BYTES] = {};
    status = AclRoleNameGet(templateAcl.handle, slot, name, sizeof name);
    if (status == NOERROR) status = AclRoleNameSet(acl.handle, slot, name);
    if (status != STATUS_NO_SUCH_ROLE) Succeeded(status);
  }
  if (status == NOERROR || status == STATUS_NO_SUCH_ROLE) Succeeded(AclStore(to, acl.handle, 0));
}

// The template's replication settings under the database's own replica id.
void CopyReplication(DBHANDLE from, DBHANDLE to) {
  DBREPLICAINFO templateInfo{}, info{};
  if (!Succeeded(DbReplicationInfoGet(from, &templateInfo)) || !Succeeded(DbReplicationInfoGet(to, &info))) return;
  templateInfo.ID = info.ID;
  Succeeded(DbReplicationInfoSet(to, &templateInfo));
}

}  // namespace

HolbExtendedOptionCalls HolbExtendedOptionCalls::Lookup() {
  HolbExtendedOptionCalls calls;
  calls.get = reinterpret_cast<decltype(calls.get)>(LookupRivovEntryPoint(GET_OPTIONS_EXT));
  calls.set = reinterpret_cast<decltype(calls.set)>(LookupRivovEntryPoint(SET_OPTIONS_EXT));
  return calls;
}

void CopyDatabaseSettings(DBHANDLE from, DBHANDLE to, const HolbSyncSettings& settings,
                          const HolbExtendedOptionCalls& extended) {
  if (settings.databaseOptions) CopyOptionBits(from, to, extended);
  if (settings.acl)
    Succeeded(AclCopy(from, to));
  else if (settings.rolesOnly)
    CopyRoles(from, to);
  if (settings.replicationSettings) CopyReplication(from, to);
}
