// Access-control lists, their entries and their roles.
#include "database/DIFFACLNodeData.h"

#include <cstdio>
#include <cstring>

#include "compare/nodes/DIFFSideNodeData.h"
#include "core/messages/MessageText.h"
#include "rivov/memory.h"

namespace {

constexpr NodeFlagEntry kEntryFlags[] = {
    {0, 0x0001, 68021}, {1, 0x0002, 68022}, {0, 0x0004, 68023}, {1, 0x0008, 68024}, {1, 0x0010, 68025},
    {1, 0x0020, 68026}, {1, 0x0040, 68027}, {1, 0x0080, 68028}, {1, 0x0100, 68029}, {1, 0x0200, 68030},
    {1, 0x0400, 68031}, {1, 0x0800, 70466}, {0, 0x1000, 68366}, {1, 0x8000, 68033}, {1, 0x4000, 68032},
    {0, 0, 0}};

// Eight slots to a byte, lowest bit first: slot 11 is bit 3 (mask 0x08) of byte 1. The slot must
// be below ACL_PRIVCOUNT, as both callers' loops ensure, or the read leaves the mask.
bool HasRole(const ACL_PRIVILEGES& roles, uint16_t slot) { return roles.BitMask[slot / 8] & (1u << (slot % 8)); }

// The role's name, or false when the slot has none.
bool RoleName(DHANDLE acl, uint16_t slot, char (&name)[ACL_ROLE_NAME_SIZE]) {
  // An empty name counts as no role too, so an unused slot gives neither a child nor a property
  // line.
  return AclRoleNameGet(acl, slot, name, sizeof name) == NOERROR && name[0];
}

// Loading the label sets the caption and the key is appended after it, so a label "Role" and a key
// "Editors" give "Role: Editors".
void CaptionOf(KRVSTATUS label, const CKRVString& key, CKRVString& caption) {
  LoadMessageString(label, &caption);
  caption.Append(CKRVString(": "));
  caption.Append(key);
}

// What the enumeration callback needs, passed through its untyped context pointer. It lives on the
// stack of BuildChildren and is valid only while that enumeration runs.
struct EntryCollector {
  CDIFFNodeData* parent;
  DHANDLE acl;
  NodeDataList* children;
};

// Called once per entry. The name and the role bits are copied into the new node, so nothing of
// the callback's arguments is kept; the roles pointer is dereferenced and must not be null.
void CollectEntry(void* context, const char* name, uint16_t level, const ACL_PRIVILEGES* roles, uint16_t flags) {
  auto* collector = static_cast<EntryCollector*>(context);
  collector->children->push_back(
      std::make_unique<CDIFFACLEntryNodeData>(collector->parent, collector->acl, name, level, *roles, flags));
}

// Entries and roles know no insignificant difference: the exact and the significant state get the
// same value.
void SetBoth(int32_t* exact, int32_t* significant, bool same) {
  *exact = *significant = same ? COMPARE_STATE_SAME : COMPARE_STATE_DIFFERENT;
}

}  // namespace

// The closing row has the same value as level 0, so only its text id of 0 tells the two apart. New
// levels must go before it.
const NodeEnumEntry ACCESS_LEVEL_TEXTS[] = {{0, 68010}, {1, 68011}, {2, 68012}, {3, 68013}, {4, 68014},
                                            {5, 68015}, {6, 68016}, {0, 0}};

CDIFFACLNodeData::CDIFFACLNodeData(CDIFFNodeData* parent, const CKRVString& key) : CDIFFNodeData(parent) {
  m_key = key;
}

// Frees the list only when it is owned and then clears both fields, so a second call, such as the
// destructor's after an earlier release, does nothing. Entry nodes keep a plain copy of the handle
// and must not be asked for property lines after this.
void CDIFFACLNodeData::ReleaseNote() {
  if (m_acl.owns) MemFree(m_acl.handle);
  m_acl.owns = false;
  m_acl.handle = NULLHANDLE;
}

