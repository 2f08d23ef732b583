// The version dialog: which labels it takes, the next numbers each release type proposes
// and the ones it refuses, the database classes each platform release offers, and the
// choices it hands back to make-version.
#include <string>
#include <vector>

#include "afxdriver.h"
#include "DialogTestSupport.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NOLVANVersionDialog.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "OperationsFixture.h"
#include "rivov/db.h"

namespace {

// Positions in the release type list. The first three also serve as the increment position handed
// back: choosing MINOR gives incrementPosition 1, while NO_CHANGE gives VERSION_NO_POSITION.
enum : int { MAJOR = 0, MINOR = 1, POINT = 2, NO_CHANGE = 3 };

class VersionDialogTest : public OperationsFixture {
 protected:
  void SetUp() override {
    OperationsFixture::SetUp();
    m_config.versions.current = {1, 4, 7};
    m_config.versions.currentText = CKRVString("V7");
    m_config.databaseText = CKRVString("Orders");
    m_options = VersionOptionsFromWord(0, CKRVString("V8"));
  }
  void TearDown() override {
    // Asked before the base fixture is torn down; the text is empty only when the driver has no
    // problem to report.
    EXPECT_EQ(m_driver.Finish(), "");
    OperationsFixture::TearDown();
  }
  // Runs the dialog on the platform release `major` with the script.
  INT_PTR Run(const CScriptedDriver::DialogScript& script, uint16_t major = 6) {
    // Each run gets a new dialog but the same m_options, so what one accepted run writes there is
    // what the next run in the same test starts from.
    CNOLVANVersionDialog dialog(m_config, m_options);
    dialog.m_platformMajor = major;
    // Has to come before DoModal, which returns only once the script has closed the dialog.
    m_driver.ExpectDialog(IDD_NOLVA_VERSION, script);
    return dialog.DoModal();
  }
  static std::vector<std::u16string> Next(const CDialogHandle& d) {
    return {d.Text(IDC_NOLVA_VERSION_NEXT_1), d.Text(IDC_NOLVA_VERSION_NEXT_2), d.Text(IDC_NOLVA_VERSION_NEXT_3)};
  }
  // `numbers` must hold three strings, major first; the indexing does not check.
  static void TypeNext(CDialogHandle& d, const std::vector<std::u16string>& numbers) {
    d.Type(IDC_NOLVA_VERSION_NEXT_1, numbers[0]);
    d.Type(IDC_NOLVA_VERSION_NEXT_2, numbers[1]);
    d.Type(IDC_NOLVA_VERSION_NEXT_3, numbers[2]);
  }

