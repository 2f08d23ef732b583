// CGdiplusSession: GDI+ started for the length of an entry's run (the interactive frame and
// the scripted exports that draw pictures) and shut down when the run ends.
#pragma once
#include "gdiplus.h"

// Version 1, its own background thread and codecs; a failed start leaves nothing to shut down.
class CGdiplusSession {
 public:
  CGdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok) m_token = 0;
  }
  ~CGdiplusSession() {
    if (m_token) Gdiplus::GdiplusShutdown(m_token);
  }
  CGdiplusSession(const CGdiplusSession&) = delete;
  CGdiplusSession& operator=(const CGdiplusSession&) = delete;

 private:
  ULONG_PTR m_token = 0;
};
