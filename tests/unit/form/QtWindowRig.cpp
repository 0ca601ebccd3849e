// The real capture window on the real Linux adapters: the window model on Qt
// surfaces hosting our pad control as the servers do (PadHostedViews), our
// pad control on a virtual pad, the .reg registry and the drive-mapped files
// over a fresh machine root (no pad INI file: the built-in model stands in).

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <memory>
#include <sstream>
#include <string>

#include "PadHostedViews.h"
#include "adapters/qt/LinuxServices.h"
#include "adapters/qt/QtPictureLoader.h"
#include "adapters/qt/QtText.h"
#include "adapters/qt/form/QtFormSurface.h"
#include "adapters/qt/form/QtFormSurfaces.h"
#include "adapters/qt/pad/LinuxObjectFactory.h"
#include "adapters/qt/pad/ViewOf.h"
#include "capture/SurfaceFormToolkit.h"
#include "helpers/CaptureWindowRig.h"
#include "helpers/QtPictures.h"
#include "support/Log.h"
#include "unit/adapters_linux/TempRoot.h"

namespace plumeta::testing_support {

// Built on the first call and kept for the rest of the run; every later call returns the same
// object.
const GoldenPlatform& ThisPlatformsGoldens() {
  static const GoldenPlatform goldens = QtGoldens();
  return goldens;
}

namespace {

// Drives a real SignCaptureForm through the CaptureWindowRig calls, reading back what the Qt
// widgets show. The members at the end are built in declaration order, and later ones take earlier
// ones by reference, so that order must be kept.
class QtWindowRig : public CaptureWindowRig {
 public:
  // Each step feeds the next: the factory needs the services, Platform bundles references to the
  // services, the factory, pictures_ and forms_, GlobalVars needs the Platform, and the window
  // needs GlobalVars.
  explicit QtWindowRig(const std::string& signer_script) {
    pad::LinuxObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes_;
    o.signer_script = signer_script;
    o.signer_script_name = "test script";
    // Built before platform_, which takes *objects_ by reference.
    objects_ = std::make_unique<pad::LinuxObjectFactory>(services_.ini, services_.files, services_.clock, o);
    platform_ = std::make_unique<Platform>(
        Platform{services_.registry, services_.ini, services_.files, *services_.codepage, services_.clock,
                 services_.session, boxes, services_.processes, *objects_, pictures_, forms_});
    globals = std::make_unique<GlobalVars>(*platform_, editions::k2018_2);
    // Writing a placeholder creates drive_c/Logs under the temporary root, so the log file opened
    // next at C:\Logs has a folder to go in.
    root_.Write("drive_c/Logs/.keep", "");
    globals->g_Log = std::make_shared<Log>(*globals);
    globals->g_Log->Init(u"C:\\Logs\\window.log");
    globals->g_Log->SetEnabled(true);
    window = std::make_shared<SignCaptureForm>(*globals);
    window->SetEvents(events);
  }
  // The window goes first, then Settle runs the deletions its widgets queued while globals still
  // exist; only then are the globals dropped.
  ~QtWindowRig() override {
    window.reset();
    Settle();
    globals.reset();
  }

  pad::VirtualPadDevice& Device() override { return objects_->Device(); }
  // A player exists only when the factory made one; without it, SignerFinished is false and
  // RunSignerNow does nothing.
  bool HasSigner() override { return objects_->Player() != nullptr; }
  bool SignerFinished() override { return objects_->Player() != nullptr && objects_->Player()->Finished(); }
  void RunSignerNow() override {
    if (objects_->Player() != nullptr) objects_->Player()->RunAllNow();
  }
  std::string Notes() override { return notes_.str(); }
  PictureLoader& Pictures() override { return pictures_; }

  // A new registry reads the .reg file from disk, so the result shows what was written to the
  // file, not what the live registry holds in memory.
  std::string SavedPlacement(const std::string& name) override {
    adapters::RegFileRegistry fresh(root_.Path() / "registry", *services_.codepage);
    return PlacementIn(fresh, name);
  }

