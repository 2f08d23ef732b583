// The node data of a database's properties: its information fields, creation class, ids,
// replication settings, modification times, options and access settings, printed as
// property lines and compared in a fixed order of tests.
#pragma once
#include "compare/nodes/DIFFNodeData.h"

struct DatabaseProperties;

class CDIFFDbInfoNodeData : public CDIFFNodeData {
 public:
  // The database is the parent's.
  CDIFFDbInfoNodeData(CDIFFNodeData* parent, const CKRVString& key);

  int32_t GetKind() const override { return NODE_KIND_DATABASE_INFO; }
  bool HasChildren() const override { return false; }
  void GetTypePath(CKRVString& path) const override { path.SetCString("Database/Info"); }
  // States start at 0 and each test marks them 4; the groups of tests up to the access
  // settings stop at a marked second state. Different database ids mark only the first
  // state (the second becomes 3 when still 0). States still 0 mean nothing differed.
  void CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;

 private:
  void AddInformationLines(const DatabaseProperties& properties);
  void AddReplicationLines(const DatabaseProperties& properties);
  void AddOptionLines(const DatabaseProperties& properties);
};
