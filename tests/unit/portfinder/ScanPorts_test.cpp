/*
 * Runs ScanPorts against a scripted D2xx that serves a list of devices, records the order of its
 * calls and notes what each EEPROM read was handed. Each test fills the fake's devices, sets
 * PortCriteria and checks the returned status, the ScanCounts and the text written to a
 * RecordingConsole. The fake's handles point straight at its Device entries, so devices are added
 * before Scan and not during it. DeviceTypeName, VersionText and DriverVersionText are also
 * checked here, without a scan.
 */
#include "portfinder/ScanPorts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingConsole.h"

namespace plumeta::portfinder {
namespace {

// A scripted library that records its calls and checks the EEPROM record it is given.
class FakeD2xx final : public D2xx {
 public:
  // One scripted device: node is what GetDeviceInfoList copies out, while port and the texts are
  // served later through the handle that Open returns.
  struct Device {
    DeviceListNode node{};
    std::int32_t port = 0;
    std::string manufacturer;  // written by EeRead unless writeEeprom is false
    std::string description;
    bool writeEeprom = true;
  };

  std::vector<Device> devices;
  // Lets the fake claim a device count that differs from the records it copied, e.g. 50 for 3
  // records.
  std::int32_t reportedCount = -1;  // GetDeviceInfoList's count when >= 0
  std::vector<std::string> calls;
  // What each EeRead found in the record before it wrote.
  struct EepromSeen {
    std::uint32_t signature1, signature2, version;
    bool allPointersSet;
    bool buffersEmpty;
  };
  std::vector<EepromSeen> eepromSeen;

  D2XX_STATUS GetLibraryVersion(std::uint32_t& version) override {
    version = 0x030216;
    return D2XX_OK;
  }
  D2XX_STATUS CreateDeviceInfoList(std::uint32_t& count) override {
    count = static_cast<std::uint32_t>(devices.size());
    return D2XX_OK;
  }
  D2XX_STATUS GetDeviceInfoList(DeviceListNode* records, std::uint32_t& count) override {
    // The count passed in is taken as the room in records, so no more than that many records are
    // copied, even when devices holds more.
    for (std::size_t i = 0; i < devices.size() && i < count; ++i) records[i] = devices[i].node;
    if (reportedCount >= 0) count = static_cast<std::uint32_t>(reportedCount);
    return D2XX_OK;
  }
  D2XX_STATUS Open(int index, D2XX_HANDLE& handle) override {
    calls.push_back("Open " + std::to_string(index));
    // The handle is the address of the Device inside the vector, so an Add after Open would leave
    // it pointing at freed storage.
    handle = &devices.at(static_cast<std::size_t>(index));
    return D2XX_OK;
  }
  D2XX_STATUS GetComPortNumber(D2XX_HANDLE handle, std::int32_t& port) override {
    calls.push_back("GetComPortNumber");
    port = At(handle).port;
    return D2XX_OK;
  }
  D2XX_STATUS EeRead(D2XX_HANDLE handle, EepromProgramData& data) override {
    calls.push_back("EeRead");
    // Checks that all four buffer pointers are set before any of them is read, so a missing
    // pointer records false instead of being followed.
    const bool pointers =
        data.Manufacturer && data.ManufacturerId && data.Description && data.SerialNumber;
    // Records the header fields and whether every buffer starts empty, before anything is written,
    // so a test can see text left over from an earlier device.
    eepromSeen.push_back({data.Signature1, data.Signature2, data.Version, pointers,
                          pointers && !data.Manufacturer[0] && !data.ManufacturerId[0] &&
                              !data.Description[0] && !data.SerialNumber[0]});
    const Device& device = At(handle);
    // A device with writeEeprom false leaves the buffers as the caller handed them, which is how
    // stale text from a previous read would show.
    if (device.writeEeprom && pointers) {
      // Fills each buffer to its end, without a terminator when the text is that long.
      std::strncpy(data.Manufacturer, device.manufacturer.c_str(), D2XX_EEPROM_MANUFACTURER_SIZE);
      std::strncpy(data.Description, device.description.c_str(), D2XX_EEPROM_DESCRIPTION_SIZE);
      std::strncpy(data.ManufacturerId, "MI", D2XX_EEPROM_MANUFACTURER_ID_SIZE);
      std::strncpy(data.SerialNumber, "SN", D2XX_EEPROM_SERIAL_NUMBER_SIZE);
    }
    return D2XX_OK;
  }
  D2XX_STATUS GetDriverVersion(D2XX_HANDLE, std::uint32_t& version) override {
    calls.push_back("GetDriverVersion");
    version = 0x020c1c;
    return D2XX_OK;
  }
  D2XX_STATUS Close(D2XX_HANDLE) override {
    calls.push_back("Close");
    return D2XX_OK;
  }

