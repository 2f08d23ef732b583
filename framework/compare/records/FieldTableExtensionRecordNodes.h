// Field, table and layout extension records: the second field extension, cell
// backgrounds, borders, the pre-table record, table labels and row heights, and box,
// position and layer records.
// Each class is made by the record factory with its key text; the classes declared without
// lines still show the undescribed record's dump.
#pragma once
#include <cstdint>
#include <vector>

#include "compare/records/CDRecordNodeData.h"
#include "compare/records/RecordFieldLines.h"
#include "compare/records/RecordNodeClass.h"

// The second field extension: how a field shows numbers, currencies, dates and times. Its
// display routines also serve the view column formats, which derive from it; each prints
// its label as a line of its own and the text of its value one level deeper.
class CDIFFCDExt2FieldNodeData : public CDIFFCDRecordNodeData {
 public:
  using CDIFFCDRecordNodeData::CDIFFCDRecordNodeData;
  ~CDIFFCDExt2FieldNodeData() override;
  void GetPropertyLines(std::vector<const char*>& lines) override;

  // Whose preferences apply, and the currency's kind and placement.
  void AddNumericPreferences(uint8_t value);
  void AddCurrencyPreferences(uint8_t value);
  void AddDateTimePreferences(uint8_t value);
  void AddCurrencyType(uint8_t value);
  void AddCurrencyFlags(uint8_t value);
  // The parts of a date and a time and their forms.
  void AddDateTimeFlags(uint32_t value);
  void AddDayOfWeekFormat(uint8_t value);
  void AddYearFormat(uint8_t value);
  void AddMonthFormat(uint8_t value);
  void AddDayFormat(uint8_t value);
  void AddShowDate(uint8_t value);
  void AddDateSpecial(uint8_t value);
  void AddShowTime(uint8_t value);
  void AddTimeZone(uint8_t value);
};
// A 12-byte length value (flags, an unaligned double, units, a reserved byte) under its label.
void AddPropertyLengthValue(CDIFFNodeData& node, KRVSTATUS label, const uint8_t value[12]);

// Tables, cells and borders, each printing its record's fields.
DIFF_RECORD_LINES_CLASS(CDIFFCDCellBackgroundDataNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDBackgroundPropertiesData, CDIFFCDCellBackgroundDataNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDBorderInfoNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_NODE_CLASS(CDIFFCDBorderInfoHSNodeData, CDIFFCDBorderInfoNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPreTableBeginNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTableLabelNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTableRowHeightNodeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDTableDataExtData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDDataFlagsData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDBoxSizeData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDPositioningData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDLayerData, CDIFFCDRecordNodeData)
DIFF_RECORD_LINES_CLASS(CDIFFCDActionBarExtNodeData, CDIFFCDRecordNodeData)
