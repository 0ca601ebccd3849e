#pragma once

// The real capture window on the real Linux adapters: the window model on Qt
// surfaces hosting our pad control as the servers do (PadHostedViews), our
// pad control on a virtual pad, the .reg registry and the drive-mapped files
// over a fresh machine root (no pad INI file: the built-in model stands in).
// Message boxes are recorded, not shown.

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <sstream>
#include <string>

#include "PadHostedViews.h"
#include "QtFormView.h"
#include "adapters/qt/LinuxServices.h"
#include "adapters/qt/QtPictureLoader.h"
#include "adapters/qt/form/QtFormSurfaces.h"
#include "adapters/qt/pad/LinuxObjectFactory.h"
#include "capture/SignCaptureForm.h"
#include "capture/SurfaceFormToolkit.h"
#include "fakes/FakeServices.h"
#include "fakes/RecordingFormEvents.h"
#include "support/GlobalVars.h"
#include "support/Log.h"
#include "unit/adapters_linux/TempRoot.h"

namespace plumeta::testing_support {

struct QtWindowRig {
  explicit QtWindowRig(const std::string& signer_script = "") {
    pad::LinuxObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes;
    o.signer_script = signer_script;
    o.signer_script_name = "test script";
    objects = std::make_unique<pad::LinuxObjectFactory>(services.ini, services.files, services.clock, o);
    platform = std::make_unique<Platform>(Platform{services.registry, services.ini, services.files,
                                                   *services.codepage, services.clock, services.session,
                                                   boxes, services.processes, *objects, pictures, forms});
    globals = std::make_unique<GlobalVars>(*platform, editions::k2018_2);
    root.Write("drive_c/Logs/.keep", "");
    globals->g_Log = std::make_shared<Log>(*globals);
    globals->g_Log->Init(u"C:\\Logs\\window.log");
    globals->g_Log->SetEnabled(true);
    window = std::make_shared<SignCaptureForm>(*globals);
    window->SetEvents(events);
  }
  ~QtWindowRig() {
    window.reset();
    FlushDeletes();
  }

  // The window's form on its Qt surface; null before it loads.
  QtFormView* Form() { return window && window->form() ? &form_view : nullptr; }

  // The text of a placement value in the user's .reg file, as a fresh
  // registry reads it from the file ("" when missing).
  std::string SavedPlacement(const std::string& name) const {
    adapters::RegFileRegistry fresh(root.Path() / "registry", *services.codepage);
    RegKey key = 0;
    if (fresh.OpenKey(kHkeyCurrentUser, "SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties", key) !=
        reg::kSuccess) {
      return "";
    }
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    const RegStatus status = fresh.ReadValue(key, name, 1024, type, data);
    fresh.CloseKey(key);
    if (status != reg::kSuccess || type != reg::kSz) return "";
    std::string text(data.begin(), data.end());
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }

  // The user's .reg file as UTF-8 text (it is written as UTF-16LE with a byte-order mark).
  std::string UserRegFile() const {
    const std::string bytes = root.Read("registry/HKCU.reg");
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return ToUtf8(text);
  }

  // Runs what ended windows left for the event loop: their hosted controls
  // and the widgets of windows that ended inside their own events go.
  static void FlushDeletes() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TempRoot root;
  adapters::LinuxServices services{u"PlumetaZEVDevice2018_2", adapters::MachineRoot(root.Path())};
  std::ostringstream notes;
  std::unique_ptr<pad::LinuxObjectFactory> objects;
  QtPictureLoader pictures;
  form::QtFormSurfaces surfaces{server::PadHostedViews()};
  SurfaceFormToolkit forms{surfaces};
  fakes::RecordingMessageBoxes boxes;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GlobalVars> globals;
  std::shared_ptr<fakes::RecordingFormEvents> events = std::make_shared<fakes::RecordingFormEvents>();
  std::shared_ptr<SignCaptureForm> window;
  QtFormView form_view{window};
};

}  // namespace plumeta::testing_support
