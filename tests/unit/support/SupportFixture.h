#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "fakes/FakePlatform.h"
#include "support/GlobalVars.h"
#include "support/Log.h"

namespace plumeta {

// Globals on fake services, with a log that writes to C:\Logs\test.log.
class SupportFixture : public ::testing::Test {
 protected:
  SupportFixture() {
    fake.files.AddFolder(u"C:\\Logs");
    globals.g_Log = std::make_shared<Log>(globals);
    globals.g_Log->Init(u"C:\\Logs\\test.log");
    globals.g_Log->SetEnabled(true);
  }
  // The log file's lines (without CR LF).
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = fake.files.Text(u"C:\\Logs\\test.log");
    std::size_t start = 0;
    while (start < text.size()) {
      const auto end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return lines;
  }

  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"PlumetaZEVDevice2018_2"};
};

}  // namespace plumeta
