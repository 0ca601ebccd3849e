#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <sstream>
#include <string>

#include "PadHostedViews.h"
#include "adapters/qt/LinuxServices.h"
#include "adapters/qt/QtPictureLoader.h"
#include "adapters/qt/form/QtFormSurfaces.h"
#include "adapters/qt/pad/LinuxObjectFactory.h"
#include "capture/SignCaptureForm.h"
#include "capture/SurfaceFormToolkit.h"
#include "device/PlumetaZEVDevice.h"
#include "fakes/FakeServices.h"
#include "fakes/RecordingSignatureHost.h"
#include "pad/ScrivexControl.h"
#include "support/GlobalVars.h"
#include "support/RegistryFuncs.h"
#include "unit/adapters_linux/TempRoot.h"

namespace plumeta::testing_support {

// A device object on the real Linux adapters: the .reg registry, the
// drive-mapped folders, INI file and processes below a fresh machine root,
// our pad control (window-less instances and the one the window hosts, bound
// to the virtual pad, with the built-in LCD 320 x 240 model) and the window
// model on Qt surfaces (offscreen) that host the pad as the servers' do.
// Fakes stand in where a test must fix the answer: the clock (UTC 2026-12-14
// 08:30:05.123, the local date 261214), the user (jdoe), the message boxes
// (recorded) and the host (recording).
//
// Settings() writes the edition's settings; Initialize() runs the creation
// step and Initialize with `host`, as a host does.
struct LinuxDeviceRig {
  explicit LinuxDeviceRig(const std::string& signer_script = "")
      : objects(services.ini, services.files, services.clock, FactoryOptions(notes, signer_script)) {
    session.user = u"jdoe";
    Setting(u"LogEnabled", u"1");
  }
  ~LinuxDeviceRig() {
    device.reset();
    FlushDeletes();
  }
  LinuxDeviceRig(const LinuxDeviceRig&) = delete;
  LinuxDeviceRig& operator=(const LinuxDeviceRig&) = delete;

  static pad::LinuxObjectFactory::Options FactoryOptions(std::ostream& notes, const std::string& script) {
    pad::LinuxObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes;
    o.signer_script = script;
    o.signer_script_name = "test script";
    return o;
  }

  // Stores a setting of the edition's key (HKEY_LOCAL_MACHINE) in the registry file.
  void Setting(const String& name, const String& text) {
    RegKeySetString(globals, kHkeyLocalMachine, String(globals.edition.settings_key), name, text);
  }

  // Creates the device (the creation step) and initializes it with `host`;
  // returns what Initialize returned.
  bool Initialize() {
    device = std::make_shared<PlumetaZEVDevice>(globals);
    const bool result = device->Initialize(host);
    pad = device->m_SignCaptureForm
              ? std::dynamic_pointer_cast<pad::ScrivexControl>(device->m_SignCaptureForm->Scrivex1())
              : nullptr;
    return result;
  }

  // The device's capture window, or null.
  std::shared_ptr<SignCaptureForm> Window() const { return device ? device->m_SignCaptureForm : nullptr; }

  // Runs what ended windows left for the event loop.
  static void FlushDeletes() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TempRoot root;
  adapters::LinuxServices services{u"PlumetaZEVDevice2018_2", adapters::MachineRoot(root.Path())};
  adapters::DriveMappedFileSystem& files = services.files;
  fakes::ManualClock clock;
  fakes::FakeSession session;
  fakes::RecordingMessageBoxes boxes;
  std::ostringstream notes;
  pad::LinuxObjectFactory objects;
  QtPictureLoader pictures;
  form::QtFormSurfaces surfaces{server::PadHostedViews()};
  SurfaceFormToolkit forms{surfaces};
  Platform platform{services.registry,
                    services.ini,
                    services.files,
                    *services.codepage,
                    clock,
                    session,
                    boxes,
                    services.processes,
                    objects,
                    pictures,
                    forms};
  GlobalVars globals{platform, editions::k2018_2};
  std::shared_ptr<fakes::RecordingSignatureHost> host = std::make_shared<fakes::RecordingSignatureHost>();
  std::shared_ptr<PlumetaZEVDevice> device;
  // The window's pad control, once initialized.
  std::shared_ptr<pad::ScrivexControl> pad;
};

}  // namespace plumeta::testing_support
