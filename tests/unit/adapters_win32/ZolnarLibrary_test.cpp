// Zolnar.exe finds the D2XX library it loads: ours beside it, another that
// %PLUMETA_D2XX_LIBRARY% names, and none with a clear message.
#include <gtest/gtest.h>

#include <filesystem>

#include "Win32TestSupport.h"
#include "unit/portfinder/ProgramRun.h"

namespace plumeta {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempFolder;

TEST(ZolnarLibrary, ANamedLibraryIsLoadedInsteadOfOurs) {
  TempFolder temp;
  const std::string table = temp.Write("devices.txt", "device vid=0403 pid=6001 port=200\n");
  testing_support::ScopedEnv devices(L"D2XX_DEVICE_TABLE", std::filesystem::path(table).wstring().c_str());
  // Ours, beside the program.
  ProgramResult ours = RunProgram("Zolnar.exe", "Zolnar", {"-s"}, "PLUMETA_D2XX_LIBRARY", std::nullopt, temp);
  EXPECT_EQ(ours.err, "");
  EXPECT_EQ(ours.exitStatus, 200);
  // A copy of it under another name and path.
  const auto copy = temp.Path() / "maker.dll";
  std::filesystem::copy_file(testing_support::BesideThisProgram(L"d2xx.dll"), copy);
  ProgramResult named =
      RunProgram("Zolnar.exe", "Zolnar", {"-s"}, "PLUMETA_D2XX_LIBRARY", copy.string(), temp);
  EXPECT_EQ(named.err, "");
  EXPECT_EQ(named.exitStatus, 200);
}

TEST(ZolnarLibrary, WithoutALibraryEveryCallFailsWithStatusFour) {
  TempFolder temp;
  ProgramResult r = RunProgram("Zolnar.exe", "Zolnar", {}, "PLUMETA_D2XX_LIBRARY", "missing.dll", temp);
  EXPECT_EQ(r.err, "Zolnar: the D2XX library missing.dll cannot be loaded (error 126)\n");
  EXPECT_EQ(r.out, "FTDI Library V\nNo matching ports of 0 total FTDI ports\nExit(-4)\n");
  EXPECT_EQ(r.exitStatus, -4);
  // A DLL of that name in the current folder is not taken either.
  std::filesystem::copy_file(testing_support::BesideThisProgram(L"d2xx.dll"), temp.Path() / "missing.dll");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  ProgramResult planted =
      RunProgram("Zolnar.exe", "Zolnar", {"-s"}, "PLUMETA_D2XX_LIBRARY", "missing.dll", temp);
  std::filesystem::current_path(previous);
  EXPECT_EQ(planted.exitStatus, -4);
}

}  // namespace
}  // namespace plumeta
