/*
 * Creates Qt form surfaces and answers screen questions from the primary screen, with sizes in
 * pixels and twips per pixel given apart.
 */
#include "adapters/qt/form/QtFormSurfaces.h"

#include <QApplication>
#include <QScreen>

#include "adapters/qt/form/QtFormSurface.h"
#include "automation/AutomationError.h"

namespace plumeta::form {

namespace {
constexpr double kTwipsPerInch = 1440;

QScreen* Screen() { return QGuiApplication::primaryScreen(); }

// At 96 DPI a pixel is 1440 / 96 = 15 twips, at 120 DPI 12; without a positive resolution 15 is
// used.
double TwipsPerPixel(double dots_per_inch) { return dots_per_inch > 0 ? kTwipsPerInch / dots_per_inch : 15; }
}  // namespace

std::unique_ptr<FormSurface> QtFormSurfaces::CreateSurface(const SurfaceStyle& style,
                                                           FormSurfaceEvents& events) {
  // Widgets need a QApplication; a QCoreApplication or QGuiApplication alone raises the
  // cannot-create error.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) Raise(err::kCannotCreateObject);
  return std::make_unique<QtFormSurface>(hosted_, style, events);
}

double QtFormSurfaces::ScreenWidth() {
  const QScreen* screen = Screen();
  return screen ? screen->geometry().width() : 0;
}

double QtFormSurfaces::ScreenHeight() {
  const QScreen* screen = Screen();
  return screen ? screen->geometry().height() : 0;
}

double QtFormSurfaces::TwipsPerPixelX() {
  const QScreen* screen = Screen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchX() : 0);
}

double QtFormSurfaces::TwipsPerPixelY() {
  const QScreen* screen = Screen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 0);
}

}  // namespace plumeta::form
