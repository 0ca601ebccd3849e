/*
 * Creates QtForm windows and reports the primary screen in twips, turning each pixel length into
 * twips with the screen's logical DPI.
 */
#include "adapters/qt/form/QtFormToolkit.h"

#include <QApplication>
#include <QScreen>

#include "adapters/qt/form/QtForm.h"
#include "automation/AutomationError.h"

namespace plumeta::form {

namespace {
constexpr double kTwipsPerInch = 1440;

QScreen* Screen() { return QGuiApplication::primaryScreen(); }

double TwipsPerPixel(double dots_per_inch) { return dots_per_inch > 0 ? kTwipsPerInch / dots_per_inch : 15; }
}  // namespace

std::unique_ptr<Form> QtFormToolkit::CreateForm(const FormDesign& design, FormEvents& events) {
  // Widgets need a QApplication, not just a core or GUI application.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) Raise(err::kCannotCreateObject);
  return std::make_unique<QtForm>(*this, design, events);
}

double QtFormToolkit::ScreenWidth() {
  const QScreen* screen = Screen();
  // Pixels times twips per pixel: 1920 pixels at 96 DPI give 1920 × 15 = 28800 twips.
  return screen ? screen->geometry().width() * TwipsPerPixelX() : 0;
}

double QtFormToolkit::ScreenHeight() {
  const QScreen* screen = Screen();
  return screen ? screen->geometry().height() * TwipsPerPixelY() : 0;
}

double QtFormToolkit::TwipsPerPixelX() {
  const QScreen* screen = Screen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchX() : 0);
}

double QtFormToolkit::TwipsPerPixelY() {
  const QScreen* screen = Screen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 0);
}

}  // namespace plumeta::form
