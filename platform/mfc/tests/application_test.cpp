// Application services of the layer: activation, fonts, owner colours, settings through
// the profile file, and boxes asked for from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include <QImage>
#include <unistd.h>

#include "afxdriver.h"
#include "afxwin.h"
#include "sample_dialog.h"

namespace {

// A path in the temporary folder that parallel runs of the tests do not share.
std::filesystem::path UniqueTempPath(const std::string& name, const std::string& extension = "") {
  // The process id sets runs apart, so process 812 turns "mfc_label" and ".png" into
  // mfc_label_812.png. Two calls with the same arguments in one process give the same path.
  return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + extension);
}

// Points at a vector local to the running test, so the test must set it back to null before that
// vector goes out of scope. While it is null, ActivationProc records nothing.
std::vector<std::pair<HWND, WPARAM>>* g_activations = nullptr;
// The procedure MakeFrame replaced. One variable can serve both frames because MakeFrame creates
// them from the same window class.
WNDPROC g_default = nullptr;

LRESULT ActivationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The whole wParam is kept. WM_ACTIVATE carries the state in the low word and a minimised flag
  // in the high word, so a later match with WA_ACTIVE also demands a high word of zero.
  if (message == WM_ACTIVATE && g_activations) g_activations->push_back({hwnd, wParam});
  return CallWindowProc(g_default, hwnd, message, wParam, lParam);
}

HWND MakeFrame(LPCWSTR title) {
  HWND frame = CreateWindowW(u"KorvaneTestFrame", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  // The procedure is exchanged after creation, so messages sent during CreateWindowW are not seen
  // by ActivationProc. The frame is created without WS_VISIBLE, which leaves the first activation
  // to ShowWindow.
  g_default = reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ActivationProc)));
  return frame;
}

TEST(ApplicationTest, ShowingAWindowActivatesItAndDeactivatesTheOther) {
  std::vector<std::pair<HWND, WPARAM>> seen;
  g_activations = &seen;
  HWND first = MakeFrame(u"First");
  HWND second = MakeFrame(u"Second");
  ShowWindow(first, SW_SHOW);
  ShowWindow(second, SW_SHOW);
  // Recording ends before the windows are destroyed, because DestroyWindow moves the activation
  // again and would add entries the expected list does not have.
  g_activations = nullptr;
  // The first window is shown alone and gets one message. Showing the second must tell the first
  // that it lost the activation before the second hears that it gained it; the vector comparison
  // checks that order too.
  std::vector<std::pair<HWND, WPARAM>> expected{{first, WA_ACTIVE}, {first, WA_INACTIVE}, {second, WA_ACTIVE}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(FindWindowW(u"KORVANETESTFRAME", u"First"), first);  // class names ignore case
  EXPECT_EQ(FindWindowW(nullptr, u"Nobody"), nullptr);
  DestroyWindow(second);
  // Destroying the active window hands the activation to the frame that is left.
  EXPECT_EQ(GetActiveWindow(), first);
  DestroyWindow(first);
}

TEST(ApplicationTest, ControlsTakeTheDialogFontAndFontsSetLater) {
  CScriptedDriver driver;
  // The script is queued here and runs inside DoModal below, when the dialog and its controls
  // exist.
  driver.ExpectDialog(IDD_SAMPLE, [](CDialogHandle& d) {
    CWnd* name = CWnd::FromHandle(d.Item(IDC_NAME));
    CFont* font = name->GetFont();
    ASSERT_NE(font, nullptr);
    LOGFONTW logFont{};
    // GetObject returns the number of bytes it filled in, so the full size shows that the whole
    // record was written.
    ASSERT_EQ(font->GetObject(sizeof logFont, &logFont), (int)sizeof logFont);
    EXPECT_EQ(std::u16string(logFont.lfFaceName), u"MS Shell Dlg");
    // 8 * 96 / 72 is 10.67, rounded to 11. The minus sign marks a character height rather than a
    // cell height.
    EXPECT_EQ(logFont.lfHeight, -11);  // 8 points at 96 dpi
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // A stock font belongs to the system, so nobody has to delete it after the control stops using
    // it. The TRUE asks for a redraw.
    SendMessage(d.Item(IDC_NAME), WM_SETFONT, reinterpret_cast<WPARAM>(gui), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(d.Item(IDC_NAME), WM_GETFONT, 0, 0)), gui);
    d.Click(IDCANCEL);
  });
  CSampleDialog dialog;
  dialog.DoModal();
  // Finish returns a report of what went against the script, so an empty string means that the
  // dialog opened as expected and was closed by its script.
  EXPECT_EQ(driver.Finish(), "");
}

