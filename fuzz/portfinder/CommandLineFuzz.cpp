// Feeds command lines (arguments separated by zero bytes) to a whole run of the
// port finder over a small fixed set of devices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/Zolnar/LinuxExitStatus.h"
#include "portfinder/PortCriteria.h"
#include "portfinder/Zolnar.h"

namespace {

using namespace plumeta::portfinder;

// Discards all output, so fuzz runs print nothing.
class NullConsole final : public Console {
 public:
  void Out(std::string_view) override {}
  void Err(std::string_view) override {}
};

// A fixed device set: three records are listed, and Open hands out pointers into ports_, so
// GetComPortNumber reports 7, -1 and 9 for devices 0, 1 and 2.
class ThreeDevices final : public D2xx {
 public:
  D2XX_STATUS GetLibraryVersion(std::uint32_t& version) override {
    version = 0x030216;
    return D2XX_OK;
  }
  D2XX_STATUS CreateDeviceInfoList(std::uint32_t& count) override {
    count = 3;
    return D2XX_OK;
  }
  D2XX_STATUS GetDeviceInfoList(DeviceListNode* records, std::uint32_t& count) override {
    // Fills at most three records, and never more than the caller's count.
    for (std::uint32_t i = 0; i < count && i < 3; ++i) {
      // Clears the record first, so the bytes after the copied serial stay zero, since copy writes
      // no terminator.
      records[i] = DeviceListNode{};
      records[i].Flags = i == 2 ? 1 : 2;
      records[i].ID = i == 0 ? 0x04036001 : 0x04037110;
      // Device 0 alone gets a distinct serial; devices 1 and 2 share the same one.
      std::string serial = i == 0 ? "TAVEXBSB" : "OTHER";
      serial.copy(records[i].SerialNumber, serial.size());
    }
    return D2XX_OK;
  }
  D2XX_STATUS Open(int index, D2XX_HANDLE& handle) override {
    handle = &ports_[index];
    return D2XX_OK;
  }
  D2XX_STATUS GetComPortNumber(D2XX_HANDLE handle, std::int32_t& port) override {
    port = *static_cast<int*>(handle);
    return D2XX_OK;
  }
  D2XX_STATUS EeRead(D2XX_HANDLE, EepromProgramData& data) override {
    std::string("Tavex").copy(data.Manufacturer, 5);
    return D2XX_OK;
  }
  D2XX_STATUS GetDriverVersion(D2XX_HANDLE, std::uint32_t& version) override {
    version = 0x020c1c;
    return D2XX_OK;
  }
  D2XX_STATUS Close(D2XX_HANDLE) override { return D2XX_OK; }

 private:
  int ports_[3] = {7, -1, 9};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Splits the input at zero bytes after the program name, e.g. "-x\0y" gives {"Zolnar", "-x",
  // "y"}. The last piece is always appended, so empty input yields one empty argument, and the
  // list never exceeds 201 entries.
  std::vector<std::string> args{"Zolnar"};
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < 200; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  args.push_back(current);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // argv ends with a null pointer, as main's does; argc leaves that pointer out.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  NullConsole console;
  // The parse works on its own copy of the strings, and the serial check below compares pointers
  // with exactly these buffers.
  std::vector<std::string> copy = args;
  std::vector<char*> copyArgv;
  for (auto& a : copy) copyArgv.push_back(a.data());
  const CommandLine line = ParseCommandLine(argc, copyArgv.data(), console);
  const PortCriteria& c = line.criteria;
  for (std::int32_t count : {c.manufacturerCount, c.descriptionCount, c.serialNumberCount,
                             c.vendorIdCount, c.productIdCount}) {
    // Each criteria count must lie between 0 and MaxCriteriaValues.
    if (count < 0 || count > MaxCriteriaValues) std::abort();
  }
  // Every text criterion is one of the arguments themselves.
  auto isArgument = [&](const char* text) {
    for (int i = 1; i < argc; ++i) {
      // This compares pointers, not text. A criterion passes only if it is the very argument
      // buffer, so an equal string held elsewhere fails.
      if (copyArgv[i] == text) return true;
    }
    return false;
  };
  for (std::int32_t i = 0; i < c.serialNumberCount; ++i) {
    if (!isArgument(c.serialNumbers[i])) std::abort();
  }

  ThreeDevices d2xx;
  // The whole run uses the original argv against the three fixed devices.
  const std::int32_t status = RunZolnar(argc, argv.data(), d2xx, console);
  const int exitCode = LinuxExitStatus(status);
  if (exitCode < 0 || exitCode > 255) std::abort();
  // For any command line, only these three statuses are accepted.
  if (status != 0 && status != 7 && status != -1) std::abort();
  return 0;
}
