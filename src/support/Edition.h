#pragma once

#include <cstdint>
#include <span>

#include "automation/Text.h"
#include "support/Version.h"

namespace plumeta {

// Everything that tells the eight server deliverables apart: the host
// edition's interface and identifiers, and the revision. Every other part of
// the program is the same in all of them.
struct Edition {
  // The deliverable's name; also the application title of plain boxes.
  StringView deliverable;
  HostEdition host_edition;
  // 1 or 2; the second revision reads the pad model from the INI file and lets
  // the registry override the pad's port and tablet type.
  int revision;

  // The creatable class, its default interface and the implemented host interface.
  StringView class_name;
  StringView default_interface;
  StringView interface_name;
  // The prefix of the procedures that implement the host interface ("ISigDevice_").
  StringView method_prefix;

  // The class's type library and ProgID (library name, a point, class name).
  StringView type_library;
  StringView prog_id;

  // Identifiers, as upper-case GUIDs without braces.
  StringView clsid;
  StringView library_guid;
  StringView default_interface_iid;
  StringView interface_iid;
  StringView callback_iid;
  // The host's type library that declares the interface: its name where the
  // host fixes one (empty where it leaves the name open), GUID and version.
  StringView host_library;
  StringView host_library_guid;
  StringView host_library_version;
  // The name that our host kit gives that library (the type library of the
  // host interface and the callback interface that tests and our reference
  // host use, and that the servers' own libraries import): host_library where
  // the host fixes it, our own choice where it does not.
  StringView host_kit_library;

  // The settings key under HKEY_LOCAL_MACHINE (and the placement key under
  // HKEY_CURRENT_USER), with two backslash characters at each separator.
  StringView settings_key;

  // Returns "<major>.5.92.0".
  String Version() const { return VersionText(host_edition); }
  // Returns whether this is a second-revision build.
  bool SecondRevision() const { return revision == 2; }
};

namespace editions {
extern const Edition k2018_2;
extern const Edition k2015_2;
extern const Edition k2014_2;
extern const Edition k2017_2;
extern const Edition k2014;
extern const Edition k2015;
extern const Edition k2017;
extern const Edition k2018;

// The eight deliverables, in the order above.
std::span<const Edition* const> All();

// Returns the edition of a deliverable by its name, or null.
const Edition* Find(StringView deliverable);
}  // namespace editions

}  // namespace plumeta
