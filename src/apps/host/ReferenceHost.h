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
#include "adapters/qt/dbus/DeviceProxy.h"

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

  // Why the signing did not go through (empty when it did), as a person reads it.
  const QString& Failure() const { return failure_; }

 private:
  // What the signer's acceptance brought.
  struct Fetched {
    QString pen_data;
    QString base64_image;
    QString image_file;
  };

  // The result of a call to the device object, or nothing when it failed
  // (printed as a step); for a member without a result, whether it succeeded.
  template <class T>
  std::optional<T> Checked(const bus::Reply<T>& reply) {
    if (!Succeeded(reply.member, reply.message)) return std::nullopt;
    return reply.value;
  }
  bool Checked(const bus::Reply<void>& reply) { return Succeeded(reply.member, reply.message); }
  // Returns whether a reply is no error; prints and keeps the failure otherwise.
  bool Succeeded(const QString& member, const QDBusMessage& reply);
  // One call to the class object.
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
  // What the signer is asked to do on the pad, by the settings and the LCD.
  QString SignerPrompt(bool shows_document) const;
  // The signer cleared the pad (ClearCurrent): the server has cleared the LCD
  // and leaves the redraw to the host, which shows the document again once
  // the callback has returned.
  void OnClearCurrent();
  void ShowDocumentAgain();
  // Whether a signature file is refused under another document's hash; the
  // server answers that with its error box, so the check is left out while a
  // person is at the screen. False when the check itself failed.
  bool CheckRefusedUnderAnotherHash();

  HostOptions options_;
  QDBusConnection connection_;
  std::FILE* out_;
  bus::BusNames names_;
  HostFiles files_;
  QString object_path_;
  // The device object, once created.
  std::optional<bus::DeviceProxy> device_;
  QString document_hash_;
  QString stem_;
  std::optional<Fetched> fetched_;
  bool fetching_ = false;
  bool fetch_failed_ = false;
  bool window_closed_ = false;
  bool ink_seen_ = false;
  bool polling_ = false;
  bool accepts_content_ = false;
  bool redisplay_pending_ = false;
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
