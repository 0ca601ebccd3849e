/*
 * Drives one signing against a server on D-Bus and prints each step to out_. Run exports the
 * callback object and calls Road, which creates the server object, sets it up and shows the
 * capture window. WaitForSigner then runs a local event loop until the NewDataNotification
 * callback has fetched the signature, the window closes, a call fails or the deadline passes.
 * SaveResults and RoundTrip follow, and End and Summary run after Road whatever its outcome. Fail
 * keeps the first reason in failure_, and a set of flags lets the callbacks, the poll timer and
 * the wait see each other's state.
 */
#include "ReferenceHost.h"

#include <QCryptographicHash>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <system_error>

#include "HostCallbackObject.h"
#include "adapters/qt/dbus/ApartmentCall.h"

namespace plumeta::host {

namespace fs = std::filesystem;

namespace {

QString Sha256Hex(const QString& text) {
  // The default document hash is therefore the lowercase 64-digit hex of the content's UTF-8
  // bytes.
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString BooleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString Path(const fs::path& path) { return QString::fromStdString(path.string()); }

// A text as a step shows it: quoted, a long one cut.
QString Quoted(const QString& text) {
  // A 70-character text shows its first 60 characters followed by "...".
  constexpr qsizetype kShown = 60;
  return QLatin1Char('"') + (text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text) +
         QLatin1Char('"');
}

// The extension that an image's first bytes call for.
QString ImageExtension(const QByteArray& bytes) {
  if (bytes.startsWith("BM")) return QStringLiteral(".bmp");
  if (bytes.startsWith("\xFF\xD8")) return QStringLiteral(".jpg");
  if (bytes.startsWith("II*") || bytes.startsWith("MM\0*")) return QStringLiteral(".tif");
  // Bytes matching none of the signatures get the neutral extension.
  return QStringLiteral(".img");
}

bool WriteFile(const fs::path& path, const QByteArray& bytes) {
  QFile file(Path(path));
  // Opening with Truncate replaces an existing file; a failed open, a short write or a failed
  // flush all give false.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
         file.flush();
}

}  // namespace

ReferenceHost::ReferenceHost(HostOptions options, QDBusConnection connection, std::FILE* out)
    : options_(std::move(options)),
      connection_(std::move(connection)),
      out_(out),
      names_(*options_.edition),
      files_(options_.root) {
  // The hash is fixed once here, so every SetSigData and SaveSigData call of the run uses the same
  // value.
  document_hash_ = options_.document_hash.isEmpty() ? Sha256Hex(options_.content) : options_.document_hash;
}

void ReferenceHost::Step(const QString& name, const QString& what) {
  // Names are padded to 26 columns so that the descriptions line up; a longer name is not cut and
  // pushes its description right.
  const QString line = what.isEmpty() ? name : name.leftJustified(26) + QLatin1Char(' ') + what;
  std::fprintf(out_, "%s\n", line.toUtf8().constData());
  // Flushed per line so that progress shows while the host is blocked in a call or waiting for the
  // signer.
  std::fflush(out_);
}

bool ReferenceHost::Fail(const QString& why) {
  // Only the first reason is kept, since later failures often follow from it. Returns false so
  // that callers can write return Fail(...).
  if (failure_.isEmpty()) failure_ = why;
  return false;
}

QDBusMessage ReferenceHost::Send(const QString& path, const QString& interface, const QString& member,
                                 const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(names_.BusName(), path, interface, member);
  call.setArguments(arguments);
  return bus::ApartmentCall(connection_, call, kCallMs);
}

bool ReferenceHost::Succeeded(const QString& member, const QDBusMessage& reply) {
  // Any other reply type, an error reply included, is printed as a FAILED step and recorded as the
  // failure.
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  Step(member, QStringLiteral("FAILED %1: %2").arg(reply.errorName(), reply.errorMessage()));
  Fail(QStringLiteral("%1 failed (%2)").arg(member, reply.errorMessage()));
  return false;
}

int ReferenceHost::Run() {
  // Checked before anything is printed or created, so that an output folder outside the root's
  // drives ends with status 2 like a bad command line.
  const auto out_windows = files_.WindowsPath(options_.out);
  if (!out_windows) {
    std::fprintf(stderr,
                 "plumeta-host: the output folder %s is on none of the drives of the machine root %s\n",
                 options_.out.c_str(), options_.root.c_str());
    return 2;
  }
  Step(QStringLiteral("plumeta-host"),
       QStringLiteral("%1 (%2), machine root %3")
           .arg(bus::ToQString(names_.edition().deliverable), names_.BusName(), Path(options_.root)));
  std::error_code ec;
  // The folder is made before the server is contacted, because both the host and the server's
  // SaveSigData write into it.
  fs::create_directories(options_.out, ec);
  if (ec) {
    std::fprintf(stderr, "plumeta-host: cannot make %s: %s\n", options_.out.c_str(), ec.message().c_str());
    return 1;
  }

  HostCallbackObject::Handlers handlers;
  // The handler runs while the server waits for the callback's reply, so the fetch happens inside
  // the callback; fetching_ marks that span so that a second acceptance during it is only logged.
  handlers.new_data = [this] {
    // The signer may accept again while the host still fetches or has fetched: it keeps what it has.
    const bool again = fetching_ || fetched_ || fetch_failed_;
    Step(QStringLiteral("NewDataNotification"),
         again ? QStringLiteral("(callback) the signer accepted again; the signature is fetched already")
               : QStringLiteral("(callback) the signer accepted"));
    if (again) return;
    fetching_ = true;
    FetchInsideCallback();
    fetching_ = false;
    // Wakes WaitForSigner; outside the wait waiting_ is null, and the flags alone carry the
    // outcome.
    if (waiting_) waiting_->quit();
  };
  handlers.display_closing = [this](bool closing) {
    Step(QStringLiteral("DisplayClosing(%1)").arg(BooleanText(closing)),
         QStringLiteral("(callback) the capture window closes"));
    window_closed_ = true;
    // A close ends the wait, and WaitForSigner then reports it unless a fetch already succeeded.
    if (waiting_) waiting_->quit();
  };
  handlers.clear_current = [this] { OnClearCurrent(); };
  handlers.device_error = [this] {
    Step(QStringLiteral("DeviceErrorNotification"), QStringLiteral("(callback) the pad reported an error"));
  };
  // callbacks lives on Run's stack, so it is unregistered and callbacks_ is cleared before Run
  // returns; Road and the wait reach it through callbacks_.
  HostCallbackObject callbacks(names_, std::move(handlers));
  callbacks_ = &callbacks;
  if (!connection_.registerVirtualObject(HostCallbackObject::Path(), &callbacks)) {
    std::fprintf(stderr, "plumeta-host: cannot export the callback object\n");
    return 1;
  }

  // End runs whatever Road returned, so an object that was created is terminated and released
  // after any failure.
  bool signed_ok = Road();
  End();
  connection_.unregisterObject(HostCallbackObject::Path());
  callbacks_ = nullptr;
  // A failure recorded outside Road's return value, for example by a callback, still makes the
  // result not signed.
  if (!failure_.isEmpty()) signed_ok = false;
  Summary(signed_ok);
  return signed_ok ? 0 : 1;
}

bool ReferenceHost::Road() {
  // Summary uses this date to name the log file the object writes.
  created_on_ = QDate::currentDate();
  const QDBusMessage created =
      Send(names_.ClassObjectPath(), names_.ClassObjectInterface(), QStringLiteral("CreateInstance"), {});
  if (created.type() != QDBusMessage::ReplyMessage) {
    Step(QStringLiteral("CreateInstance"),
         QStringLiteral("FAILED %1: %2").arg(created.errorName(), created.errorMessage()));
    return Fail(QStringLiteral("no object (%1)").arg(created.errorMessage()));
  }
  // The reply's first argument is the new object's path; device_ sends every later call there.
  object_path_ = created.arguments().value(0).value<QDBusObjectPath>().path();
  device_.emplace(names_.edition(), object_path_, bus::ApartmentTransport(connection_, kCallMs));
  // The callbacks are the server's alone: the connection that made the object.
  callbacks_->AllowOnly(created.service());
  Step(QStringLiteral("CreateInstance"), object_path_);

  // Initialize gives the server the callback object's path on this connection.
  const auto initialized = Checked(device_->Initialize(QDBusObjectPath(HostCallbackObject::Path())));
  if (!initialized) return false;
  Step(QStringLiteral("Initialize(%1)").arg(HostCallbackObject::Path()), BooleanText(*initialized));
  if (!*initialized) return Fail(QStringLiteral("Initialize returned False"));

  const auto detected = Checked(device_->DetectDevice());
  if (!detected) return false;
  Step(QStringLiteral("DetectDevice"), BooleanText(*detected));
  if (!*detected) return Fail(QStringLiteral("no pad could be opened (DetectDevice returned False)"));

  const auto accepts = Checked(device_->AcceptsDisplayContent());
  if (!accepts) return false;
  Step(QStringLiteral("AcceptsDisplayContent"), BooleanText(*accepts));
  // Kept for the signer prompt and for showing the document again after a Clear.
  accepts_content_ = *accepts;
  // Content is set only on a pad that accepts it; the annotation and time stamp are always set.
  if (*accepts) {
    if (!Checked(device_->SetDisplayContent(options_.content))) return false;
    Step(QStringLiteral("SetDisplayContent"), Quoted(options_.content));
  }
  if (!Checked(device_->SetAnnotation(options_.annotation))) return false;
  Step(QStringLiteral("SetAnnotation"), Quoted(options_.annotation));
  const QString stamp = !options_.time_stamp.isEmpty()
                            ? options_.time_stamp
                            : QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  if (!Checked(device_->SetTimeStamp(stamp))) return false;
  Step(QStringLiteral("SetTimeStamp"), Quoted(stamp));

  const auto displayed = Checked(device_->Display());
  if (!displayed) return false;
  Step(QStringLiteral("Display"), BooleanText(*displayed));
  if (!*displayed) return Fail(QStringLiteral("Display returned False"));

  // The chain short-circuits: SaveResults runs only once a signature was fetched, and RoundTrip
  // only once the files are saved.
  return WaitForSigner() && SaveResults() && RoundTrip();
}

bool ReferenceHost::WaitForSigner() {
  Step(QStringLiteral("waiting for the signer"),
       QStringLiteral("up to %1 s: %2").arg(options_.timeout_s).arg(SignerPrompt(accepts_content_)));
  QEventLoop loop;
  QTimer deadline;
  // The deadline fires once, after timeout_s seconds, for example 120000 ms by default.
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  QTimer poll;
  // Each tick returns at once while an earlier tick's call or a redisplay is still out (polling_),
  // once the signature is fetched, or after a failure, so that the host never has two of its own
  // calls to the server out.
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (polling_ || fetched_ || !failure_.isEmpty()) return;
    // The redisplay asked for by ClearCurrent runs here, in a tick, instead of inside the server's
    // callback.
    if (redisplay_pending_) {
      ShowDocumentAgain();
      return;
    }
    polling_ = true;
    const auto ink = Checked(device_->NewDataCheck());
    polling_ = false;
    // A failed NewDataCheck ends the wait early.
    if (!ink) {
      loop.quit();
    } else if (*ink && !ink_seen_) {
      ink_seen_ = true;
      Step(QStringLiteral("NewDataCheck"), QStringLiteral("True (ink on the pad)"));
    }
  });
  waiting_ = &loop;
  deadline.start(options_.timeout_s * 1000);
  poll.start(kPollMs);
  // The callbacks may already have settled the outcome before the loop starts; exec would then
  // only wait for the deadline.
  if (!fetched_ && !fetch_failed_ && !window_closed_) loop.exec();
  waiting_ = nullptr;
  // The checks run in order: a recorded failure first, then a failed fetch, then success. A window
  // closed after a successful fetch still counts as signed.
  if (!failure_.isEmpty()) return false;
  if (fetch_failed_) return Fail(QStringLiteral("the signature could not be fetched"));
  if (fetched_) return true;
  if (window_closed_) return Fail(QStringLiteral("the signer closed the capture window"));
  return Fail(QStringLiteral("no signature within %1 s").arg(options_.timeout_s));
}