// A dialog's units come from the font its text is measured and drawn with in a DC, for
// the faces templates name and faces this machine lacks.
TEST(ApplicationTest, DialogUnitsMeasureTheFontDCsDrawWith) {
  for (const char16_t* face : {u"MS Shell Dlg", u"Courier New", u"Lucida Console", u"Verdana"}) {
    // Narrows the name one character at a time, which loses nothing because the four faces are
    // plain ASCII.
    SCOPED_TRACE(std::string(face, face + std::u16string(face).size()));
    const DLGTEMPLATEDEF dialogTemplate{0, WS_POPUP | DS_SETFONT, 0, 0, 0, 100, 50, u"Units", 9, face, 0, nullptr, 0};
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&dialogTemplate));
    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height, so mapping 4 by 8 units yields the two base units themselves.
    RECT units{0, 0, 4, 8};
    dialog.MapDialogRect(&units);
    dialog.DestroyWindow();

    LOGFONTW description{};
    description.lfHeight = -12;  // 9 points at 96 dpi
    description.lfWeight = FW_NORMAL;
    // Copying at most LF_FACESIZE - 1 characters leaves the last one zero from the initialisation,
    // so the name stays terminated.
    std::u16string(face).copy(description.lfFaceName, LF_FACESIZE - 1);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&description));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* previous = dc.SelectObject(&font);
    const std::u16string alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.GetSafeHdc(), alphabet.c_str(), (int)alphabet.size(), &extent));
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc.GetSafeHdc(), &metrics));
    // The DC gets its earlier font back once the measuring is done, so that the font is no longer
    // selected when it is deleted.
    dc.SelectObject(previous);
    // The extent covers 52 letters. Dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it: 338 pixels give 13, then 14 / 2 = 7, where the plain average is
    // 6.5.
    EXPECT_EQ(units.right, (extent.cx / 26 + 1) / 2);
    EXPECT_EQ(units.bottom, metrics.tmHeight);
  }
}

// A label that colours itself, as a link label does.
class CBlueLabel : public CStatic {
 public:
  // Counts the calls of CtlColor. The test asks only for more than zero, since the number of
  // paints is not fixed.
  int asked = 0;

 protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT) {
    ++asked;
    dc->SetTextColor(RGB(0, 0, 255));
    dc->SetBkMode(TRANSPARENT);
    // The hollow stock brush is a real handle that paints nothing, so the parent's background
    // stays visible. Returning null from a reflected handler would instead pass the question on to
    // the parent.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBlueLabel, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST(ApplicationTest, LabelsAskTheirOwnerForColoursThroughReflection) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, u"KorvaneTestFrame", u"Colours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CBlueLabel label;
  ASSERT_TRUE(label.Create(u"link", WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 80, 20), &frame));
  std::string path = UniqueTempPath("mfc_label", ".png").string();
  EXPECT_TRUE(AfxSaveWindowImage(frame, path));  // painting asks for the colours
  std::filesystem::remove(path);
  EXPECT_GT(label.asked, 0);
}

// A window that paints itself red and, through the label's own DC, a blue square on the
// label, the way an About box paints its picture control.
class CPainted : public CWnd {
 public:
  CStatic picture;

