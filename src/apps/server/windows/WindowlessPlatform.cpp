/*
 * Builds a Windows server's Platform from the Win32 services, with no window surfaces and no
 * picture decoding, so the core runs but every capture window fails to open.
 */
#include "WindowlessPlatform.h"

#include "automation/AutomationError.h"

namespace plumeta::server {

std::unique_ptr<FormSurface> WindowlessPlatform::NoSurfaces::CreateSurface(const SurfaceStyle&,
                                                                          FormSurfaceEvents&) {
  // Raising here rather than returning null hands each attempt to create a window the automation
  // error 429.
  Raise(err::kCannotCreateObject);
}

// The pad factory gets default seams and default options, so its controls run without a window;
// fields are built in declaration order, with platform_ last.
WindowlessPlatform::WindowlessPlatform(const Edition& edition)
    : services_(String(edition.deliverable)),
      forms_(surfaces_),
      objects_(services_.ini, services_.files, services_.clock, pad::ControlSeams{},
               pad::PadObjectFactory::Options{}),
      platform_{services_.registry,
                services_.ini,
                services_.files,
                services_.codepage,
                services_.clock,
                services_.session,
                *services_.boxes,
                services_.processes,
                objects_,
                pictures_,
                forms_} {}

WindowlessPlatform::~WindowlessPlatform() = default;

}  // namespace plumeta::server