// Fetches pen data (type 1), a base64 image (type 3) at the requested size, and an image file, in
// that order. Any failed call sets fetch_failed_ and keeps nothing, and fetched_ is set only when
// all three calls succeed.
void ReferenceHost::FetchInsideCallback() {
  Fetched got;
  std::int32_t pen_type = 1;
  const auto pen = Checked(device_->GetSigData(pen_type, 0, 0));
  if (!pen) {
    fetch_failed_ = true;
    return;
  }
  got.pen_data = *pen;
  Step(QStringLiteral("  GetSigData(1)"), QStringLiteral("pen data, %1 characters").arg(got.pen_data.size()));
  std::int32_t image_type = 3;
  const auto image = Checked(device_->GetSigData(image_type, options_.image_width, options_.image_height));
  if (!image) {
    fetch_failed_ = true;
    return;
  }
  got.base64_image = *image;
  Step(QStringLiteral("  GetSigData(3)"),
       QStringLiteral("base64 image, %1 characters").arg(got.base64_image.size()));
  const auto file = Checked(device_->GetImage(options_.image_width, options_.image_height));
  if (!file) {
    fetch_failed_ = true;
    return;
  }
  got.image_file = *file;
  Step(QStringLiteral("  GetImage(%1,%2)").arg(options_.image_width).arg(options_.image_height),
       got.image_file.isEmpty() ? QStringLiteral("no file") : got.image_file);
  fetched_ = std::move(got);
}

