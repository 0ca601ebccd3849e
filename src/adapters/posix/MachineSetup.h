#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/posix/MachineRoot.h"
#include "platform/Registry.h"

namespace plumeta::adapters {

// What a machine root needs before a server runs in it.
struct MachineSetupPlan {
  // The pad control's INI file to install as C:\WINDOWS\Scrivex.ini.
  std::string_view pad_ini;
  // The installed port finder, linked as C:\WINDOWS\Scrivex\Zolnar.exe.
  std::filesystem::path zolnar;
};

// What SetUpMachineRoot did: each thing it made (a host path), and each it
// could not make with the reason.
struct MachineSetupReport {
  std::vector<std::filesystem::path> created;
  std::vector<std::string> problems;
};

// Prepares a machine root without touching what is there: the empty hives
// (registry/HKLM.reg and HKCU.reg, as the registry writes them), the pad
// control's INI file, a link to the port finder (named through the drive
// mapping, so existing folders of any case are used), and the log and image
// folders of the default settings (C:\Tavex\Temp). Each file appears whole or
// not at all; nothing that exists is replaced, so running it twice changes
// nothing.
MachineSetupReport SetUpMachineRoot(const MachineRoot& root, const MachineSetupPlan& plan);

// A setting and the text it gets where it has no value yet.
struct SettingDefault {
  std::string_view name;
  std::string_view text;
};

// The settings with which a person signs on the virtual pad: touch buttons
// and the sign line on the pad's LCD, and the capture window shown.
inline constexpr SettingDefault kSigningSettings[] = {
    {"LCDButtons", "1"}, {"LCDSigLine", "1"}, {"HideCapWin", "0"}};

// What WriteMissingSettings did: each value it wrote ("<key>\<name>=<text>"),
// and each it could not write with the reason.
struct SettingsReport {
  std::vector<std::string> written;
  std::vector<std::string> problems;
};

// Gives each setting, as text, to each key below HKEY_LOCAL_MACHINE (made
// when missing) that has no value of that name yet; a value that is there,
// whatever its type or text, stays as it is. Key paths and names are the
// registry's ANSI bytes.
SettingsReport WriteMissingSettings(Registry& registry, const std::vector<std::string>& keys,
                                    const std::vector<SettingDefault>& settings);

}  // namespace plumeta::adapters
