#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CaptureFixture.h"
#include "capture/LcdButton.h"

namespace plumeta {

// A loaded capture window on a pad with a 320 x 240 LCD, the LCD buttons and
// the sign line switched on (the window's loading made its four LCD buttons).
// The recording pad measures a text as 8 pixels a character and the font's height.
class LcdFixture : public CaptureFixture {
 protected:
  void SetUp() override {
    globals.g_HasLcd = true;
    globals.g_LcdXSize = 320;
    globals.g_LcdYSize = 240;
    globals.g_LcdButtonsEnabled = true;
    globals.g_LcdSigLine = true;
    LoadWindow();
  }

  // Sets the LCD size, lays the buttons and the signing area out for it and
  // forgets what that recorded.
  void InitButtons(std::int32_t width = 320, std::int32_t height = 240) {
    globals.g_LcdXSize = width;
    globals.g_LcdYSize = height;
    window->InitLcdBtnDims();
    Forget();
  }

  // Forgets the pad calls, boxes, log lines and events recorded so far.
  void Forget() {
    pad->ClearCalls();
    if (Form()) Form()->ClearRecords();
    fake.boxes.boxes.clear();
    events->events.clear();
    log_mark = LogLines().size();
  }

  // The texts of the boxes shown so far (UTF-8).
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : fake.boxes.boxes) out.push_back(ToUtf8(b.text));
    return out;
  }

  // The plain boxes' texts and the warning boxes' texts, apart.
  std::vector<std::string> PlainBoxes() const { return BoxesOf(fakes::RecordingMessageBoxes::Box::kPlain); }
  std::vector<std::string> WarningBoxes() const {
    return BoxesOf(fakes::RecordingMessageBoxes::Box::kWarning);
  }

  // The annotation lines in use (UTF-8).
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (std::int16_t i = 0; i < window->m_LineCount; ++i) {
      out.push_back(ToUtf8(window->m_AnnotationLines[static_cast<std::size_t>(i)]));
    }
    return out;
  }

  // The pad calls recorded so far that begin with one of the prefixes.
  std::vector<std::string> CallsOf(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const auto& c : pad->Calls()) {
      for (const auto& prefix : prefixes) {
        if (c.compare(0, prefix.size(), prefix) == 0) {
          out.push_back(c);
          break;
        }
      }
    }
    return out;
  }

  // How many entries of g_LcdButtons hold a button.
  int ButtonsInTable() const {
    int n = 0;
    for (const auto& entry : globals.g_LcdButtons) n += entry ? 1 : 0;
    return n;
  }

 private:
  std::vector<std::string> BoxesOf(fakes::RecordingMessageBoxes::Box::Kind kind) const {
    std::vector<std::string> out;
    for (const auto& b : fake.boxes.boxes) {
      if (b.kind == kind) out.push_back(ToUtf8(b.text));
    }
    return out;
  }
};

using Strings = std::vector<std::string>;

}  // namespace plumeta
