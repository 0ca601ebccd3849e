/*
 * Bundles one instance of each fake platform service and builds a Platform that refers to them, so
 * a test can seed or inspect any service directly.
 */
#pragma once

#include "fakes/FakeFileSystem.h"
#include "fakes/FakeFormToolkit.h"
#include "fakes/FakeIniFile.h"
#include "fakes/FakeRegistry.h"
#include "fakes/FakeServices.h"
#include "platform/Platform.h"

namespace plumeta::fakes {

// Every platform service as a fake, bundled; `platform` refers to them.
struct FakePlatform {
  FakeRegistry registry;
  FakeIniFile ini;
  FakeFileSystem files;
  FakeCodePage codepage;
  ManualClock clock;
  FakeSession session;
  RecordingMessageBoxes boxes;
  FakeProcesses processes;
  FakeObjectFactory objects;
  FakePictureLoader pictures;
  FakeFormToolkit forms;
  // This is declared last because members are built in declaration order, so every fake it refers
  // to already exists when it is constructed.
  Platform platform{registry, ini, files, codepage, clock, session, boxes, processes, objects, pictures, forms};
};

}  // namespace plumeta::fakes