 protected:
  afx_msg void OnPaint() {
    // CPaintDC begins the paint here and ends it in its destructor, which marks the area as
    // painted. Without it WM_PAINT would keep coming back.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, RGB(255, 0, 0));
    CDC* on = picture.GetDC();
    // The last two numbers before the colour are a width and a height, so the square runs from -5
    // up to 10 and covers the label's pixels 0 to 9 in both directions.
    on->FillSolidRect(-5, -5, 15, 15, RGB(0, 0, 255));  // partly outside the label
    picture.ReleaseDC(on);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPainted, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(ApplicationTest, WindowsPaintThroughTheirOwnAndTheirChildrensDCs) {
  CPainted window;
  ASSERT_TRUE(window.CreateEx(0, u"KorvaneTestPainted", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 80), nullptr, 0));
  // The label's corner at (50, 30) is the offset between the two coordinate systems: the visible
  // part of the square lands on window pixels 50 to 59 across and 30 to 39 down.
  ASSERT_TRUE(window.picture.Create(u"", WS_VISIBLE | SS_LEFT, CRect(50, 30, 90, 50), &window, 2010));
  std::string path = UniqueTempPath("mfc_painted", ".png").string();
  ASSERT_TRUE(AfxSaveWindowImage(window, path));
  QImage shot(QString::fromStdString(path));
  std::filesystem::remove(path);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(55, 35), QColor(0, 0, 255));   // inside the label's square
  EXPECT_EQ(shot.pixelColor(65, 35), QColor(255, 0, 0));   // the label itself is clear
  // This is -3 in the label's coordinates, inside the rectangle OnPaint asked for but outside the
  // label. Blue here would mean that the label's DC does not clip.
  EXPECT_EQ(shot.pixelColor(47, 35), QColor(255, 0, 0));   // clipped to the label
}

TEST(ApplicationTest, SettingsRoundTripThroughTheProfileFile) {
  std::filesystem::path dir = UniqueTempPath("mfc_profile_test");
  std::filesystem::create_directories(dir);
  std::u16string file = CString::FromUtf8((dir / "korvane.ini").string()).str();
  CWinApp app(u"Holbrine");
  // The application is given a pointer to the characters of file, which is declared before app and
  // therefore outlives it.
  app.m_pszProfileName = file.c_str();
  EXPECT_TRUE(app.WriteProfileString(u"HolbrineRecentLibraries", u"file1", u"C:\\data\\lib.ntf"));
  EXPECT_TRUE(app.WriteProfileInt(u"Holbrine", u"DisplayUnits", 2));
  EXPECT_EQ(app.GetProfileString(u"HolbrineRecentLibraries", u"file1"), u"C:\\data\\lib.ntf");
  EXPECT_EQ(app.GetProfileString(u"HolbrineRecentLibraries", u"file2", u"none"), u"none");
  // The default of 0 differs from the stored 2, so a value that was not written or not found would
  // show.
  EXPECT_EQ(app.GetProfileInt(u"Holbrine", u"DisplayUnits", 0), 2u);
  std::filesystem::remove_all(dir);
}

TEST(ApplicationTest, StringsAndBoxesComeFromTheModulesStringTable) {
  CString text;
  EXPECT_TRUE(text.LoadString(57345));
  EXPECT_EQ(text, u"Choose a Rivov database or template file");
  // A missing id does more than return FALSE: it also empties the string, so the text loaded
  // before does not survive.
  EXPECT_FALSE(text.LoadString(4242));
  EXPECT_TRUE(text.IsEmpty());
  CWinApp app(u"Korvane Varix");
  CScriptedDriver driver;
  // The script names just the beginning of the message, so a part of the text is enough to match
  // the box.
  driver.ExpectBox(IDOK, u"Choose a Rivov");
  EXPECT_EQ(AfxMessageBox(57345, MB_OK | MB_ICONEXCLAMATION), IDOK);
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_EQ(driver.Boxes()[0].caption, u"Korvane Varix");  // the application's name
  EXPECT_EQ(driver.Finish(), "");
}

