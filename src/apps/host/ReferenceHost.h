#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QString>
#include <QVariantList>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "HostFiles.h"
#include "HostOptions.h"
#include "adapters/qt/dbus/BusNames.h"

namespace plumeta::host {

class HostCallbackObject;

// The road of one signing, driven through the bus as a host application
// drives it: create an object, Initialize it with the host's callback object,
// DetectDevice, SetDisplayContent / SetAnnotation / SetTimeStamp, Display,
// wait for the signer (polling NewDataCheck meanwhile); inside the server's
// NewDataNotification fetch the pen data (GetSigData 1), a base64 image
// (GetSigData 3) and an image file (GetImage); then bind the pen data to the
// document hash (SetSigData 1), export it as a signature file (SaveSigData),
// load that back (SetSigData 2: refused under another hash, then accepted),
// Terminate and Release. Every step prints one line as it goes; at the end the
// host prints what it received and where the files are.
//
// Every call waits as an apartment does (the server calls back while the
// host waits), each bounded; the wait for the signer is bounded by the
// options' timeout.
class ReferenceHost {
 public:
  // How long one call to the server may take.
  static constexpr int kCallMs = 60000;
  // How often the host polls NewDataCheck while it waits for the signer.
  static constexpr int kPollMs = 500;

  ReferenceHost(HostOptions options, QDBusConnection connection, std::FILE* out);

  // Runs the road; returns the exit status (0: signed, 1: not signed).
  int Run();

 private:
  // What the signer's acceptance brought.
  struct Fetched {
    QString pen_data;
    QString base64_image;
    QString image_file;
  };

  // One call to the device object (or the class object when `path` is given);
  // prints a failure and returns nothing when it fails.
  std::optional<QVariantList> Call(const QString& member, const QVariantList& arguments = {});
  std::optional<bool> CallBoolean(const QString& member, const QVariantList& arguments = {});
  QDBusMessage Send(const QString& path, const QString& interface, const QString& member,
                    const QVariantList& arguments);

  // Prints one step: its name and what came of it.
  void Step(const QString& name, const QString& what = QString());
  // Prints why the signing did not go through; returns false.
  bool Fail(const QString& why);

  bool Road();
  bool WaitForSigner();
  void FetchInsideCallback();
  bool SaveResults();
  bool RoundTrip();
  void End();
  void Summary(bool signed_ok);

  HostOptions options_;
  QDBusConnection connection_;
  std::FILE* out_;
  bus::BusNames names_;
  HostFiles files_;
  QString object_path_;
  QString document_hash_;
  QString stem_;
  std::optional<Fetched> fetched_;
  bool fetching_ = false;
  bool fetch_failed_ = false;
  bool window_closed_ = false;
  bool ink_seen_ = false;
  bool polling_ = false;
  QEventLoop* waiting_ = nullptr;
  // The callback object while Run exports it.
  HostCallbackObject* callbacks_ = nullptr;
  QDate created_on_;
  // The files the host leaves.
  std::filesystem::path pen_file_, base64_file_, image_copy_, signature_file_;
  QString signature_windows_path_;
  QString failure_;
};

}  // namespace plumeta::host
