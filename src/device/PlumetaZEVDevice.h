#pragma once

#include <cstdint>
#include <memory>

#include "automation/Text.h"
#include "automation/Variant.h"
#include "capture/SignCaptureFormEvents.h"
#include "platform/SignatureHost.h"

namespace plumeta {

struct GlobalVars;
class SignCaptureForm;

// The device object a host creates: it implements the host's signature-device
// interface (the edition's `ISigDevice` or `IESigDevice`), owns the capture
// window and a window-less pad control that renders images, turns the
// window's events into calls of the host's callback object and answers every
// host call. Every method traps its own errors; no failure reaches the host,
// only the method's result.
//
// Owned through shared_ptr. A host call may arrive while a window handler
// waits in a host callback, and a callback may terminate or release the object;
// whoever calls in holds the object for the duration of the call.
class PlumetaZEVDevice : public std::enable_shared_from_this<PlumetaZEVDevice>, public SignCaptureFormEvents {
 public:
  // The creation step: reads the settings into the process-wide state, starts a
  // new log and makes the log and image folders.
  explicit PlumetaZEVDevice(GlobalVars& globals);
  ~PlumetaZEVDevice() override;
  PlumetaZEVDevice(const PlumetaZEVDevice&) = delete;
  PlumetaZEVDevice& operator=(const PlumetaZEVDevice&) = delete;

  // --- The host interface, in slot order.
  bool Initialize(SignatureHostRef SignatureHost);
  bool DetectDevice();
  String GetImage(std::int32_t ImageXSize, std::int32_t ImageYSize);
  bool NewDataCheck();
  bool SaveSigData(const String& i_SigPath, const String& DocumentHash);
  // `DataType` 0 comes back as 1.
  String GetSigData(std::int32_t& DataType, std::int32_t ImageXSize, std::int32_t ImageYSize);
  bool SetSigData(std::int32_t DataType, const String& data, const String& DocumentHash);
  void Terminate();
  void ClearPadDisplay();
  bool AcceptsDisplayContent();
  void SetDisplayContent(String& RHS);
  bool Display();
  void Hide();
  void SetAnnotation(const String& newAnnotation);
  void SetTimeStamp(const String& newTimeStamp);
  String TimeStamp();
  void DisableCapture();
  bool ActivelySigning();
  Variant DoCommand(const String& FunctionName, const Variant& Attachment1, const Variant& Attachment2,
                    const Variant& Attachment3);

  // --- The default interface's method; also the handler of the window's RetriggerNewData.
  void m_SignCaptureForm_RetriggerNewData();

  // --- Handlers of the window's events.
  void m_SignCaptureForm_NextClicked();
  void m_SignCaptureForm_UpdateSignCaptureFormState();
  void m_SignCaptureForm_PreviousClicked();
  void m_SignCaptureForm_AcceptClicked();
  void m_SignCaptureForm_ClearClicked();
  void m_SignCaptureForm_UserClosingDisplay();
  void m_SignCaptureForm_ErrorNotification();
  void m_SignCaptureForm_NewDataNotification();

  // --- The class's own routines.
  void SetTheSigWindow();
  // Removes from the image folder this user's temporary image files (of any
  // image format) that a writer which ended before finishing left behind;
  // silent, as the folder's sweep is no step of the caller.
  void RemoveAbandonedImageTemporaries();
  // Returns whether the pad is usable; waits for a disconnected LCD pad, asking the signer when `AskUser`.
  bool ReconnectIfNeeded(const bool& AskUser);
  // Runs the port finder; returns the COM port, or 0.
  std::int32_t FindVCPPort();
  // Starts a program without a window, waits for it and returns its exit code (-1 when it did not start).
  std::int32_t ExecCmd(const String& program, const String& arguments, std::int32_t creation_flags);
  void ClearTheLCD();
  void SetButtonStates();
  String GetSigFingerprintData(std::int32_t& DataType, std::int32_t ImageXSize, std::int32_t ImageYSize);

  // --- Members, in declaration order.
  std::shared_ptr<SignCaptureForm> m_SignCaptureForm;
  std::int16_t m_NewDataFlags = 0;
  String m_Annotation;
  String m_WindowsFolder;
  String m_RootFolder;
  ObjectRef m_ImageCtrl;
  SignatureHostRef m_Host;
  String m_SavedSigString;
  std::int16_t m_ScaledHeight = 0;
  bool m_LastFP = false;
  std::int16_t m_LastPoints = 0;
  bool m_LastFPActive = false;
  std::int16_t m_LastPointsActive = 0;

 private:
  // SignCaptureFormEvents: the window's events reach the handlers.
  void NextClicked() override { m_SignCaptureForm_NextClicked(); }
  void UpdateSignCaptureFormState() override { m_SignCaptureForm_UpdateSignCaptureFormState(); }
  void PreviousClicked() override { m_SignCaptureForm_PreviousClicked(); }
  void AcceptClicked() override { m_SignCaptureForm_AcceptClicked(); }
  void ClearClicked() override { m_SignCaptureForm_ClearClicked(); }
  void UserClosingDisplay() override { m_SignCaptureForm_UserClosingDisplay(); }
  void ErrorNotification() override { m_SignCaptureForm_ErrorNotification(); }
  void NewDataNotification() override { m_SignCaptureForm_NewDataNotification(); }
  void RetriggerNewData() override { m_SignCaptureForm_RetriggerNewData(); }

  // The label of a host-interface procedure: the edition's prefix and the method's name.
  String Label(StringView method) const;

  GlobalVars& globals_;
};

}  // namespace plumeta
