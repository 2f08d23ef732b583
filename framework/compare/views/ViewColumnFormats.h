// The printers of a view column's extension records (extended date, number and name
// formatting and the last display settings). Each reads its record and the texts after it as
// the view format's part walk measured them; the field extension's routines print the shared
// settings.
#pragma once
#include <cstdint>
#include <vector>

#include "compare/records/FieldTableExtensionRecordNodes.h"
#include "design/itemvalues/ViewFormatPartWalk.h"
#include "richtext/buffer/RecordReader.h"

class CDIFFViewColumnFormatData : public CDIFFCDExt2FieldNodeData {
 public:
  // `part` of the view format `value`, as the walk handed it out.
  CDIFFViewColumnFormatData(const uint8_t* value, const ViewFormatPart& part);
  ~CDIFFViewColumnFormatData() override;
  // Prints into the own list and hands the lines out.
  void GetPropertyLines(std::vector<const char*>& lines) override;
  // Prints into the own list only.
  void Print();

 protected:
  virtual void AddRecordLines() = 0;
  uint8_t Byte(uint16_t offset) const { return m_record[offset]; }
  uint16_t Word(uint16_t offset) const { return ReadLittleWord(m_record + offset); }
  uint32_t Dword(uint16_t offset) const { return ReadLittleDword(m_record + offset); }
  // The part's text `piece`, when it is not empty.
  void AddText(KRVSTATUS label, uint32_t piece);

  const uint8_t* m_value;
  const uint8_t* m_record;
  ViewFormatPart m_part;
};

#define DIFF_VIEW_COLUMN_FORMAT_CLASS(name)                                                           \
  class name : public CDIFFViewColumnFormatData {                                                     \
   public:                                                                                            \
    using CDIFFViewColumnFormatData::CDIFFViewColumnFormatData;                                      \
    ~name() override;                                                                                 \
                                                                                                      \
   protected:                                                                                         \
    void AddRecordLines() override;                                                                   \
  };
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt3Data)
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt4Data)
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt5Data)
DIFF_VIEW_COLUMN_FORMAT_CLASS(CDIFFViewColumnFmt6Data)
#undef DIFF_VIEW_COLUMN_FORMAT_CLASS
