/*
 * Builds every platform service a Linux server process needs and bundles them into the one
 * Platform that Get() hands to the core.
 */
#include "ServerPlatform.h"

#include "PadHostedViews.h"

namespace plumeta::server {

// Fields are built in their declaration order, so forms_ receives an already-built surfaces_, and
// platform_ is built last from all the others.
ServerPlatform::ServerPlatform(const Edition& edition)
    : services_(String(edition.deliverable)),
      surfaces_(PadHostedViews()),
      forms_(surfaces_),
      objects_(services_.ini, services_.files, services_.clock,
               pad::LinuxObjectFactory::OptionsFromEnvironment()),
      platform_{services_.registry,
                services_.ini,
                services_.files,
                *services_.codepage,
                services_.clock,
                services_.session,
                *services_.boxes,
                services_.processes,
                objects_,
                pictures_,
                forms_} {}

ServerPlatform::~ServerPlatform() = default;

}  // namespace plumeta::server
