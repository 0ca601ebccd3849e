#pragma once

#include <memory>
#include <sstream>

#include "adapters/linux/DriveMappedFileSystem.h"
#include "adapters/linux/pad/LinuxObjectFactory.h"
#include "adapters/linux/pad/ScrivexControl.h"
#include "automation/Dispatch.h"
#include "capture/SignCaptureForm.h"
#include "device/PlumetaZEVDevice.h"
#include "fakes/FakeFormToolkit.h"
#include "fakes/FakeIniFile.h"
#include "fakes/FakeRegistry.h"
#include "fakes/FakeServices.h"
#include "support/GlobalVars.h"
#include "support/Log.h"
#include "unit/adapters_linux/TempRoot.h"

namespace plumeta::testing_support {

// A device object as Initialize leaves it, on our Linux pad control: the window
// (a fake form) hosts the control bound to the virtual pad, the render instance
// and every export instance are window-less controls of the Linux factory, and
// files live below a temporary machine root. The other services are fakes; the
// log is C:\Logs\device.log.
struct LinuxDeviceRig {
  static pad::LinuxObjectFactory::Options FactoryOptions(std::ostream& notes) {
    pad::LinuxObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes;
    return o;
  }

  LinuxDeviceRig() {
    files.CreateFolder(u"C:\\Logs");
    files.CreateFolder(u"C:\\Tavex");
    files.CreateFolder(u"C:\\Tavex\\Temp");
    device = std::make_shared<PlumetaZEVDevice>(globals);
    globals.g_Log = std::make_shared<Log>(globals);
    globals.g_Log->Init(u"C:\\Logs\\device.log");
    globals.g_Log->SetEnabled(true);
    globals.g_UserName = u"jdoe";
    globals.g_ImagePath = u"C:\\Tavex\\Temp\\";
    globals.g_Zoom = true;
    globals.g_Border = 10;
    window = std::make_shared<SignCaptureForm>(globals);
    window->SetEvents(device);
    window->Load();
    device->m_SignCaptureForm = window;
    device->m_ImageCtrl = objects.CreateObject(kPadProgIdRender);
    CallByName(device->m_ImageCtrl, u"InitScrivex");
    PutByName(device->m_ImageCtrl, u"JustifyMode", std::int16_t{5});
    PutByName(device->m_ImageCtrl, u"ImageFileFormat", std::int16_t{0});
    pad = std::dynamic_pointer_cast<pad::ScrivexControl>(window->Scrivex1());
  }

  TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  fakes::FakeRegistry registry;
  fakes::FakeIniFile ini;
  fakes::FakeCodePage codepage;
  fakes::ManualClock clock;
  fakes::FakeSession session;
  fakes::RecordingMessageBoxes boxes;
  fakes::FakeProcesses processes;
  fakes::FakePictureLoader pictures;
  fakes::FakeFormToolkit forms;
  std::ostringstream notes;
  pad::LinuxObjectFactory objects{ini, files, clock, FactoryOptions(notes)};
  Platform platform{registry, ini,       files,   codepage, clock, session,
                    boxes,    processes, objects, pictures, forms};
  GlobalVars globals{platform, editions::k2018_2};
  std::shared_ptr<PlumetaZEVDevice> device;
  std::shared_ptr<SignCaptureForm> window;
  // The window's pad control.
  std::shared_ptr<pad::ScrivexControl> pad;
};

}  // namespace plumeta::testing_support
