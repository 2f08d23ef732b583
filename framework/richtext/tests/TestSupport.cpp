// Test environment: the framework's English messages for every test, and the log capture.
#include "TestSupport.h"

#include "core/messages/FrameworkMessages.h"

namespace {

std::vector<LogCapture::Line> g_lines;

HUIVALUE CaptureLog(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  // The text is copied into the line, so it need not outlive the callback.
  if (kind == HUI_LOG) g_lines.push_back({a, reinterpret_cast<const char*>(b)});
  return 0;
}

class EnglishMessages : public ::testing::Environment {
 public:
  void SetUp() override { SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH); }
};

// Registered during static initialization, before the tests run; the test framework takes
// ownership of the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new EnglishMessages);

}  // namespace

LogCapture::LogCapture() {
  // Lines live in one shared list, so each capture starts by emptying it.
  g_lines.clear();
  InstallHostUICallback(CaptureLog);
}

LogCapture::~LogCapture() { ClearHostUICallback(); }

const std::vector<LogCapture::Line>& LogCapture::Lines() const { return g_lines; }