TEST(ApplicationTest, ManagedStateMakesTheModulesResourcesCurrent) {
  AFX_MODULE_STATE* state = AfxGetStaticModuleState();
  ASSERT_NE(state->m_hCurrentResourceHandle, nullptr);  // the module this code is linked into
  {
    // The macro declares a local object that puts the former state back when the scope ends, hence
    // the braces around these checks.
    AFX_MANAGE_STATE(state);
    EXPECT_EQ(AfxGetModuleState(), state);
    EXPECT_EQ(win::res::CurrentResourceModule(), state->m_hCurrentResourceHandle);
  }
  CWinApp app(u"Modules");
  EXPECT_EQ(app.m_hInstance, state->m_hCurrentInstanceHandle);
}

TEST(ApplicationTest, IconsAndCursorsComeFromResourcesOrTheSystem) {
  HINSTANCE module = AfxGetResourceHandle();
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(515));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(516)), nullptr);
  HCURSOR hand = LoadCursorW(module, MAKEINTRESOURCEW(106));
  ASSERT_NE(hand, nullptr);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);  // system cursors are shared
  // A system cursor is shared and not the caller's to destroy, so the call must refuse and leave
  // arrow usable for SetCursor below.
  EXPECT_FALSE(DestroyCursor(arrow));
  // The copy has a handle of its own and can be destroyed while hand stays valid until the end of
  // the test.
  HCURSOR copy = CopyCursor(hand);
  EXPECT_NE(copy, hand);
  SetCursor(arrow);
  // SetCursor returns the cursor it replaces, which is why arrow is set first.
  EXPECT_EQ(SetCursor(copy), arrow);
  EXPECT_EQ(GetCursor(), copy);
  EXPECT_TRUE(DestroyCursor(copy));
  // Destroying the current cursor must leave no current cursor rather than a dead handle.
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_FALSE(DestroyCursor(copy));

  // A static icon control shows the icon it is given.
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, u"KorvaneTestFrame", u"Icons", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 60), nullptr, 0));
  CStatic picture;
  ASSERT_TRUE(picture.Create(u"", WS_VISIBLE | SS_ICON, CRect(4, 4, 24, 24), &frame, 1813));
  // SetIcon returns the icon shown before, and a new control has none.
  EXPECT_EQ(picture.SetIcon(icon), nullptr);
  EXPECT_EQ(picture.GetIcon(), icon);
  frame.SetIcon(icon, TRUE);
  frame.DestroyWindow();
  // The window goes first because it uses the icon. That the icon can still be destroyed here
  // shows that neither the control nor the frame took ownership of it.
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DestroyCursor(hand));
}

