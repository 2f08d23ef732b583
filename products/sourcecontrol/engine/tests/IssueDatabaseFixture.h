// An issue database added to a configuration fixture: documents of the form "Issue" with a
// number and a description item, a view "Open Issues" showing both, and the issue settings
// naming it.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design/templates/TemplateDesign.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "NolvaConfigFixture.h"

template <class Base>
class WithIssueDatabase : public Base {
 protected:
  static constexpr char ISSUE_VIEW[] = "Open Issues";

  void SetUp() override {
    Base::SetUp();
    m_issues = rivov::testkit::CreateDatabase("issues.nsf", "Issues");
    const TemplateView view{ISSUE_VIEW, "SELECT Form = \"Issue\"", {{"Number", "#"}, {"Summary", "Summary"}}};
    ASSERT_EQ(AddTemplateView(m_issues, view), 0u);
  }
  void TearDown() override {
    if (m_issues) DbClose(m_issues);
    Base::TearDown();
  }

  // An issue document with these items after its form.
  NOTEID Issue(const FixtureItems& items) {
    FixtureItems all{{"Form", std::string("Issue")}};
    all.insert(all.end(), items.begin(), items.end());
    return Base::AddDocument(m_issues, all);
  }
  NOTEID Issue(const std::string& number, const std::string& summary) {
    return Issue({{"Number", number}, {"Summary", summary}});
  }

  // Settings reading the issues by the view (or, with byView false, by `formula`).
  std::shared_ptr<CNOLVAConfigInfo> Settings(bool byView, const std::string& formula = "Form = \"Issue\"") const {
    auto settings = std::make_shared<CNOLVAConfigInfo>();
    settings->issueDatabasePath = CKRVString("issues.nsf");
    settings->issueView = CKRVString(ISSUE_VIEW);
    settings->selectMethod = byView;
    settings->issueFormula = CKRVString(formula.c_str());
    settings->issueNumberItem = CKRVString("Number");
    settings->issueDescriptionItem = CKRVString("Summary");
    return settings;
  }

  // "number|description@noteId" of each issue.
  static std::vector<std::string> Shown(const std::vector<NolvaIssue>& issues) {
    std::vector<std::string> shown;
    for (const NolvaIssue& issue : issues)
      shown.push_back(std::string(issue.number) + "|" + issue.description.GetText() + "@" +
                      std::to_string(issue.noteId));
    return shown;
  }

  DBHANDLE m_issues = NULLHANDLE;
};

using IssueDatabaseFixture = WithIssueDatabase<NolvaConfigFixture>;
