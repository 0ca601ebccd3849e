#pragma once

#include <memory>

#include "adapters/posix/DriveMappedFileSystem.h"
#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/LinuxIniFile.h"
#include "adapters/posix/MachineRoot.h"
#include "adapters/posix/PosixProcesses.h"
#include "adapters/posix/PosixSession.h"
#include "adapters/posix/RegFileRegistry.h"
#include "adapters/qt/SessionMessageBoxes.h"
#include "adapters/posix/SteadyClock.h"

namespace plumeta::adapters {

// The Linux adapters of one program, wired to one machine root: the registry
// files, the drive folders and the message box log all live below it, and the
// code page and message boxes follow the environment.
struct LinuxServices {
  // `app_title` is the title of plain boxes and questions.
  explicit LinuxServices(const String& app_title, MachineRoot machine_root = MachineRoot::FromEnvironment())
      : root(std::move(machine_root)),
        codepage(IconvCodePage::FromEnvironment()),
        files(root),
        registry(root.RegistryFolder(), *codepage),
        ini(files, *codepage),
        processes(files),
        boxes(MakeSessionMessageBoxes(root, app_title)) {}

  MachineRoot root;
  std::unique_ptr<IconvCodePage> codepage;
  DriveMappedFileSystem files;
  RegFileRegistry registry;
  LinuxIniFile ini;
  SteadyClock clock;
  PosixSession session;
  PosixProcesses processes;
  std::unique_ptr<MessageBoxes> boxes;
};

}  // namespace plumeta::adapters
