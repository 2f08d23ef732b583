// CDIFFReportDocument: one document of a report database, the part of a report writer that
// creates a document, names it and makes it a response to another. Used alone it writes
// the category heading documents of a report.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Items and values of report documents; the report template's forms and views read them.
constexpr char REPORT_ITEM_ELEMENT_TYPE[] = "frptElementType";
constexpr char REPORT_ITEM_FORM[] = "Form";
constexpr char REPORT_ITEM_DESCRIPTION[] = "frptDescription";
constexpr char REPORT_ITEM_BODY[] = "frptReport";
constexpr char REPORT_ITEM_LINKS[] = "frptLinks";
constexpr char REPORT_ITEM_OPTIONS[] = "frptOptions";
constexpr char REPORT_ITEM_CREATED[] = "frptCreated";
constexpr char REPORT_ITEM_FONTS[] = "$Fonts";
constexpr char REPORT_ITEM_LAST_MODIFIED_LEFT[] = "frptLastMod_L";
constexpr char REPORT_ITEM_LAST_MODIFIED_RIGHT[] = "frptLastMod_R";
constexpr char REPORT_ITEM_DIFFERENCE_TYPE[] = "frptDiffType";
constexpr char REPORT_ITEM_UNID_LEFT[] = "frptDiffUNIDLeft";
constexpr char REPORT_ITEM_UNID_RIGHT[] = "frptDiffUNIDRight";
constexpr char REPORT_ITEM_PARENT[] = "$REF";
constexpr char REPORT_TYPE_CATEGORY[] = "Category";
constexpr char REPORT_TYPE_REPORT[] = "Report";
constexpr char REPORT_FORM_CATEGORY[] = "Varix Category Heading";
constexpr char REPORT_FORM_REPORT[] = "Varix Report";
// A category without a difference type.
constexpr int32_t REPORT_NO_DIFFERENCE_TYPE = -1;

// The text up to (not including) the first `separator`; the whole text without one.
CKRVString TextBefore(const CKRVString& text, char separator);
// Makes the note a response to the document `parent`: its only "$REF"; the append's status.
KRVSTATUS SetParentReference(NOTEHANDLE note, const UNID& parent);

class CDIFFReportDocument {
 public:
  explicit CDIFFReportDocument(DBHANDLE database) : m_database(database) {}

  // A new document in the database with its type "Category", its description (the text up
  // to its first line feed), the difference type unless REPORT_NO_DIFFERENCE_TYPE, and the
  // category form. A document that cannot be created is reported; its status comes back
  // with bit 0x8000 set and nothing else changes.
  KRVSTATUS CreateCategoryDocument(const CKRVString& text, int32_t differenceType);
  // Makes the current document a response to the document `parent` (its only "$REF").
  void LinkToParent(const UNID& parent);
  // Saves and closes the current document.
  void SaveAndClose();

  bool m_documentOpen = false;
  DBHANDLE m_database;                 // not owned
  NOTEHANDLE m_note = NULLHANDLE;
  UNID m_documentId{};                 // the universal id responses point at
};
