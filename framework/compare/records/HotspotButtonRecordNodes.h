// Hotspot, button, link and embedded-object records: hotspot begin and end in their four
// generations, buttons and section bars, links, and DDE and OLE objects.
// Each class is made by the record factory with its key text and prints its record's
// fields through the record reader; a hotspot that runs RivovScript has its modules as
// children.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// A hotspot begin: it has children (its script modules) when its flags say it holds
// RivovScript.
class CDIFFCDHotspotBeginNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDHotspotBeginNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDHotspotBeginNodeData() override;
  bool HasChildren() const override { return m_hasChildren; }
  // The modules of the script in the hotspot's data, the data cut at the record's end.
  void BuildChildren(NodeDataList& children, int32_t mode) override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDV4HotspotBeginNodeData, CDIFFCDHotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV5HotspotBeginNodeData, CDIFFCDHotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV6HotspotBeginContData, CDIFFCDHotspotBeginNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDHotspotEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV4HotspotEndNodeData, CDIFFCDHotspotEndNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV5HotspotEndNodeData, CDIFFCDHotspotEndNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLink2NodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLinkExport2NodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDDDEBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDDDEEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDOLEBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDOLEEndNodeData, CDIFFCDRecordNodeData)
// A button: keyed by its caption in single quotes when it has one; its type path names the
// kind alone, so that buttons of different captions share it.
class CDIFFCDButtonNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDButtonNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDButtonNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;
  void GetTypePath(CKRVString& path) const override;
};
DIFF_RECORD_LINES_CLASS(CDIFFCDBarNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDDocAutoLaunchNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDOLEObjInfoNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDStorageLinkNodeData, CDIFFCDRecordNodeData)
