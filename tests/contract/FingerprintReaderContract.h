#pragma once

// What every fingerprint reader promises the program: its members are reached
// by name without regard to case, a capture gives the finger's BMP bytes as a
// byte array counted from 0, and any other member, a property put or a call
// by dispatch id fails with 438; a member called without its arguments fails
// with 5.
//
// A test file instantiates the suite with its makers: each is a type with
//   std::shared_ptr<FingerprintReader> Make()   a connected reader whose finger is kFingerprintBytes
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "automation/AutomationError.h"
#include "automation/ByteArray.h"
#include "automation/Conversions.h"
#include "helpers/ErrorOf.h"
#include "platform/FingerprintReader.h"

namespace plumeta::contract {

// The finger every maker's reader captures: the start of a BMP file.
inline const std::vector<std::uint8_t> kFingerprintBytes{'B', 'M', 1, 2, 3};

template <class Maker>
class FingerprintReaderContract : public ::testing::Test {
 protected:
  Maker maker;
};

TYPED_TEST_SUITE_P(FingerprintReaderContract);

TYPED_TEST_P(FingerprintReaderContract, MembersByNameWithoutCase) {
  const ObjectRef reader = this->maker.Make();
  EXPECT_TRUE(CBool(CallByName(reader, u"ConnectQuery")));
  EXPECT_TRUE(CBool(CallByName(reader, u"connectquery")));
  CallByName(reader, u"SetWindowPosMode", {std::int16_t{1}});
  CallByName(reader, u"SETWINDOWPOS", {64.0, -110.5});
  const Variant captured = CallByName(reader, u"GetBmpBufferBytes");
  ASSERT_TRUE(std::holds_alternative<ByteArray>(captured));
  EXPECT_EQ(std::get<ByteArray>(captured).Bytes(), kFingerprintBytes);
  EXPECT_EQ(std::get<ByteArray>(captured).LBound(), 0);
}

TYPED_TEST_P(FingerprintReaderContract, AnythingElseIs438) {
  using testing_support::ErrorOf;
  const ObjectRef reader = this->maker.Make();
  std::vector<Variant> none;
  EXPECT_EQ(ErrorOf([&] { CallByName(reader, u"Capture"); }), err::kNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { PutByName(reader, u"ConnectQuery", true); }), err::kNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { reader->InvokeById(1, InvokeKind::Method, none); }), err::kNoSuchMember);
  // A member called without its arguments fails instead of reading past them.
  EXPECT_EQ(ErrorOf([&] { CallByName(reader, u"SetWindowPos", {1.0}); }), err::kInvalidProcedureCall);
}

REGISTER_TYPED_TEST_SUITE_P(FingerprintReaderContract, MembersByNameWithoutCase, AnythingElseIs438);

}  // namespace plumeta::contract
