/*
 * Parses plumeta-host's command line into HostOptions in one pass over the arguments. --help, -h
 * and --version stop the parse at once, and --person and --unattended set a flag. Every other
 * accepted option takes the next argument as its value and is checked there. After the loop the
 * parser fills the defaults that depend on the environment, person and root. It then makes root
 * and out absolute and normalized so that HostFiles can relate them. kHostUsage and kHostVersion
 * are the texts printed for the help and version requests.
 */
#include "HostOptions.h"

#include "adapters/posix/MachineRoot.h"
#include "adapters/qt/dbus/BusNames.h"

namespace plumeta::host {

const char* const kHostUsage =
    "usage: plumeta-host [--build NAME] [--timeout SECONDS] [--root DIR] [--out DIR]\n"
    "                    [--content TEXT] [--annotation TEXT] [--document-hash HASH]\n"
    "                    [--image-size WxH] [--bus ADDRESS] [--time-stamp TEXT]\n"
    "                    [--person | --unattended]\n"
    "       plumeta-host --help | --version\n"
    "Drives one signing through a server on the bus: creates an object, opens the\n"
    "pad, shows the capture window, waits for the signer, fetches the signature,\n"
    "exports a signature file, loads it back and ends the object.\n"
    "  --build NAME          the server build (default PlumetaZEVDevice2018_2; also\n"
    "                        ..2015_2, ..2014_2, ..2017_2, ..2014, ..2015, ..2017, ..2018)\n"
    "  --timeout SECONDS     how long to wait for the signer (1 to 3600, default 120)\n"
    "  --root DIR            the server's machine root (default $PLUMETA_ROOT, else\n"
    "                        ~/.local/share/plumeta-root)\n"
    "  --out DIR             where the results go, on one of the root's drives\n"
    "                        (default <root>/drive_c/Tavex/Signed)\n"
    "  --content TEXT        the text shown on the pad's LCD\n"
    "  --annotation TEXT     the annotation text\n"
    "  --document-hash HASH  the hash the signature file is bound to (default: the\n"
    "                        SHA-256 of the content text)\n"
    "  --image-size WxH      the size of the images fetched (default 600x200)\n"
    "  --bus ADDRESS         the bus to use (default: the session bus)\n"
    "  --time-stamp TEXT     the time stamp shown with the ink (default: the local\n"
    "                        time, yyyy-MM-dd HH:mm)\n"
    "  --person              a person signs at the screen: show how the signing ended\n"
    "                        in a window, and leave out the check of the signature\n"
    "                        file under another hash (the server would show its\n"
    "                        error box to the signer); the default when there is a\n"
    "                        display and PLUMETA_UNATTENDED is not 1\n"
    "  --unattended          nobody is at the screen: no window, every check\n"
    "  --help                this text\n"
    "  --version             the version\n"
    "Exit status: 0 when the signing went through, 1 when it did not, 2 for a bad\n"
    "command line.\n";

// PLUMETA_VERSION must be defined as a string literal when building, since it is joined to the
// adjacent literals.
const char* const kHostVersion = "plumeta-host " PLUMETA_VERSION "\n";

namespace {

// The options that take a value.
const char* const kValueOptions[] = {"--build",   "--timeout",    "--root",          "--out",
                                     "--content", "--annotation", "--document-hash", "--image-size",
                                     "--bus",     "--time-stamp"};

// A linear scan over kValueOptions. An option missing from that list is reported as unknown even
// if the parser below handles it, so a new option with a value must be added in both places.
bool TakesValue(const QString& name) {
  for (const char* option : kValueOptions)
    if (name == QLatin1String(option)) return true;
  return false;
}

// Whether a person may be at the screen: a display, and boxes not turned off.
bool PersonAtTheScreen() {
  // Either an X11 or a Wayland display counts.
  const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
  // Only the exact value "1" turns the person mode off; "yes" or "true" do not.
  return (!display.isEmpty() || !wayland.isEmpty()) && qgetenv("PLUMETA_UNATTENDED") != "1";
}

// value is written only on success, so a failed parse leaves the default in place. For --timeout,
// "0" and "3601" fail and "3600" passes. toInt rejects trailing text such as "12s".
bool ParseNumber(const QString& text, int low, int high, int& value) {
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok || n < low || n > high) return false;
  value = n;
  return true;
}

}  // namespace

