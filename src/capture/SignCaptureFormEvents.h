#pragma once

namespace plumeta {

// The nine events the capture window raises, in their declaration order. None
// carries arguments. Raising an event runs the handler to its end before the
// window goes on; a window without a connected handler raises nothing.
class SignCaptureFormEvents {
 public:
  virtual ~SignCaptureFormEvents() = default;

  virtual void NextClicked() = 0;
  virtual void UpdateSignCaptureFormState() = 0;
  virtual void PreviousClicked() = 0;
  virtual void AcceptClicked() = 0;
  virtual void ClearClicked() = 0;
  virtual void UserClosingDisplay() = 0;
  virtual void ErrorNotification() = 0;
  virtual void NewDataNotification() = 0;
  virtual void RetriggerNewData() = 0;
};

}  // namespace plumeta