  CNOLVAConfigInfo m_config;
  NolvaVersionOptions m_options;
  CScriptedDriver m_driver;
};

TEST_F(VersionDialogTest, LabelsOfLettersDigitsAndUnderscoresOnly) {
  const struct {
    std::u16string label;
    bool accepted;
  } cases[] = {{u"Release_2b", true}, {u"Release 2", false}, {u"R-2", false}, {u"", false}};
  for (const auto& c : cases) {
    // Starts the count afresh for each label, so that exactly one question can be expected for
    // each refused one.
    m_questions.clear();
    const INT_PTR result = Run([&](CDialogHandle& d) {
      d.Type(IDC_NOLVA_VERSION_LABEL, c.label);
      d.Click(IDOK);
      // A refused label leaves the dialog open, so the script has to cancel it; after an accepted
      // label OK has already closed it.
      if (!c.accepted) d.Click(IDCANCEL);
    });
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << std::string(c.label.begin(), c.label.end());
    EXPECT_EQ(Asked(MSG_NOLVA_LABEL_CHARACTERS), c.accepted ? 0 : 1);
  }
  // Only the first label was accepted. The three cancelled runs after it typed other labels, and
  // none of them may reach m_options.
  EXPECT_STREQ(m_options.label.GetText(), "Release_2b");
}

TEST_F(VersionDialogTest, ReleaseTypesProposeTheNextNumbersAndRefuseOnesNotAboveTheCurrent) {
  EXPECT_EQ(Run([&](CDialogHandle& d) {
              // Minor and point are padded to two digits here, so {1, 4, 7} reads 1.04.07; the
              // fields for the next numbers are not padded.
              EXPECT_EQ(d.Text(IDC_NOLVA_VERSION_CURRENT), u"V7 1.04.07");
              EXPECT_EQ(d.Text(IDC_NOLVA_VERSION_TITLE), u"Orders");
              EXPECT_EQ(d.Text(IDC_NOLVA_VERSION_LABEL), u"V8");
              EXPECT_EQ(d.Selection(IDC_NOLVA_VERSION_RELEASE_TYPE), NO_CHANGE);
              EXPECT_EQ(d.ItemText(IDC_NOLVA_VERSION_RELEASE_TYPE, NO_CHANGE), u"**No Change**");
              // Each proposal starts from the current 1.4.7, not from the one before it: POINT
              // chosen after MINOR gives 1.4.8, not 1.5.1. Raising a number sets those after it to
              // 0.
              const struct {
                int type;
                std::vector<std::u16string> proposed;
              } proposals[] = {{MINOR, {u"1", u"5", u"0"}}, {POINT, {u"1", u"4", u"8"}}, {MAJOR, {u"2", u"0", u"0"}}};
              for (const auto& p : proposals) {
                d.Select(IDC_NOLVA_VERSION_RELEASE_TYPE, p.type);
                EXPECT_EQ(Next(d), p.proposed) << p.type;
              }
              EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-version.png")));
              // MAJOR is still selected from the loop above. The numbers are compared from the
              // left, so a high later number does not make up for a low earlier one: 0.9.9 fails
              // on its major number and 1.3.9 on its minor. 1.4.7 equals the current version and
              // fails because the point number must then be higher.
              const struct {
                std::vector<std::u16string> typed;
                KRVSTATUS refusal;
              } refusals[] = {
                  {{u"0", u"9", u"9"}, MSG_NOLVA_NEXT_MAJOR_LOWER},
                  {{u"1", u"3", u"9"}, MSG_NOLVA_NEXT_MINOR_LOWER},
                  {{u"1", u"4", u"7"}, MSG_NOLVA_NEXT_POINT_NOT_HIGHER},
              };
              for (const auto& r : refusals) {
                TypeNext(d, r.typed);
                d.Click(IDOK);
                // No clearing is needed between the cases, as each has its own message. The dialog
                // stays open after each refusal, which lets the script type again.
                EXPECT_EQ(Asked(r.refusal), 1) << r.refusal;
              }
              // Without a release type the numbers need not exceed the current ones: 0.0.3 is
              // accepted below although 1.4.7 is current. The 16-bit range still holds, so 70000
              // is refused.
              d.Select(IDC_NOLVA_VERSION_RELEASE_TYPE, NO_CHANGE);
              TypeNext(d, {u"0", u"70000", u"3"});  // more than 16 bits hold
              m_driver.ExpectBox(IDOK, u"between 0 and 65535");
              d.Click(IDOK);
              TypeNext(d, {u"0", u"0", u"3"});
              d.Click(IDOK);
            }),
            IDOK);
  EXPECT_EQ(m_options.numbers, (NolvaVersionNumbers{0, 0, 3}));
  EXPECT_EQ(m_options.incrementPosition, VERSION_NO_POSITION);
}

TEST_F(VersionDialogTest, ForcedClassesByPlatformRelease) {
  // Release 4 shows neither class button, yet the R4 one is still the one checked and forcing
  // gives the V4 class. Release 5 shows R4 alone; release 6 shows both and prefers R5.
  const struct {
    uint16_t major;
    bool r4Shown, r5Shown;
    int r4Checked, r5Checked;
    uint16_t dbClass;
  } cases[] = {
      {4, false, false, BST_CHECKED, BST_UNCHECKED, DBCLASS_V4NOTEFILE},
      {5, true, false, BST_CHECKED, BST_UNCHECKED, DBCLASS_V4NOTEFILE},
      {6, true, true, BST_UNCHECKED, BST_CHECKED, DBCLASS_V5NOTEFILE},
  };
  for (const auto& c : cases) {
    // The case before left its forced class in m_options; each case has to begin with the unforced
    // one.
    m_options.dbClass = DBCLASS_NOTEFILE;
    EXPECT_EQ(Run(
                  [&](CDialogHandle& d) {
                    EXPECT_EQ(d.IsVisible(IDC_NOLVA_VERSION_R4), c.r4Shown) << c.major;
                    EXPECT_EQ(d.IsVisible(IDC_NOLVA_VERSION_R5), c.r5Shown) << c.major;
                    EXPECT_FALSE(d.IsEnabled(IDC_NOLVA_VERSION_R4));
                    d.Check(IDC_NOLVA_VERSION_FORCE, BST_CHECKED);
                    EXPECT_TRUE(d.IsEnabled(IDC_NOLVA_VERSION_R4));
                    EXPECT_EQ(d.CheckState(IDC_NOLVA_VERSION_R4), c.r4Checked) << c.major;
                    EXPECT_EQ(d.CheckState(IDC_NOLVA_VERSION_R5), c.r5Checked) << c.major;
                    d.Click(IDOK);
                  },
                  c.major),
              IDOK);
    EXPECT_EQ(m_options.dbClass, c.dbClass) << c.major;
  }
}

TEST_F(VersionDialogTest, MakeVersionTakesTheChoicesAndTheirOptionWord) {
  Form("Order");
  NolvaVersionOptions handedBack;
  // The engine passes its own options to the callback, so they are copied out once the real dialog
  // has closed. The copy is made on cancelling too, so the second make-version overwrites
  // handedBack, after the checks on it.
  Engine().SetVersionDialog([&](DBHANDLE db, const CNOLVAConfigInfo& config, NolvaVersionOptions& options) {
    const KRVSTATUS status = RunVersionDialog(db, config, options);
    handedBack = options;
    return status;
  });
  m_driver.ExpectDialog(IDD_NOLVA_VERSION, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_NOLVA_VERSION_LABEL), u"V1");
    EXPECT_EQ(d.CheckState(IDC_NOLVA_VERSION_ZIP), BST_CHECKED);
    d.Select(IDC_NOLVA_VERSION_RELEASE_TYPE, MINOR);
    d.Check(IDC_NOLVA_VERSION_ZIP, BST_UNCHECKED);
    d.Check(IDC_NOLVA_VERSION_COPY_ACL, BST_CHECKED);
    d.Check(IDC_NOLVA_VERSION_NTF, BST_CHECKED);
    d.Click(IDOK);
  });
  // The label and the zip bit given here are what the script finds already filled in. The rest of
  // the test needs this version made, hence ASSERT.
  ASSERT_EQ(Engine().MakeVersion(m_orders, CKRVString("V1"), CKRVString("release"), VERSION_ZIP | VERSION_KEEP_NUMBERS,
                                 VERSION_UI_DIALOG),
            0u);
  EXPECT_EQ(handedBack.numbers, (NolvaVersionNumbers{1, 0, 0}));  // kept: bit 0x02
  EXPECT_EQ(handedBack.incrementPosition, MINOR);
  EXPECT_TRUE(handedBack.asTemplate);
  // Unchecking zip removed its bit, copying the ACL added one, and MINOR became
  // VERSION_INCREMENT_2. VERSION_KEEP_NUMBERS came in with the call and survives the dialog,
  // though the script never touches it.
  EXPECT_EQ(handedBack.optionWord, uint32_t{VERSION_KEEP_NUMBERS | VERSION_COPY_ACL | VERSION_INCREMENT_2});
  EXPECT_EQ(LogEntries(NOLVA_LOG_LABEL).size(), 1u);

  // The second dialog shows as current what the first run made, so the label and numbers were kept
  // between the calls.
  m_driver.ExpectDialog(IDD_NOLVA_VERSION, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_NOLVA_VERSION_CURRENT), u"V1 1.00.00");
    d.Click(IDCANCEL);
  });
  // Cancelling the dialog must come back as the status of make-version itself.
  EXPECT_EQ(Engine().MakeVersion(m_orders, CKRVString("V2"), CKRVString("again"), 0, VERSION_UI_DIALOG),
            STATUS_OPERATION_CANCELLED);
}

}  // namespace
