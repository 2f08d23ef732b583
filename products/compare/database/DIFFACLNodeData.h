// The node data of a database's access-control list: the list, read once per expansion,
// with one child per entry (sorted) and one per named role (in slot order); entries compare
// their level, roles and flags, roles their slot number.
#pragma once
#include <cstdint>

#include "compare/nodes/DIFFNodeData.h"
#include "core/handles/INAPHandle.h"
#include "rivov/acl.h"

// The texts of the access levels 0 to 6, and the text of any other level ("Unknown (%hu)").
extern const NodeEnumEntry ACCESS_LEVEL_TEXTS[];
constexpr KRVSTATUS MSG_ACCESS_LEVEL_UNKNOWN = 68017;

class CDIFFACLNodeData : public CDIFFNodeData {
 public:
  // The database is the parent's.
  CDIFFACLNodeData(CDIFFNodeData* parent, const CKRVString& key);
  ~CDIFFACLNodeData() override { ReleaseNote(); }

  int32_t GetKind() const override { return NODE_KIND_ACL; }
  bool HasChildren() const override { return true; }
  void GetTypePath(CKRVString& path) const override { path.SetCString("ACL"); }
  // Reads the list again; a failure stands as an error child.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  // Frees the list read.
  void ReleaseNote() override;

 private:
  CINAPMemoryHandle m_acl;
};

// One entry; it reads role names from its parent's list, so it lives no longer than it.
class CDIFFACLEntryNodeData : public CDIFFNodeData {
 public:
  CDIFFACLEntryNodeData(CDIFFNodeData* parent, DHANDLE acl, const char* name, uint16_t level,
                        const ACL_PRIVILEGES& roles, uint16_t flags);

  int32_t GetKind() const override { return NODE_KIND_ACL_ENTRY; }
  bool HasChildren() const override { return false; }
  void GetTypePath(CKRVString& path) const override { path.SetCString("ACL/Entry"); }
  void GetCaption(CKRVString& caption) const override;
  // Same when the level, all role bits and the flags are equal; the name only pairs.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;

  uint16_t m_level;
  ACL_PRIVILEGES m_roles;
  uint16_t m_flags;

 private:
  DHANDLE m_acl;  // the parent's
};

class CDIFFACLRoleNodeData : public CDIFFNodeData {
 public:
  CDIFFACLRoleNodeData(CDIFFNodeData* parent, const char* name, uint16_t slot);

  int32_t GetKind() const override { return NODE_KIND_ACL_ROLE; }
  bool HasChildren() const override { return false; }
  void GetTypePath(CKRVString& path) const override { path.SetCString("ACL/Role"); }
  void GetCaption(CKRVString& caption) const override;
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;

  uint16_t m_slot;
};
