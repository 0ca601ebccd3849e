/*
 * Makes every form a FormModel over the shared surfaces, and reports the screen's size in twips.
 */
#include "capture/SurfaceFormToolkit.h"

#include "capture/FormModel.h"

namespace plumeta {

std::unique_ptr<Form> SurfaceFormToolkit::CreateForm(const FormDesign& design, FormEvents& events) {
  return std::make_unique<FormModel>(surfaces_, design, events);
}

// Pixels times twips per pixel: 1024 pixels at 15 twips each gives 15360 twips.
double SurfaceFormToolkit::ScreenWidth() { return surfaces_.ScreenWidth() * surfaces_.TwipsPerPixelX(); }

double SurfaceFormToolkit::ScreenHeight() { return surfaces_.ScreenHeight() * surfaces_.TwipsPerPixelY(); }

}  // namespace plumeta