  void ExpectPlacementKept(const std::string& name, const std::string& value) override {
    // The user's .reg file, written as UTF-16LE with a byte-order mark.
    const std::string bytes = root_.Read("registry/HKCU.reg");
    // Skips the two byte-order-mark bytes and joins each following pair low byte first, so 'A', 0
    // becomes u'A'; an odd trailing byte is dropped.
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    const std::string file = ToUtf8(text);
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\SOFTWARE\\Tavex\\PlumetaZEVDevice2018\\Properties]"),
              std::string::npos);
    EXPECT_NE(file.find("\"" + name + "\"=\"" + value + "\""), std::string::npos) << file;
  }

  bool WaitFor(const std::function<bool()>& condition, int ms) override {
    return QTest::qWaitFor(condition, ms);
  }
  // The first call delivers ordinary posted events; deleteLater deletions are delivered only when
  // asked for by type, hence the second call.
  void Settle() override {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  bool WaitShown() override { return QTest::qWaitForWindowExposed(Window()); }

  WindowLook Look() override {
    WindowLook look;
    QWidget* w = Window();
    look.title = adapters::FromQString(w->windowTitle());
    const Qt::WindowFlags flags = w->windowFlags();
    look.title_bar = flags.testFlag(Qt::WindowTitleHint);
    look.max_button = flags.testFlag(Qt::WindowMaximizeButtonHint);
    look.min_button = flags.testFlag(Qt::WindowMinimizeButtonHint);
    look.close_button = flags.testFlag(Qt::WindowCloseButtonHint);
    look.system_menu = flags.testFlag(Qt::WindowSystemMenuHint);
    look.client_width = w->width();
    look.client_height = w->height();
    look.shown = w->isVisible();
    look.topmost = flags.testFlag(Qt::WindowStaysOnTopHint);
    look.own_back_colour = w->autoFillBackground() && w->palette().color(QPalette::Window) ==
                                                          QApplication::palette().color(QPalette::Window);
    return look;
  }

  // With no widget of that name, the look comes back with found false. visible uses isHidden, so a
  // control that is not hidden itself counts as visible even before the window is shown.
  ControlLook Control(StringView name) override {
    ControlLook look;
    const QWidget* w = Surface().ControlWidget(name);
    if (w == nullptr) return look;
    look.found = true;
    look.left = w->x();
    look.top = w->y();
    look.width = w->width();
    look.height = w->height();
    look.visible = !w->isHidden();
    look.enabled = w->isEnabled();
    return look;
  }

  // A missing control or one that is not a button gives an empty look. font_face is the family
  // asked for, resolved_face the family Qt actually matched.
  ButtonAppearance Button(StringView name) override {
    ButtonAppearance look;
    const auto* b = qobject_cast<QAbstractButton*>(Surface().ControlWidget(name));
    if (b == nullptr) return look;
    look.text = adapters::FromQString(b->text());
    look.accessible_name = adapters::FromQString(b->accessibleName());
    look.tool_tip = adapters::FromQString(b->toolTip());
    look.accelerator = adapters::FromQString(b->shortcut().toString());
    look.font_face = adapters::FromQString(b->font().family());
    look.resolved_face = adapters::FromQString(QFontInfo(b->font()).family());
    look.font_points = b->font().pointSizeF();
    look.bold = b->font().bold();
    look.highlight_face = b->palette().color(QPalette::Button) == b->palette().color(QPalette::Highlight);
    return look;
  }

  // Follows the focus chain from the named widget to the next button, skipping other widgets, then
  // maps that widget back to a control name through the model; an empty string when there is no
  // widget or no control owns the button found.
  String NextInTabOrder(StringView name) override {
    QWidget* next = Surface().ControlWidget(name);
    if (next == nullptr) return String();
    next = next->nextInFocusChain();
    while (next != nullptr && qobject_cast<QAbstractButton*>(next) == nullptr)
      next = next->nextInFocusChain();
    for (const auto& control : Model().Controls()) {
      if (Surface().ControlWidget(control.name) == next) return control.name;
    }
    return String();
  }

  // True only when the control's widget is the hosted object's own Qt view and sits directly on
  // the window.
  bool ShowsViewOf(StringView name, const ObjectRef& hosted) override {
    QWidget* w = Surface().ControlWidget(name);
    return w != nullptr && w == pad::qt::ViewOf(hosted) && w->parentWidget() == Window();
  }

  bool ImageStretches(StringView name) override {
    const auto* label = qobject_cast<QLabel*>(Surface().ControlWidget(name));
    return label != nullptr && label->hasScaledContents();
  }

  // Gives {0, 0} for a control that is not a label or has no pixmap.
  std::pair<int, int> ImagePictureSize(StringView name) override {
    const auto* label = qobject_cast<QLabel*>(Surface().ControlWidget(name));
    if (label == nullptr || label->pixmap().isNull()) return {0, 0};
    return {label->pixmap().width(), label->pixmap().height()};
  }

  // No picture while the window is missing or hidden; grab renders the widget itself, not the
  // screen.
  std::optional<ink::Raster> Picture() override {
    if (Window() == nullptr || !Window()->isVisible()) return std::nullopt;
    return ToRaster(Window()->grab().toImage());
  }

  std::optional<ink::Raster> ReadPng(const std::string& file) override {
    const QImage image(QString::fromStdString(file));
    if (image.isNull()) return std::nullopt;
    // A picture of a screen of more than one device pixel per pixel counts in pixels.
    return ToRaster(image.scaled(image.size() / image.devicePixelRatio()));
  }

  // The QPointer becomes null once the widget is deleted, so both checks stay valid after the
  // window is gone.
  Watch WatchWindow() override {
    const QPointer<QWidget> w = Window();
    return Watch{[w] { return !w.isNull(); }, [w] { return !w.isNull() && w->isVisible(); }};
  }

  void Click(StringView name) override {
    if (auto* b = qobject_cast<QAbstractButton*>(Surface().ControlWidget(name)))
      QTest::mouseClick(b, Qt::LeftButton);
  }
  void ResizeByUser(int width, int height) override { Window()->resize(width, height); }
  bool Close() override { return Surface().RequestClose(); }
  // Expects an upper-case letter: Qt's letter keys run in order from Key_A, so u'C' maps to Key_A
  // + 2, Key_C. The window is activated first because the key click is sent to it with Alt held.
  void PressAccelerator(char16_t key) override {
    Window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window()));
    QTest::keyClick(Window(), static_cast<Qt::Key>(Qt::Key_A + (key - u'A')), Qt::AltModifier);
  }

 private:
  // A reference dynamic_cast throws std::bad_cast if the model's surface is not a Qt one.
  form::QtFormSurface& Surface() const { return dynamic_cast<form::QtFormSurface&>(Model().Surface()); }
  QWidget* Window() const { return Surface().Window(); }

  // Declared first, so it exists before services_ uses its path and is destroyed after everything
  // built over it.
  TempRoot root_;
  adapters::LinuxServices services_{u"PlumetaZEVDevice2018_2", adapters::MachineRoot(root_.Path())};
  std::ostringstream notes_;
  std::unique_ptr<pad::LinuxObjectFactory> objects_;
  QtPictureLoader pictures_;
  // forms_ takes surfaces_ by reference, so surfaces_ must be declared before it.
  form::QtFormSurfaces surfaces_{server::PadHostedViews()};
  SurfaceFormToolkit forms_{surfaces_};
  std::unique_ptr<Platform> platform_;
};

}  // namespace

std::unique_ptr<CaptureWindowRig> MakeCaptureWindowRig(const std::string& signer_script) {
  return std::make_unique<QtWindowRig>(signer_script);
}

}  // namespace plumeta::testing_support
