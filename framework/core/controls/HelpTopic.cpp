// The help page address is a product message with the help version and the topic.
#include "core/controls/HelpTopic.h"

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "shellapi.h"

void OpenHelpTopic(const CKRVString& topic) {
  CKRVString address;
  FormatMessageString(MSG_HELP_TOPIC_ADDRESS, &address, HELP_VERSION, topic.GetText());
  const std::u16string wide = ToWideString(address);
  ShellExecuteW(nullptr, u"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
