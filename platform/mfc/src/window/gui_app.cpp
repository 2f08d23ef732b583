// The Qt application the windows live in (made on first need), the GUI-thread test and
// the text conversions between UTF-16 records and Qt strings.
#include <QApplication>
#include <QThread>

#include "gdisurface.h"
#include "window_record.h"

// One application per process, shared with the drawing layer (which draws off screen
// when there is no display).
void EnsureGuiApplication() {
  GdiEnsureApplication();
  LinkPlatformLayers();
}

bool IsGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

bool IsOffscreen() {
  return QGuiApplication::platformName() == QLatin1String("offscreen") ||
         QGuiApplication::platformName() == QLatin1String("minimal");
}

QString ToQt(const std::u16string& text) { return QString::fromUtf16(text.data(), (qsizetype)text.size()); }

std::u16string FromQt(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), (size_t)text.size());
}

QString MnemonicToQt(const std::u16string& text, bool keepMnemonic) {
  if (keepMnemonic) return ToQt(text);
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&';
      ++i;
      if (i < text.size() && text[i] != u'&') out += text[i];
      continue;
    }
    out += text[i];
  }
  return ToQt(out);
}

int CopyText(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int n = std::min<int>(size - 1, (int)text.size());
  std::copy_n(text.data(), n, buffer);
  buffer[n] = 0;
  return n;
}