// A 40x40 colour surface filled with one colour, for drawing icons into.
class IconCanvas {
 public:
  explicit IconCanvas(COLORREF fill) {
    dc_ = CreateCompatibleDC(nullptr);
    // A new memory DC starts with a monochrome bitmap of one pixel, so a 32-bit bitmap has to be
    // selected before colours can be drawn and read back.
    bitmap_ = CreateBitmap(40, 40, 1, 32, nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, 40, 40};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~IconCanvas() {
    // The bitmap must leave the DC before it is deleted, so the one the DC started with is
    // selected again first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

// Icon 517 of mfc_tests.wrc: 16x16, a transparent one-pixel margin, a one-pixel frame
// and a lighter inside.
constexpr COLORREF kFrame = RGB(0x1F, 0x77, 0xB4);
constexpr COLORREF kInside = RGB(0x5F, 0x77, 0xF4);
// Differs from black, white and both icon colours, so a pixel read back tells whether the paper
// was left alone.
constexpr COLORREF kPaper = RGB(10, 20, 30);

TEST(ApplicationTest, IconsDrawIntoDCsThroughTheirMask) {
  HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(517));
  ASSERT_NE(icon, nullptr);
  {
    // Own size at (4, 4): the margin shows the paper, the frame and inside the icon.
    IconCanvas canvas(kPaper);
    // With zero sizes and no DI_DEFAULTSIZE the icon keeps its 16 pixels and covers 4 to 19. The
    // margin is then at 4 and 19, the frame at 5 and 18, and 20 lies past the icon.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 4, 4, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(4, 4), kPaper);
    EXPECT_EQ(canvas.At(5, 5), kFrame);
    EXPECT_EQ(canvas.At(12, 12), kInside);
    EXPECT_EQ(canvas.At(18, 18), kFrame);
    EXPECT_EQ(canvas.At(19, 19), kPaper);
    EXPECT_EQ(canvas.At(20, 20), kPaper);
  }
  {
    // DrawIcon draws at the system icon size: 16 pixels stretched to 32.
    IconCanvas canvas(kPaper);
    // Each icon pixel becomes two: the frame's pixel 1 lands on 2 and 3, its pixel 14 on 28 and
    // 29, and the margin's pixel 15 on 30 and 31.
    ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon));
    EXPECT_EQ(canvas.At(1, 1), kPaper);
    EXPECT_EQ(canvas.At(2, 2), kFrame);
    EXPECT_EQ(canvas.At(29, 29), kFrame);
    EXPECT_EQ(canvas.At(30, 30), kPaper);
  }
  {
    // The mask alone darkens where the icon shows; the image alone is opaque on black;
    // a brush fills the rectangle first.
    IconCanvas mask(kPaper), image(kPaper), brushed(kPaper);
    ASSERT_TRUE(DrawIconEx(mask.dc(), 4, 4, icon, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(mask.At(4, 4), kPaper);
    EXPECT_EQ(mask.At(12, 12), RGB(0, 0, 0));
    ASSERT_TRUE(DrawIconEx(image.dc(), 4, 4, icon, 0, 0, 0, nullptr, DI_IMAGE));
    EXPECT_EQ(image.At(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(image.At(12, 12), kInside);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The brush covers the 16 by 16 rectangle and the icon is then drawn through its mask, so the
    // margin turns white while pixel 20 keeps the paper.
    ASSERT_TRUE(DrawIconEx(brushed.dc(), 4, 4, icon, 0, 0, 0, white, DI_NORMAL));
    EXPECT_EQ(brushed.At(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(brushed.At(12, 12), kInside);
    EXPECT_EQ(brushed.At(19, 19), RGB(255, 255, 255));
    EXPECT_EQ(brushed.At(20, 20), kPaper);
  }
  EXPECT_FALSE(DrawIcon(nullptr, 0, 0, icon));
  EXPECT_TRUE(DestroyIcon(icon));
  IconCanvas canvas(kPaper);
  EXPECT_FALSE(DrawIcon(canvas.dc(), 0, 0, icon));
}

TEST(ApplicationTest, BoxesFromOtherThreadsAreShownByTheGuiThread) {
  CScriptedDriver driver;
  driver.ExpectBox(IDYES, u"profiling");
  // Written by the worker and read by this thread, hence atomic. Zero serves as "no answer yet",
  // since the button ids start at 1.
  std::atomic<int> answer{0};
  std::thread worker([&] { answer = MessageBoxW(nullptr, u"Stop profiling?", u"Samrel", MB_YESNO | MB_TOPMOST); });
  // The worker stays blocked in MessageBoxW until this thread handles its request, so messages
  // must be pumped here. The loop gives up after 1000 turns of at least 2 ms, about two seconds.
  for (int i = 0; i < 1000 && answer == 0; ++i) {
    PumpWaitingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  worker.join();
  EXPECT_EQ(answer, IDYES);
  EXPECT_EQ(driver.Finish(), "");
}

}  // namespace
