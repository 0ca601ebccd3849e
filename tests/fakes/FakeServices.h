#pragma once

// Small fakes of the platform services: code page, clock, session, message
// boxes, processes, object factory and picture loader.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/AnsiCodePage.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/ObjectFactory.h"
#include "platform/Picture.h"
#include "platform/Processes.h"
#include "platform/Session.h"

namespace plumeta::fakes {

// Windows-1252 as far as Latin-1 reaches, plus the euro sign; everything else becomes "?".
class FakeCodePage : public AnsiCodePage {
 public:
  std::string FromUnicode(StringView text) override {
    std::string out;
    for (char16_t c : text) {
      if (c == 0x20AC)
        out.push_back(static_cast<char>(0x80));
      else if (c < 0x100 && !(c >= 0x80 && c < 0xA0))
        out.push_back(static_cast<char>(c));
      else
        out.push_back('?');
    }
    return out;
  }
  String ToUnicode(std::string_view bytes) override {
    String out;
    for (char b : bytes) {
      const auto u = static_cast<unsigned char>(b);
      out.push_back(u == 0x80 ? char16_t{0x20AC} : static_cast<char16_t>(u));
    }
    return out;
  }
};

// A clock that moves only when the test says so.
class ManualClock : public Clock {
 public:
  std::int32_t tick = 1000;
  DateTime local{2026, 12, 14, 9, 30, 5, 0};
  DateTime utc{2026, 12, 14, 8, 30, 5, 123};
  int tick_reads = 0;

  // Moves the tick (wrapping as the real counter does) and the local time's seconds.
  void Advance(std::int64_t ms) {
    tick = static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) + static_cast<std::uint32_t>(ms));
  }
  std::int32_t TickCount() override {
    ++tick_reads;
    return tick;
  }
  DateTime LocalNow() override { return local; }
  DateTime UtcNow() override { return utc; }
};

class FakeSession : public Session {
 public:
  String user = u"signer";
  bool fail = false;
  String UserName() override {
    if (fail) Raise(err::kPermissionDenied);
    return user;
  }
};

// Records every box; the Yes/No question answers from a queue (No when empty).
class RecordingMessageBoxes : public MessageBoxes {
 public:
  struct Box {
    enum Kind { kPlain, kWarning, kQuestion } kind;
    String title;  // empty for plain boxes and questions (the application title)
    String text;
    friend bool operator==(const Box&, const Box&) = default;
  };
  std::vector<Box> boxes;
  std::deque<bool> answers;

  void ShowPlain(const String& text) override { boxes.push_back({Box::kPlain, {}, text}); }
  void ShowWarning(const String& title, const String& text) override {
    boxes.push_back({Box::kWarning, title, text});
  }
  bool AskYesNo(const String& text) override {
    boxes.push_back({Box::kQuestion, {}, text});
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  // Returns the texts of all boxes, in order.
  std::vector<String> Texts() const {
    std::vector<String> out;
    for (const auto& b : boxes) out.push_back(b.text);
    return out;
  }
};

// Starts nothing; records each start and answers with a scripted exit code.
// A child started while `never_ends` is set runs until it is killed: WaitFor
// times out, and Wait throws std::logic_error, since it would never return.
class FakeProcesses : public Processes {
 public:
  struct Start_ {
    String program;
    String command_line;
  };
  // What the started children were asked, in order.
  struct ChildCalls {
    std::vector<std::int32_t> wait_for;  // the time-out of each WaitFor
    int kills = 0;
  };
  std::vector<Start_> starts;
  bool start_fails = false;
  bool never_ends = false;
  std::int32_t exit_code = 0;
  std::shared_ptr<ChildCalls> calls = std::make_shared<ChildCalls>();

  std::unique_ptr<ChildProcess> Start(StringView program, StringView command_line) override {
    starts.push_back({String(program), String(command_line)});
    if (start_fails) return nullptr;
    return std::make_unique<Child>(exit_code, never_ends, calls);
  }

 private:
  class Child : public ChildProcess {
   public:
    Child(std::int32_t code, bool never_ends, std::shared_ptr<ChildCalls> calls)
        : code_(code), running_(never_ends), calls_(std::move(calls)) {}
    void Wait() override {
      if (running_) throw std::logic_error("FakeProcesses: Wait on a child that never ends");
    }
    bool WaitFor(std::int32_t milliseconds) override {
      calls_->wait_for.push_back(milliseconds);
      return !running_;
    }
    void Kill() override {
      ++calls_->kills;
      if (!running_) return;
      running_ = false;
      code_ = -1;
    }
    std::int32_t ExitCode() override {
      Wait();
      return code_;
    }

   private:
    std::int32_t code_;
    bool running_;
    std::shared_ptr<ChildCalls> calls_;
  };
};

// Creates objects from factories registered by ProgID (compared without case).
class FakeObjectFactory : public ObjectFactory {
 public:
  std::vector<String> created;
  void Register(StringView prog_id, std::function<ObjectRef()> make) {
    makers_[ToUpperAscii(prog_id)] = std::move(make);
  }
  ObjectRef CreateObject(StringView prog_id) override {
    auto m = makers_.find(ToUpperAscii(prog_id));
    if (m == makers_.end()) Raise(err::kCannotCreateObject);
    created.push_back(String(prog_id));
    return m->second();
  }

 private:
  std::map<String, std::function<ObjectRef()>> makers_;
};

// Reads the width and height of BMP bytes; anything else is no picture.
class FakePictureLoader : public PictureLoader {
 public:
  class FakePicture : public Picture {
   public:
    FakePicture(std::int32_t w, std::int32_t h) : w_(w), h_(h) {}
    std::int32_t Width() const override { return w_; }
    std::int32_t Height() const override { return h_; }

   private:
    std::int32_t w_, h_;
  };
  std::shared_ptr<Picture> Load(const std::vector<std::uint8_t>& bytes) override {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    auto i32 = [&](std::size_t at) {
      return static_cast<std::int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                       (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
    };
    return std::make_shared<FakePicture>(i32(18), i32(22));
  }
};

}  // namespace plumeta::fakes
