// Hotspot, button, link and embedded-object records: hotspot begin and end in their four
// generations, buttons and section bars, links, and DDE and OLE objects.
// Each class is made by the record factory with its key text; until it describes its
// record it shows the undescribed record's dump.
#pragma once
#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordNodeClass.h"

// A hotspot begin: it has children (its script modules) when its flags say it holds
// RivovScript.
class CDIFFCDHotspotBeginNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDHotspotBeginNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDHotspotBeginNodeData() override;
  bool HasChildren() const override { return m_hasChildren; }
};
DIFF_RECORD_NODE_CLASS(CDIFFCDV4HotspotBeginNodeData, CDIFFCDHotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV5HotspotBeginNodeData, CDIFFCDHotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV6HotspotBeginContData, CDIFFCDHotspotBeginNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDHotspotEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV4HotspotEndNodeData, CDIFFCDHotspotEndNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDV5HotspotEndNodeData, CDIFFCDHotspotEndNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLink2NodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDLinkExport2NodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDDDEBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDDDEEndNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDOLEBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDOLEEndNodeData, CDIFFCDRecordNodeData)
// A button: keyed by its caption in single quotes when it has one.
class CDIFFCDButtonNodeData : public CDIFFCDRecordNodeData {
 public:
  explicit CDIFFCDButtonNodeData(const CDRecordNodeSource& source);
  ~CDIFFCDButtonNodeData() override;
};
DIFF_RECORD_NODE_CLASS(CDIFFCDBarNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDDocAutoLaunchNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDOLEObjInfoNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDStorageLinkNodeData, CDIFFCDRecordNodeData)