void CDIFFACLNodeData::BuildChildren(NodeDataList& children, int32_t) {
  ReleaseNote();
  DHANDLE acl = NULLHANDLE;
  if (STATUS status = AclRead(m_db, &acl)) {
    children.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
    return;
  }
  // Ownership is taken before the entries are enumerated, so the list is freed later even when the
  // enumeration fails, and the handle given to the entries stays valid after this method returns.
  m_acl.handle = acl;
  m_acl.owns = true;
  // Entries are gathered in a list of their own so that sorting does not touch the roles, which
  // follow in slot order. If the enumeration breaks off, the entries already gathered stay and the
  // error node joins them.
  NodeDataList entries;
  EntryCollector collector{this, acl, &entries};
  if (STATUS status = AclEntryEnum(acl, CollectEntry, &collector))
    entries.push_back(std::make_unique<CDIFFErrorNodeData>(status, this));
  SortNodeDataList(entries);
  for (auto& entry : entries) children.push_back(std::move(entry));
  for (uint16_t slot = 0; slot < ACL_PRIVCOUNT; ++slot) {
    char name[ACL_ROLE_NAME_SIZE];
    if (RoleName(acl, slot, name)) children.push_back(std::make_unique<CDIFFACLRoleNodeData>(this, name, slot));
  }
}

CDIFFACLEntryNodeData::CDIFFACLEntryNodeData(CDIFFNodeData* parent, DHANDLE acl, const char* name, uint16_t level,
                                             const ACL_PRIVILEGES& roles, uint16_t flags)
    : CDIFFNodeData(parent), m_level(level), m_roles(roles), m_flags(flags), m_acl(acl) {
  m_key.SetCString(name);
}

void CDIFFACLEntryNodeData::GetCaption(CKRVString& caption) const { CaptionOf(MSG_ACL_ENTRY, m_key, caption); }

// The other node must be an entry too, since the cast is unchecked. Role bits are compared by
// slot, not by role name: bits of unnamed slots count although the property lines omit them, and a
// slot that carries different names in the two databases still compares as the same.
void CDIFFACLEntryNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  const auto* entry = static_cast<const CDIFFACLEntryNodeData*>(other);
  SetBoth(exact, significant,
          m_level == entry->m_level && std::memcmp(&m_roles, &entry->m_roles, sizeof m_roles) == 0 &&
              m_flags == entry->m_flags);
}

void CDIFFACLEntryNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  AddPropertyEnum(MSG_ACCESS_LEVEL, m_level, ACCESS_LEVEL_TEXTS, MSG_ACCESS_LEVEL_UNKNOWN);
  // The roles label is written at the first role that is both held and named, so an entry without
  // one gets no empty heading. The same flag decides whether the depth has to be lowered again.
  bool labelled = false;
  for (uint16_t slot = 0; slot < ACL_PRIVCOUNT; ++slot) {
    char name[ACL_ROLE_NAME_SIZE];
    if (!HasRole(m_roles, slot) || !RoleName(m_acl, slot, name)) continue;
    if (!labelled) {
      m_lines.AddProperty(MSG_ROLES, "");
      m_lines.RaiseDepth();
      labelled = true;
    }
    m_lines.AddLine(name);
  }
  if (labelled) m_lines.LowerDepth();
  AddPropertyFlags(MSG_FLAGS, m_flags, kEntryFlags);
  lines = m_lines.HandOut();
}

CDIFFACLRoleNodeData::CDIFFACLRoleNodeData(CDIFFNodeData* parent, const char* name, uint16_t slot)
    : CDIFFNodeData(parent), m_slot(slot) {
  m_key.SetCString(name);
}

void CDIFFACLRoleNodeData::GetCaption(CKRVString& caption) const { CaptionOf(MSG_ROLE, m_key, caption); }

// Equal names are not enough: a role in slot 3 on one side and in slot 5 on the other is
// different, because entries refer to roles by slot.
void CDIFFACLRoleNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  SetBoth(exact, significant, m_slot == static_cast<const CDIFFACLRoleNodeData*>(other)->m_slot);
}

void CDIFFACLRoleNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  // Room enough for the longest 16-bit number, "65535", and its terminator.
  char number[8];
  std::snprintf(number, sizeof number, "%hu", m_slot);
  m_lines.AddProperty(MSG_PROPERTY_NUMBER, number);
  lines = m_lines.HandOut();
}