bool ReferenceHost::SaveResults() {
  const Fetched& got = *fetched_;
  // Empty pen data means the signer accepted without signing, which ends the run as not signed.
  if (got.pen_data.isEmpty()) return Fail(QStringLiteral("the signer accepted an empty pad"));
  // The stem names every file of the run, for example signature-<yyyyMMdd-HHmmss-zzz>.txt, and the
  // milliseconds keep runs less than a second apart apart.
  stem_ = QStringLiteral("signature-") +
          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  const fs::path out = options_.out;
  pen_file_ = out / (stem_ + QStringLiteral(".txt")).toStdString();
  if (!WriteFile(pen_file_, got.pen_data.toUtf8()))
    return Fail(QStringLiteral("cannot write %1").arg(Path(pen_file_)));

  // AbortOnBase64DecodingErrors turns any invalid character into a failure instead of skipping it.
  const auto decoded =
      QByteArray::fromBase64Encoding(got.base64_image.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty())
    return Fail(QStringLiteral("GetSigData(3) gave no base64 image"));
  // The extension follows the decoded bytes: bytes starting with "BM" give <stem>-base64.bmp.
  base64_file_ = out / (stem_ + QStringLiteral("-base64") + ImageExtension(decoded.decoded)).toStdString();
  if (!WriteFile(base64_file_, decoded.decoded))
    return Fail(QStringLiteral("cannot write %1").arg(Path(base64_file_)));

  // The server removes its image files when the object terminates: the host keeps a copy.
  const auto image = files_.HostPath(got.image_file);
  // An empty image_file maps to no host path, so a GetImage that reported no file ends here.
  if (!image) return Fail(QStringLiteral("GetImage wrote no file"));
  // The copy keeps the extension of the server's file.
  image_copy_ = out / (stem_ + QString::fromStdString(image->extension().string())).toStdString();
  std::error_code ec;
  fs::copy_file(*image, image_copy_, fs::copy_options::overwrite_existing, ec);
  if (ec)
    return Fail(QStringLiteral("cannot copy %1: %2").arg(Path(*image), QString::fromStdString(ec.message())));

  signature_file_ = out / (stem_ + QStringLiteral(".sig")).toStdString();
  // Run has already checked that out lies on a drive, so this gives a name such as
  // C:\Tavex\Signed\<stem>.sig, through which the server writes the file itself.
  signature_windows_path_ = files_.WindowsPath(signature_file_).value_or(QString());
  return true;
}