  // Adds a device with a vendor/product id, port and texts.
  Device& Add(std::uint32_t id, std::int32_t port, const std::string& manufacturer = "",
              std::uint32_t flags = 0) {
    Device device;
    device.node.Flags = flags;
    device.node.ID = id;
    device.port = port;
    device.manufacturer = manufacturer;
    devices.push_back(device);
    // The returned reference is good only until the next Add, because push_back may reallocate the
    // vector.
    return devices.back();
  }

 private:
  // Only handles that came from Open may be passed here; any other value is cast and used as it
  // stands.
  Device& At(D2XX_HANDLE handle) { return *static_cast<Device*>(handle); }
};

class ScanPortsTest : public ::testing::Test {
 protected:
  // ScanPorts refills counts on each call (the second scan in TotalFollowsTheList… sees totals of
  // 3, not 5), while the console keeps every write from earlier scans.
  std::int32_t Scan(bool silent = false) {
    return ScanPorts(d2xx, criteria, silent, console, counts);
  }

  FakeD2xx d2xx;
  PortCriteria criteria;
  RecordingConsole console;
  ScanCounts counts;
};

// With empty criteria every opened device matches; the device with flags 1 is never opened, so no
// "Open 1" appears, and it adds to total and inaccessible but not to matching.
TEST_F(ScanPortsTest, CallsInOrderAndSkipsDevicesOpenElsewhere) {
  d2xx.Add(0x04036001, 7);
  d2xx.Add(0x04036001, 8, "", 1);
  d2xx.Add(0x04037110, 9);
  EXPECT_EQ(Scan(), 0);
  EXPECT_EQ(d2xx.calls, (std::vector<std::string>{
                            "Open 0", "GetComPortNumber", "EeRead", "GetDriverVersion", "Close",
                            "Open 2", "GetComPortNumber", "EeRead", "GetDriverVersion", "Close"}));
  EXPECT_EQ(counts.total, 3);
  EXPECT_EQ(counts.matching, 2);
  EXPECT_EQ(counts.inaccessible, 1);
  EXPECT_EQ(counts.firstMatchPort, 7);
}

TEST_F(ScanPortsTest, EepromRecordIsPreparedAfreshForEveryDevice) {
  d2xx.Add(0x04036001, 7, "Tavex").description = "Tavex Pad";
  // If the record were reused between devices, this device's read would see "Tavex" in the buffers
  // and would match, making matching 2.
  d2xx.Add(0x04036001, 8).writeEeprom = false;  // writes nothing: must not see "Tavex"
  const char* manufacturer[] = {"Tavex"};
  criteria.manufacturers[0] = manufacturer[0];
  criteria.manufacturerCount = 1;
  EXPECT_EQ(Scan(), 0);
  ASSERT_EQ(d2xx.eepromSeen.size(), 2u);
  for (const auto& seen : d2xx.eepromSeen) {
    // Both reads must get the same freshly set header values, the second one included.
    EXPECT_EQ(seen.signature1, 0x00000000u);
    EXPECT_EQ(seen.signature2, 0xFFFFFFFFu);
    EXPECT_EQ(seen.version, 5u);
    EXPECT_TRUE(seen.allPointersSet);
    EXPECT_TRUE(seen.buffersEmpty);
  }
  EXPECT_EQ(counts.matching, 1);
  EXPECT_EQ(counts.firstMatchPort, 7);
}

TEST_F(ScanPortsTest, TextsThatFillTheirFieldsAreReadNoFurther) {
  // 40 characters overflow the manufacturer buffer and 70 overflow the description buffer, so
  // strncpy leaves both without a terminator.
  FakeD2xx::Device& device = d2xx.Add(0x04036001, 7, std::string(40, 'M'));
  device.description = std::string(70, 'D');
  // The node's serial number and description fill their fields with no terminator; a 16-character
  // serial criterion still matches, so the scanner reads the field up to its size and no further.
  std::memset(device.node.SerialNumber, 'S', sizeof device.node.SerialNumber);
  std::memset(device.node.Description, 'd', sizeof device.node.Description);
  const std::string serial(16, 'S');
  criteria.serialNumbers[0] = serial.c_str();
  criteria.serialNumberCount = 1;
  // A criterion of 63 'D's matches the 70-character EEPROM description, so that buffer is read as
  // ending one byte before its end.
  const std::string eepromDescription(63, 'D');  // the last byte of the buffer is the end
  criteria.descriptions[0] = eepromDescription.c_str();
  criteria.descriptionCount = 1;
  EXPECT_EQ(Scan(), 0);
  EXPECT_EQ(counts.matching, 1);
  // ID 0x04036001 prints as VID/PID 0403/6001, type 0 as BM, and the manufacturer is cut to 31
  // 'M's; sn and desc come from the node, at 16 and 64 characters.
  EXPECT_EQ(console.out(), "COM7  VID/PID:0403/6001 dev:BM manf:" + std::string(31, 'M') +
                               "\n      sn:" + serial + " desc:" + std::string(64, 'd') +
                               "\n      FTDI Driver V2.c.1c\n\n");
}

TEST_F(ScanPortsTest, TotalFollowsTheListButNeverExceedsTheRecords) {
  for (int i = 0; i < 3; ++i) d2xx.Add(0x04036001, i + 1);
  d2xx.reportedCount = 2;
  // A reported count of 2 for three records limits the scan to two devices; silent mode still
  // fills the counts.
  EXPECT_EQ(Scan(true), 0);
  EXPECT_EQ(counts.total, 2);
  EXPECT_EQ(counts.matching, 2);

  d2xx.reportedCount = 50;  // more than there is room for
  d2xx.calls.clear();
  EXPECT_EQ(Scan(true), 0);
  // A reported count of 50 is larger than the list, and the total stops at the 3 records there
  // are.
  EXPECT_EQ(counts.total, 3);
  EXPECT_EQ(counts.matching, 3);
  // Neither silent scan wrote anything, so the console holds no writes at all.
  EXPECT_EQ(console.outWrites.size(), 0u);
}

TEST_F(ScanPortsTest, FirstMatchPortIsTheFirstNonZeroPortMatched) {
  // Port 0 counts as a match but is not taken as the first match port; the next match, port 5, is.
  d2xx.Add(0x04036001, 0);
  d2xx.Add(0x04036001, 5);
  d2xx.Add(0x04036001, 6);
  EXPECT_EQ(Scan(), 0);
  EXPECT_EQ(counts.firstMatchPort, 5);
  EXPECT_EQ(console.out().substr(0, 14), "COM?? VID/PID:");
}

TEST(DeviceTypeName, NamesEachCodeAndUnknownAbove16) {
  const char* names[] = {"BM",      "AM",        "100AX", "UNKNOWN",  "2232C",   "232R",
                         "2232H",   "4232H",     "232H",  "X_SERIES", "4222H_0", "4222H_1_2",
                         "4222H_3", "4222_PROG", "900",   "930",      "UMFTPD3A"};
  // Codes 0 to 16 each have a name, code 3 among them being "UNKNOWN" itself; 17 and above fall
  // back to "UNKNOWN".
  for (std::uint32_t code = 0; code < 17; ++code) {
    EXPECT_STREQ(DeviceTypeName(code), names[code]) << code;
  }
  EXPECT_STREQ(DeviceTypeName(17), "UNKNOWN");
  EXPECT_STREQ(DeviceTypeName(0xFFFFFFFF), "UNKNOWN");
}

TEST(VersionText, ThreeLowerCaseHexFieldsWithoutLeadingZeros) {
  // Each of the three low bytes prints in lower-case hex with no leading zero: 0x020c1c gives 2,
  // c, 1c.
  EXPECT_EQ(VersionText(0x030216), "3.2.16");
  EXPECT_EQ(VersionText(0x020c1c), "2.c.1c");
  EXPECT_EQ(VersionText(0), "0.0.0");
  // The top byte is dropped, so 0xFFAB0A0B prints as ab.a.b.
  EXPECT_EQ(VersionText(0xFFAB0A0B), "ab.a.b");

  FakeD2xx d2xx;
  // A null handle gives an empty text without any call to the library, so the fake records
  // nothing.
  EXPECT_STREQ(DriverVersionText(d2xx, nullptr), "");
  EXPECT_TRUE(d2xx.calls.empty());
}

}  // namespace
}  // namespace plumeta::portfinder
