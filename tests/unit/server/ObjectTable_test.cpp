// The object table of a server process with fake objects and hand-moved
// timers: numbering, calls that hold their object, owners that leave (during a
// call, during a creation), the last object, the idle exit, a lost connection.

#include "server/ObjectTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "fakes/ManualServerTimers.h"
#include "helpers/ErrorOf.h"

namespace plumeta::server {
namespace {

using Log = std::vector<std::string>;
using testing_support::ErrorOf;

// An object that notes its Terminate in the shared log, and may run something then.
class RecordingObject : public ServedObject {
 public:
  RecordingObject(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Terminate() override {
    log_.push_back("terminate " + name_);
    if (on_terminate) on_terminate();
  }
  std::function<void()> on_terminate;

 private:
  Log& log_;
  std::string name_;
};

class RecordingEvents : public ObjectTableEvents {
 public:
  explicit RecordingEvents(Log& log) : log_(log) {}
  void Created(std::uint64_t number, const Owner& owner) override {
    log_.push_back("created " + std::to_string(number) + " for " + owner);
  }
  void Released(std::uint64_t number, bool owner_left) override {
    log_.push_back((owner_left ? "ended " : "released ") + std::to_string(number));
  }
  void Finish() override { log_.push_back("finish"); }

 private:
  Log& log_;
};

class ObjectTableTest : public ::testing::Test {
 protected:
  explicit ObjectTableTest(ObjectTable::Options options = {})
      : table_(std::make_unique<ObjectTable>(timers_, events_, options)) {
    table_->Start();
  }

  ObjectTable& table() { return *table_; }

  // Creates an object for `owner`, named "#<k>" for the k-th creation step,
  // running `during` inside the step (as a step that waits in a box lets
  // things happen).
  std::uint64_t Create(const Owner& owner, const std::function<void()>& during = {}) {
    return table().Create(owner, [&]() -> std::shared_ptr<ServedObject> {
      auto object = std::make_shared<RecordingObject>(log_, "#" + std::to_string(++steps_));
      objects_.push_back(object);
      if (during) during();
      return object;
    });
  }

  RecordingObject& Object(int k) { return *objects_.at(static_cast<std::size_t>(k - 1)).lock(); }
  std::weak_ptr<RecordingObject> Weak(int k) { return objects_.at(static_cast<std::size_t>(k - 1)); }

