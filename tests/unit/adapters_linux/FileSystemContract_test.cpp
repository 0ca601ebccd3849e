// The file system suite against the in-memory fake and the drive-mapped
// folders.
#include "contract/FileSystemContract.h"

#include "TempRoot.h"
#include "adapters/posix/DriveMappedFileSystem.h"
#include "fakes/FakeFileSystem.h"

namespace plumeta::contract {
namespace {

struct FakeFileSystemImpl {
  fakes::FakeFileSystem files;
  String folder = u"C:\\";
};

struct DriveMappedImpl {
  testing_support::TempRoot root;
  adapters::DriveMappedFileSystem files{adapters::MachineRoot(root.Path())};
  String folder = u"C:\\";
};

using Implementations = ::testing::Types<FakeFileSystemImpl, DriveMappedImpl>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, FileSystemContract, Implementations);

}  // namespace
}  // namespace plumeta::contract
