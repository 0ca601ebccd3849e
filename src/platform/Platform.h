#pragma once

#include "platform/AnsiCodePage.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/ObjectFactory.h"
#include "platform/Picture.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Session.h"

namespace plumeta {

class FormToolkit;

// The platform services the core is handed. The caller owns them and keeps
// them alive for as long as the core runs.
struct Platform {
  Registry& registry;
  IniFile& ini;
  FileSystem& files;
  AnsiCodePage& codepage;
  Clock& clock;
  Session& session;
  MessageBoxes& boxes;
  Processes& processes;
  ObjectFactory& objects;
  PictureLoader& pictures;
  // The capture window's forms (capture/FormToolkit.h): the program's own
  // model of each window, drawn on the platform's form surfaces.
  FormToolkit& forms;
};

}  // namespace plumeta
