// Shows the sample dialog in a real window and prints what it returned.
#include <cstdio>

#include "sample_dialog.h"

int main() {
  CWinApp app(u"Sample");
  CSampleDialog dialog;
  INT_PTR result = dialog.DoModal();
  std::printf("result %d\nname \"%s\"\ncolour \"%s\"\nloud %d\nsize %d\nfruit \"%s\"\n", (int)result,
              dialog.m_name.ToUtf8().c_str(), dialog.m_colour.ToUtf8().c_str(), dialog.m_loud, dialog.m_size,
              dialog.m_fruit.ToUtf8().c_str());
  return 0;
}
