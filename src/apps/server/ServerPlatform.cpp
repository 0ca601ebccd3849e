#include "ServerPlatform.h"

#include "adapters/qt/form/QtFormToolkit.h"

namespace plumeta::server {
namespace {

// The window toolkit of the servers.
std::unique_ptr<FormToolkit> MakeFormToolkit() { return std::make_unique<form::QtFormToolkit>(); }

}  // namespace

ServerPlatform::ServerPlatform(const Edition& edition)
    : services_(String(edition.deliverable)),
      forms_(MakeFormToolkit()),
      objects_(services_.ini, services_.files, services_.clock,
               pad::LinuxObjectFactory::OptionsFromEnvironment()),
      platform_{services_.registry, services_.ini,     services_.files,  *services_.codepage,
                services_.clock,    services_.session, *services_.boxes, services_.processes,
                objects_,           pictures_,         *forms_} {}

ServerPlatform::~ServerPlatform() = default;

}  // namespace plumeta::server