// Binds the pen data to the document hash (SetSigData type 1) and saves a signature file. It then
// checks that another hash is refused, loads the file back under the right hash (type 2), and
// compares the pen data read back with the pen data signed.
bool ReferenceHost::RoundTrip() {
  const QString& pen = fetched_->pen_data;
  const auto bound = Checked(device_->SetSigData(1, pen, document_hash_));
  if (!bound) return false;
  Step(QStringLiteral("SetSigData(1)"),
       BooleanText(*bound) + QStringLiteral(" (pen data bound to the document hash)"));
  if (!*bound) return Fail(QStringLiteral("the pen data could not be bound to the document hash"));

  const auto saved = Checked(device_->SaveSigData(signature_windows_path_, document_hash_));
  if (!saved) return false;
  Step(QStringLiteral("SaveSigData"), BooleanText(*saved) + QStringLiteral(" -> ") + signature_windows_path_);
  if (!*saved) return Fail(QStringLiteral("the signature file could not be written"));

  if (!CheckRefusedUnderAnotherHash()) return false;

  const auto loaded = Checked(device_->SetSigData(2, signature_windows_path_, document_hash_));
  if (!loaded) return false;
  Step(QStringLiteral("SetSigData(2)"),
       BooleanText(*loaded) + QStringLiteral(" (loaded back under its hash)"));
  if (!*loaded) return Fail(QStringLiteral("the signature file did not load back"));

  std::int32_t pen_type = 1;
  const auto again = Checked(device_->GetSigData(pen_type, 0, 0));
  if (!again) return false;
  // An exact text comparison: any difference in the pen data read back fails the run.
  const bool same = *again == pen;
  Step(QStringLiteral("GetSigData(1)"),
       same ? QStringLiteral("the same pen data as signed") : QStringLiteral("OTHER pen data than signed"));
  return same || Fail(QStringLiteral("the signature file gave other pen data"));
}

