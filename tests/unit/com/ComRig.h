#pragma once

// What the COM tests share: running a program under a time limit, reading a
// registry tree of the classes, waiting for a server process to end, and the
// apartment and host kit that every test of the program runs with.

#include <objbase.h>
#include <windows.h>

#include <map>
#include <string>

#include "support/Edition.h"

namespace plumeta::testing_support {

// Returns the path of a file in the folder of the running test program.
std::wstring BesideThisProgram(const std::wstring& name);

// Runs a command line and returns its exit code; -1 when it did not start or
// did not end within `timeout_ms` (it is then killed).
int RunProgram(const std::wstring& command_line, DWORD timeout_ms = 60000);

// Starts a program and returns its process handle (null when it did not start).
HANDLE StartProgram(const std::wstring& command_line);

// Every value under a key of the machine's classes (HKLM\Software\Classes),
// its subkeys included, as "<subkey path>|<value name>" -> "<type>:<data>";
// each key also as "<subkey path>|" -> "key". Empty when there is no such key.
std::map<std::wstring, std::wstring> ClassesTree(const std::wstring& key);

// Returns whether the machine's classes have that key.
bool ClassesKeyExists(const std::wstring& key);

// Waits until no process runs the program of that file name; returns
// whether none runs at the end.
bool WaitUntilNoProcess(const std::wstring& file_name, DWORD timeout_ms);

// The number of processes running the program of that file name.
int ProcessCount(const std::wstring& file_name);

// The wide form of an edition's text.
std::wstring Wide(StringView text);

// "<deliverable>.exe" beside the test program.
std::wstring ServerProgram(const Edition& e);

// The host kit's type library file of an edition (copied beside the tests).
std::wstring HostKitFile(const Edition& e);

// The test program's apartment (single-threaded) and the host kit's four
// libraries registered, as a host's installer leaves them.
class ComEnvironment {
 public:
  static void SetUp();
  static void TearDown();
};

}  // namespace plumeta::testing_support
