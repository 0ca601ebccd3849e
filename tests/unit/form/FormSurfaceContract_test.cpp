// The form surface suite against the recording fake and the Qt surfaces.
#include "contract/FormSurfaceContract.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include "adapters/qt/form/QtFormSurface.h"
#include "adapters/qt/form/QtFormSurfaces.h"
#include "fakes/FakeFormSurface.h"

namespace plumeta::contract {
namespace {

// Drives the recording fakes; `screen` is declared before `surfaces` so it already exists when
// `surfaces` is built from it.
struct FakeSurfaces {
  fakes::FakeScreen screen;
  fakes::FakeFormSurfaces surfaces{screen};

  static fakes::FakeFormSurface& Fake(FormSurface& s) { return dynamic_cast<fakes::FakeFormSurface&>(s); }
  void Click(FormSurface& s, StringView, ControlId id) { Fake(s).Click(id); }
  void Close(FormSurface& s) { Fake(s).RequestClose(); }
  void Activate(FormSurface& s) { Fake(s).Activate(); }
  // The contract passes a client size, so the frame margins are added before the fake's
  // `UserResize` gets the outer size; a client of 339 x 193 with 4-pixel side margins becomes 347
  // wide.
  void Resize(FormSurface& s, double width, double height) {
    const PixelMargins m = s.Frame();
    Fake(s).UserResize(width + m.left + m.right, height + m.top + m.bottom);
  }
  // Time passes only when the loop advances every fake surface by 1 ms, for at most `ms` steps,
  // and the condition is checked once more at the end.
  bool WaitFor(const std::function<bool()>& condition, int ms) {
    for (int i = 0; i < ms && !condition(); ++i) {
      for (fakes::FakeFormSurface* s : surfaces.Surfaces()) s->Advance(1);
    }
    return condition();
  }
  void Settle() {}
};

struct QtSurfaces {
  form::QtFormSurfaces surfaces;

  static form::QtFormSurface& QtOf(FormSurface& s) { return dynamic_cast<form::QtFormSurface&>(s); }
  // The button is found by name and the id is ignored; a name that is not a button gives no click.
  void Click(FormSurface& s, StringView name, ControlId) {
    if (auto* b = qobject_cast<QAbstractButton*>(QtOf(s).ControlWidget(name)))
      QTest::mouseClick(b, Qt::LeftButton);
  }
  void Close(FormSurface& s) { QtOf(s).RequestClose(); }
  void Activate(FormSurface& s) {
    QWidget* window = QtOf(s).Window();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // Qt takes whole pixels, so the fractional part of the size is dropped.
  void Resize(FormSurface& s, double width, double height) {
    QtOf(s).Window()->resize(static_cast<int>(width), static_cast<int>(height));
  }
  bool WaitFor(const std::function<bool()>& condition, int ms) { return QTest::qWaitFor(condition, ms); }
  // Deferred deletions are flushed last, after the other posted events, so closed surfaces are
  // gone before the next step.
  void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

using Implementations = ::testing::Types<FakeSurfaces, QtSurfaces>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, FormSurfaceContract, Implementations);

}  // namespace
}  // namespace plumeta::contract
