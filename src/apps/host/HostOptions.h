#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

#include "support/Edition.h"

namespace plumeta::host {

// What plumeta-host is asked to do.
struct HostOptions {
  // The server build whose object signs.
  const Edition* edition = &editions::k2018_2;
  // How long the host waits for the signer, in seconds.
  int timeout_s = 120;
  // The machine root the server works in (its drives hold the files).
  std::filesystem::path root;
  // Where the signature file and the copies of the results go: a folder on one
  // of the root's drives, so that the server can write there too. Empty: the
  // root's C:\Tavex\Signed.
  std::filesystem::path out;
  // The text shown on the pad's LCD (the document) and the annotation.
  QString content = QStringLiteral("I agree to the terms of this document.");
  QString annotation = QStringLiteral("Plumeta reference host");
  // The hash the signature is bound to; empty: the SHA-256 of `content` in hex.
  QString document_hash;
  // The size of the images fetched.
  int image_width = 600;
  int image_height = 200;
  // The bus to use; empty: the session bus.
  QString bus_address;
  // The time stamp given to the server; empty: the local time, "yyyy-MM-dd HH:mm".
  QString time_stamp;
  // A person signs at the screen: the host tells the person, in a window, how
  // the signing ended, and leaves out the self-check that would put the
  // server's error box in front of the signer. By default on when there is a
  // display and PLUMETA_UNATTENDED is not "1"; --person and --unattended say so.
  bool person = false;
};

// What the command line asks for besides a signing.
enum class HostRequest { kSign, kHelp, kVersion };

// The usage text.
extern const char* const kHostUsage;

// The version text of --version.
extern const char* const kHostVersion;

// Returns the options of a command line (without the program name), with the
// root taken from $PLUMETA_ROOT when not given; nothing with the reason in
// `error` for a bad one ("unknown option: --x", "--timeout needs a value",
// ...). `request` tells whether the usage or the version was asked for.
std::optional<HostOptions> ParseHostOptions(const QStringList& arguments, QString* error,
                                            HostRequest* request);

}  // namespace plumeta::host