QString ReferenceHost::SignerPrompt(bool shows_document) const {
  if (!shows_document) return QStringLiteral("sign on the pad, then press Accept on the capture window");
  // The setting is read from the registry files on each call.
  if (!files_.LcdButtonsOn(names_.edition())) {
    return QStringLiteral("read the text on the pad's LCD, sign, then press Accept on the capture window");
  }
  return QStringLiteral(
      "on the pad's LCD tap \"->\" to turn the text pages until the signing page shows, "
      "sign, then tap \"OK\" (or press Accept on the capture window)");
}

void ReferenceHost::OnClearCurrent() {
  Step(QStringLiteral("ClearCurrent"), QStringLiteral("(callback) the signer cleared the pad"));
  // The server is still inside its callback: the document is shown again from the wait.
  redisplay_pending_ = waiting_ != nullptr;
}

void ReferenceHost::ShowDocumentAgain() {
  redisplay_pending_ = false;
  // polling_ keeps poll ticks from starting a NewDataCheck while these calls are out.
  polling_ = true;
  // As at the start: open the pad (it may have been unplugged and plugged in
  // since, losing what its LCD held), give it the document and show it.
  const auto detected = Checked(device_->DetectDevice());
  std::optional<bool> displayed;
  if (detected && *detected) {
    Step(QStringLiteral("DetectDevice"), BooleanText(true));
    if (accepts_content_ && Checked(device_->SetDisplayContent(options_.content))) {
      Step(QStringLiteral("SetDisplayContent"), Quoted(options_.content));
    }
    // Display is tried only while no failure has been recorded.
    if (failure_.isEmpty()) displayed = Checked(device_->Display());
  } else if (detected) {
    Step(QStringLiteral("DetectDevice"),
         QStringLiteral("False (no pad: plug it in, then press Clear on the capture window)"));
  }
  polling_ = false;
  // A failure recorded by these calls ends the wait at once.
  if (!failure_.isEmpty()) {
    if (waiting_) waiting_->quit();
    return;
  }
  if (displayed) {
    Step(QStringLiteral("Display"), *displayed ? QStringLiteral("True (the document shown again)")
                                               : QStringLiteral("False (the pad did not come back)"));
  }
}

bool ReferenceHost::CheckRefusedUnderAnotherHash() {
  if (options_.person) {
    Step(QStringLiteral("SetSigData(2) other hash"),
         QStringLiteral("left out (a person is at the screen: the server would show its error box)"));
    return true;
  }
  // The hash of a fixed, different text, under which the file must not load.
  const QString other_hash = Sha256Hex(QStringLiteral("another document"));
  const auto other = Checked(device_->SetSigData(2, signature_windows_path_, other_hash));
  if (!other) return false;
  Step(QStringLiteral("SetSigData(2) other hash"),
       BooleanText(*other) + QStringLiteral(" (refused, as it must be)"));
  // A True here means the file is not bound to its hash, which fails the run.
  if (*other) return Fail(QStringLiteral("the signature file loaded under another document's hash"));
  return true;
}

void ReferenceHost::End() {
  // device_ is set only after CreateInstance succeeded, so there is nothing to end before that.
  if (!device_) return;
  if (Checked(device_->Terminate())) Step(QStringLiteral("Terminate"));
  // Release is tried even when Terminate failed.
  if (Checked(device_->Release())) Step(QStringLiteral("Release"));
}

void ReferenceHost::Summary(bool signed_ok) {
  auto line = [&](const char* what, const QString& text) {
    // The label is padded to 15 columns so that the values line up.
    std::fprintf(out_, "  %-15s %s\n", what, text.toUtf8().constData());
  };
  if (signed_ok) {
    std::fprintf(out_, "result: signed\n");
    line("pen data",
         QStringLiteral("%1 (%2 characters)").arg(Path(pen_file_)).arg(fetched_->pen_data.size()));
    line("base64 image", Path(base64_file_));
    line("image", QStringLiteral("%1 (a copy of %2)").arg(Path(image_copy_), fetched_->image_file));
    line("signature file",
         QStringLiteral("%1 (document hash %2)").arg(Path(signature_file_), document_hash_));
  } else {
    std::fprintf(out_, "result: not signed: %s\n", failure_.toUtf8().constData());
  }
  if (created_on_.isValid()) {
    const HostFiles::LogFile log = files_.Log(names_.edition(), created_on_);
    // Whether a log line names a file depends only on the build's LogEnabled setting, and the line
    // is printed for both outcomes.
    if (!log.enabled) {
      line("log", QStringLiteral("none (LogEnabled is not \"1\" in the build's settings)"));
    } else {
      line("log", Path(log.path));
    }
  }
  std::fflush(out_);
}

}  // namespace plumeta::host
