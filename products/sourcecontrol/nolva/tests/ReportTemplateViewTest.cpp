// The source-control reports written into a database made from the report template: its
// view shows every report's documents, the check-out report's as a tree.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/platformcalls/DatabaseCreation.h"
#include "design/walks/ViewWalk.h"
#include "nolva/reports/ChangeReport.h"
#include "nolva/reports/CheckoutReport.h"
#include "ReportFixture.h"

namespace {

constexpr char REPORT_VIEW[] = "NOLVAReports";

class ReportTemplateViewTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    DbClose(m_report);
    m_report = NULLHANDLE;
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
    ASSERT_EQ(CreateDatabaseFromTemplate("reports.nsf", "Reports", "vezezed.izi", &m_report), 0u);
  }
  // Each entry of the view as its document's form and description (a change document's
  // change type), indented two blanks per level.
  std::vector<std::string> Outline() {
    std::map<NOTEID, std::string> shown;
    ForEachReportDocument([&](NOTEID id, NOTEHANDLE note) {
      const std::string form = Read(note, "Form");
      shown[id] = form + ":" + Read(note, form == NOLVA_REPORT_DIFF_FORM ? NOLVA_DIFF_CHANGE_TYPE : NOLVA_RPT_DESCRIPTION);
    });
    NOTEID view = 0;
    EXPECT_EQ(DesignNoteFind(m_report, REPORT_VIEW, NOTE_CLASS_VIEW, &view), NOERROR);
    std::vector<std::pair<NOTEID, uint16_t>> entries;
    auto collect = [](DBHANDLE, uint32_t, const void* entry, void* context) -> KRVSTATUS {
      std::pair<NOTEID, uint16_t> read;
      std::memcpy(&read.first, entry, sizeof read.first);
      std::memcpy(&read.second, static_cast<const uint8_t*>(entry) + sizeof read.first, sizeof read.second);
      static_cast<std::vector<std::pair<NOTEID, uint16_t>>*>(context)->push_back(read);
      return 0;
    };
    EXPECT_EQ(WalkViewEntries(m_report, view, nullptr, NAVIGATE_NEXT, ENTRY_NOTEID | ENTRY_INDENT, WALK_ALL_ENTRIES,
                              collect, &entries),
              0u);
    std::vector<std::string> outline;
    for (const auto& [id, indent] : entries) outline.push_back(std::string(indent * 2u, ' ') + shown[id]);
    return outline;
  }
};

TEST_F(ReportTemplateViewTest, TheViewShowsBothReportsDocuments) {
  UpdateDocument(m_config, m_configId, {{NOLVA_ITEM_DATABASE, std::string("Orders DB")}});
  ReportLabel first{CKRVString("V1"), {}};
  TimeNow(&first.time);
  first.time = SecondsEarlier(first.time, 120);  // the range: the last two minutes
  CheckedOut(Form("Order"), "working");
  Form("Free");

  CheckoutReport checkout(Engine().Cache(), m_report, CKRVString("Who has what"));
  EXPECT_EQ(checkout.Run(m_orders), 0u);
  ReportLabel second{CKRVString("Label_Current"), {}};
  TimeNow(&second.time);
  ChangeReport change(Engine().Cache(), m_report);
  EXPECT_EQ(change.Run(first, second, 0, m_orders), 0u);

  // The check-out report's tree, then the change document (nothing checked in).
  EXPECT_EQ(Outline(), std::vector<std::string>({"NOLVACategory:Who has what", "  NOLVAConfig:Orders DB",
                                                 "    NOLVAItemReport:Order", "NOLVADIFF:NOCHANGE"}));
}

}  // namespace