  Log log_;
  fakes::ManualServerTimers timers_;
  RecordingEvents events_{log_};
  std::unique_ptr<ObjectTable> table_;
  int steps_ = 0;
  std::vector<std::weak_ptr<RecordingObject>> objects_;
};

TEST_F(ObjectTableTest, NumbersStartAtOneAndAreNeverGivenAgain) {
  EXPECT_EQ(Create("A"), 1u);
  EXPECT_EQ(Create("A"), 2u);
  EXPECT_TRUE(table().Release(2));
  EXPECT_FALSE(table().Release(2));
  EXPECT_EQ(Create("B"), 3u);
  EXPECT_EQ(table().Count(), 2u);
  ASSERT_NE(table().OwnerOf(3), nullptr);
  EXPECT_EQ(*table().OwnerOf(1), "A");
  EXPECT_EQ(*table().OwnerOf(3), "B");
  for (const std::uint64_t none : {0u, 2u, 4u}) {
    EXPECT_EQ(table().OwnerOf(none), nullptr) << none;
    EXPECT_EQ(table().Hold(none), nullptr) << none;
  }
  // A release by the owner does not terminate.
  EXPECT_EQ(log_, (Log{"created 1 for A", "created 2 for A", "released 2", "created 3 for B"}));
}

// A call holds its object: whatever ends the object inside the call, the
// table forgets it at once but the object lives until the call lets go.
TEST_F(ObjectTableTest, ACallHoldsItsObjectThroughWhateverEndsItInside) {
  const struct {
    const char* what;
    std::function<void(ObjectTable&)> inside;
    Log log;
  } cases[] = {
      {"released by its owner", [](ObjectTable& t) { t.Release(1); }, {"released 1", "finish"}},
      {"its owner leaves", [](ObjectTable& t) { t.OwnerLeft("A"); }, {"terminate #1", "ended 1", "finish"}},
      {"the connection is lost",
       [](ObjectTable& t) { t.ConnectionLost(); },
       {"terminate #1", "ended 1", "finish"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    fakes::ManualServerTimers timers;
    RecordingEvents events(log);
    ObjectTable table(timers, events, {});
    table.Create("A", [&] { return std::make_shared<RecordingObject>(log, "#1"); });
    log.clear();
    std::shared_ptr<ServedObject> held = table.Hold(1);
    ASSERT_NE(held, nullptr);
    const std::weak_ptr<ServedObject> weak = held;
    c.inside(table);
    EXPECT_EQ(table.Hold(1), nullptr);
    EXPECT_EQ(table.OwnerOf(1), nullptr);
    EXPECT_FALSE(weak.expired());  // still the call's
    held.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log, c.log);
  }
}

TEST_F(ObjectTableTest, AnOwnerThatLeavesHasEachOfItsObjectsTerminatedThenReleased) {
  Create("A");
  Create("A");
  Create("B");
  log_.clear();
  table().OwnerLeft("A");
  EXPECT_EQ(log_, (Log{"terminate #1", "ended 1", "terminate #2", "ended 2"}));
  EXPECT_TRUE(Weak(1).expired());  // released, not only forgotten
  EXPECT_EQ(table().Count(), 1u);
  table().OwnerLeft("A");
  table().OwnerLeft("C");
  ASSERT_TRUE(table().Release(3));
  EXPECT_EQ(log_, (Log{"terminate #1", "ended 1", "terminate #2", "ended 2", "released 3", "finish"}));
}

// Terminate may wait, and whatever comes in meanwhile (the same owner's
// leaving seen again, the connection lost) neither terminates an object twice
// nor releases it twice.
TEST_F(ObjectTableTest, WhatComesInDuringTerminateEndsNothingTwice) {
  Create("A");
  Create("A");
  Create("B");
  Object(1).on_terminate = [&] {
    table().OwnerLeft("A");
    table().ConnectionLost();
  };
  log_.clear();
  table().OwnerLeft("A");
  EXPECT_EQ(log_,
            (Log{"terminate #1", "terminate #2", "ended 2", "terminate #3", "ended 3", "finish", "ended 1"}));
  EXPECT_EQ(table().Count(), 0u);
}

TEST_F(ObjectTableTest, AnOwnerThatLeavesDuringItsCreationGetsItsObjectEnded) {
  // The step waits in a box while its owner leaves; another owner's leaving
  // passes it by.
  EXPECT_EQ(Create("A", [&] { table().OwnerLeft("B"); }), 1u);
  EXPECT_EQ(Create("B", [&] { table().OwnerLeft("B"); }), 2u);
  EXPECT_EQ(log_, (Log{"created 1 for A", "created 2 for B", "terminate #2", "ended 2"}));
  EXPECT_TRUE(Weak(2).expired());
  EXPECT_EQ(table().Count(), 1u);

  // Nested: B's creation runs inside A's, and A leaves during B's.
  log_.clear();
  Create("A", [&] { Create("B", [&] { table().OwnerLeft("A"); }); });
  EXPECT_EQ(log_, (Log{"terminate #1", "ended 1", "created 3 for B", "created 4 for A", "terminate #3",
                       "ended 4"}));
}

TEST_F(ObjectTableTest, TheLastObjectGoneFinishesOnceAndLaterCreationsGet429) {
  Create("A");
  Create("B");
  table().OwnerLeft("A");
  EXPECT_FALSE(table().Finished());
  ASSERT_TRUE(table().Release(2));
  EXPECT_TRUE(table().Finished());
  table().OwnerLeft("B");
  table().ConnectionLost();
  timers_.Advance(3600000);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "finish"), 1);
  EXPECT_EQ(log_.back(), "finish");
  const int steps = steps_;
  EXPECT_EQ(ErrorOf([&] { Create("C"); }), err::kCannotCreateObject);
  EXPECT_EQ(steps_, steps);  // refused before its step
}

// The last object going while a creation step runs ends nothing: the new
// object keeps the server, or, when the step fails, the server finishes then.
TEST_F(ObjectTableTest, TheLastObjectGoingDuringACreationWaitsForTheCreation) {
  Create("A");
  EXPECT_EQ(Create("B", [&] { table().Release(1); }), 2u);
  EXPECT_FALSE(table().Finished());
  EXPECT_EQ(ErrorOf([&] {
              table().Create("B", [&]() -> std::shared_ptr<ServedObject> {
                table().Release(2);
                EXPECT_FALSE(table().Finished());
                return nullptr;
              });
            }),
            err::kCannotCreateObject);
  EXPECT_TRUE(table().Finished());
}

TEST_F(ObjectTableTest, AFailedCreationStepUsesNoNumberAndItsErrorPassesThrough) {
  EXPECT_EQ(ErrorOf([&] {
              table().Create("A", []() -> std::shared_ptr<ServedObject> { Raise(err::kFileNotFound); });
            }),
            err::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { table().Create("A", [] { return nullptr; }); }), err::kCannotCreateObject);
  EXPECT_THROW(table().Create("A", []() -> std::shared_ptr<ServedObject> { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_FALSE(table().Finished());  // nothing was ever created
  EXPECT_EQ(Create("A"), 1u);
  EXPECT_EQ(log_, (Log{"created 1 for A"}));
}

TEST_F(ObjectTableTest, ALostConnectionEndsEveryObjectAndFinishes) {
  Create("A");
  Create("B");
  log_.clear();
  table().ConnectionLost();
  EXPECT_EQ(log_, (Log{"terminate #1", "ended 1", "terminate #2", "ended 2", "finish"}));
  EXPECT_EQ(table().Count(), 0u);
}

TEST_F(ObjectTableTest, ALostConnectionEndsTheObjectOfACreationStillRunning) {
  EXPECT_EQ(Create("A", [&] { table().ConnectionLost(); }), 1u);
  EXPECT_EQ(log_, (Log{"finish", "created 1 for A", "terminate #1", "ended 1"}));
  EXPECT_TRUE(Weak(1).expired());
}

TEST_F(ObjectTableTest, ALostConnectionFinishesAServerWithoutObjects) {
  table().ConnectionLost();
  EXPECT_EQ(log_, (Log{"finish"}));
}

TEST_F(ObjectTableTest, TheTableLetsGoOfItsObjectsWithoutTerminatingThem) {
  Create("A");
  Create("B");
  log_.clear();
  table_.reset();
  EXPECT_TRUE(Weak(1).expired());
  EXPECT_TRUE(Weak(2).expired());
  EXPECT_EQ(log_, Log{});
}

class ActivatedTableTest : public ObjectTableTest {
 protected:
  ActivatedTableTest() : ObjectTableTest({.activated = true, .idle_exit_ms = 30000}) {}
};

TEST_F(ActivatedTableTest, WithoutACreationWithinTheIdleTimeTheServerFinishes) {
  timers_.Advance(29999);
  EXPECT_FALSE(table().Finished());
  timers_.Advance(1);
  EXPECT_EQ(log_, (Log{"finish"}));
  EXPECT_EQ(ErrorOf([&] { Create("A"); }), err::kCannotCreateObject);
}

TEST_F(ActivatedTableTest, ACreationStopsTheIdleTime) {
  timers_.Advance(29999);
  Create("A");
  EXPECT_EQ(timers_.PendingCount(), 0u);
  timers_.Advance(3600000);
  EXPECT_FALSE(table().Finished());
  // A creation that fails after an object existed does not bring it back.
  EXPECT_EQ(ErrorOf([&] { table().Create("B", [] { return nullptr; }); }), err::kCannotCreateObject);
  EXPECT_EQ(timers_.PendingCount(), 0u);
}

// A failed first creation does not leave the server waiting for ever: the
// idle time starts again.
TEST_F(ActivatedTableTest, AFailedFirstCreationStartsTheIdleTimeAgain) {
  timers_.Advance(20000);
  EXPECT_EQ(ErrorOf([&] { table().Create("A", [] { return nullptr; }); }), err::kCannotCreateObject);
  timers_.Advance(29999);
  EXPECT_FALSE(table().Finished());
  timers_.Advance(1);
  EXPECT_TRUE(table().Finished());
}

TEST_F(ObjectTableTest, AServerStartedByHandWaitsForItsFirstObject) {
  EXPECT_EQ(timers_.PendingCount(), 0u);
  timers_.Advance(3600000);
  EXPECT_FALSE(table().Finished());
  EXPECT_EQ(Create("A"), 1u);
}

}  // namespace
}  // namespace plumeta::server
