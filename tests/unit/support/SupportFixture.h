#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "fakes/FakePlatform.h"
#include "helpers/LogLines.h"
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
    return testing_support::SplitLogLines(fake.files.Text(u"C:\\Logs\\test.log"));
  }

  fakes::FakePlatform fake;
  GlobalVars globals{fake.platform, u"PlumetaZEVDevice2018_2"};
};

}  // namespace plumeta
