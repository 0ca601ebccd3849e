#pragma once

#include <memory>

#include "adapters/win32/Win32Clock.h"
#include "adapters/win32/Win32CodePage.h"
#include "adapters/win32/Win32FileSystem.h"
#include "adapters/win32/Win32IniFile.h"
#include "adapters/win32/Win32MessageBoxes.h"
#include "adapters/win32/Win32Processes.h"
#include "adapters/win32/Win32Registry.h"
#include "adapters/win32/Win32Session.h"

namespace plumeta::adapters {

// The Windows adapters of one program.
struct Win32Services {
  // `app_title` is the title of plain boxes and questions.
  explicit Win32Services(const String& app_title) : boxes(MakeWin32MessageBoxes(app_title)) {}

  Win32CodePage codepage;
  Win32FileSystem files;
  Win32Registry registry;
  Win32IniFile ini;
  Win32Clock clock;
  Win32Session session;
  Win32Processes processes;
  std::unique_ptr<MessageBoxes> boxes;
};

}  // namespace plumeta::adapters