std::optional<HostOptions> ParseHostOptions(const QStringList& arguments, QString* error,
                                            HostRequest* request) {
  HostOptions options;
  // Returns the empty optional so that each check can return fail(...); error is set only when the
  // caller passed a pointer.
  auto fail = [&](const QString& reason) -> std::optional<HostOptions> {
    if (error) *error = reason;
    return std::nullopt;
  };
  if (request) *request = HostRequest::kSign;
  std::optional<bool> person;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& name = arguments[i];
    // Help and version return at once with the options so far, ignoring the rest even if it is
    // bad. Root and out are not filled yet, so the caller must check request before using the
    // options.
    if (name == QLatin1String("-h") || name == QLatin1String("--help") ||
        name == QLatin1String("--version")) {
      if (request) *request = name == QLatin1String("--version") ? HostRequest::kVersion : HostRequest::kHelp;
      return options;
    }
    if (name == QLatin1String("--person") || name == QLatin1String("--unattended")) {
      // The later of --person and --unattended wins.
      person = name == QLatin1String("--person");
      continue;
    }
    // A leading dash tells an unknown option from a stray argument.
    if (!TakesValue(name)) {
      return fail(name.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option: %1").arg(name)
                                                    : QStringLiteral("unexpected argument: %1").arg(name));
    }
    // The next argument is taken as the value as it stands, so "--out --content" makes "--content"
    // the output folder.
    if (i + 1 >= arguments.size()) return fail(QStringLiteral("%1 needs a value").arg(name));
    const QString value = arguments[++i];
    if (name == QLatin1String("--build")) {
      // A repeated option overwrites the earlier value here, as it does for every option.
      options.edition = editions::Find(bus::FromQString(value));
      if (!options.edition) return fail(QStringLiteral("no such build: %1").arg(value));
    } else if (name == QLatin1String("--timeout")) {
      if (!ParseNumber(value, 1, 3600, options.timeout_s))
        return fail(QStringLiteral("--timeout takes 1 to 3600 seconds: %1").arg(value));
    } else if (name == QLatin1String("--root")) {
      if (value.isEmpty()) return fail(QStringLiteral("--root needs a folder"));
      options.root = value.toStdString();
    } else if (name == QLatin1String("--out")) {
      if (value.isEmpty()) return fail(QStringLiteral("--out needs a folder"));
      options.out = value.toStdString();
    } else if (name == QLatin1String("--content")) {
      options.content = value;
    } else if (name == QLatin1String("--annotation")) {
      options.annotation = value;
    } else if (name == QLatin1String("--document-hash")) {
      if (value.isEmpty()) return fail(QStringLiteral("--document-hash needs a text"));
      options.document_hash = value;
    } else if (name == QLatin1String("--image-size")) {
      // "600x200" splits into two parts; "600X200" or "600x200x1" fail, as does a missing side
      // such as "x200".
      const QStringList parts = value.split(QLatin1Char('x'));
      if (parts.size() != 2 || !ParseNumber(parts[0], 1, 10000, options.image_width) ||
          !ParseNumber(parts[1], 1, 10000, options.image_height)) {
        return fail(QStringLiteral("--image-size takes WxH, 1 to 10000 each: %1").arg(value));
      }
    } else if (name == QLatin1String("--bus")) {
      options.bus_address = value;
    } else if (name == QLatin1String("--time-stamp")) {
      options.time_stamp = value;
    }
  }
  // The display and PLUMETA_UNATTENDED are consulted only when neither flag was given.
  options.person = person.value_or(PersonAtTheScreen());
  if (options.root.empty()) options.root = adapters::MachineRoot::FromEnvironment().Path();
  // absolute resolves a relative root against the current directory, and lexically_normal removes
  // the "." and ".." parts so that WindowsPath can compare out with root part by part.
  options.root = std::filesystem::absolute(options.root).lexically_normal();
  // The default out is derived only after root is final, giving <root>/drive_c/Tavex/Signed.
  if (options.out.empty()) options.out = options.root / "drive_c" / "Tavex" / "Signed";
  options.out = std::filesystem::absolute(options.out).lexically_normal();
  return options;
}

}  // namespace plumeta::host
