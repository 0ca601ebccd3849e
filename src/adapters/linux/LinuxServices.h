#pragma once

#include <memory>

#include "adapters/linux/DriveMappedFileSystem.h"
#include "adapters/linux/IconvCodePage.h"
#include "adapters/linux/LinuxIniFile.h"
#include "adapters/linux/MachineRoot.h"
#include "adapters/linux/PosixProcesses.h"
#include "adapters/linux/PosixSession.h"
#include "adapters/linux/RegFileRegistry.h"
#include "adapters/linux/SessionMessageBoxes.h"
#include "adapters/linux/SteadyClock.h"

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
