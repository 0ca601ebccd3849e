// The registry suite against the in-memory fake and the .reg file store.
#include "contract/RegistryContract.h"

#include "TempRoot.h"
#include "adapters/posix/IconvCodePage.h"
#include "adapters/posix/MachineRoot.h"
#include "adapters/posix/RegFileRegistry.h"
#include "fakes/FakeRegistry.h"

namespace plumeta::contract {
namespace {

struct FakeRegistryImpl {
  fakes::FakeRegistry registry;
};

struct RegFileRegistryImpl {
  testing_support::TempRoot root;
  adapters::IconvCodePage codepage;
  adapters::RegFileRegistry registry{adapters::MachineRoot(root.Path()).RegistryFolder(), codepage};
};

using Implementations = ::testing::Types<FakeRegistryImpl, RegFileRegistryImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, RegistryContract, Implementations);

}  // namespace
}  // namespace plumeta::contract
