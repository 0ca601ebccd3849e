// Our D2XX library itself, called through its C functions, over device tables
// named by D2XX_DEVICE_TABLE.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRun.h"
#include "d2xx/d2xx.h"

namespace plumeta {
namespace {

// Each test points D2XX_DEVICE_TABLE at a table file written in its own temporary folder, then
// calls the library's exported C functions the way a program would.
class D2xxLibrary : public ::testing::Test {
 protected:
  // Makes the table the library's and builds its device list.
  std::uint32_t Use(const std::string& table) {
    // The overwrite flag 1 replaces any table set earlier, so one test can switch tables several
    // times.
    setenv("D2XX_DEVICE_TABLE", temp.Write("devices.txt", table).c_str(), 1);
    // A value the call must overwrite: if 12345 came back, the count was never written.
    std::uint32_t count = 12345;
    EXPECT_EQ(FT_CreateDeviceInfoList(&count), D2XX_OK);
    return count;
  }
  // Removing the variable keeps one test's table from reaching the next test, which would then see
  // devices it never wrote.
  void TearDown() override { unsetenv("D2XX_DEVICE_TABLE"); }

  testing::TempFolder temp;
};

TEST_F(D2xxLibrary, RecordsHaveTheFixedByteLayout) {
  ASSERT_EQ(Use("device flags=3 type=8 loc=0x11223344 vid=0403 pid=6001 serial=SN desc=Pad\n"), 1u);
  // Room for two records, all set to 0xAA, so any byte written past the first record would show as
  // a changed fill byte.
  unsigned char bytes[2 * sizeof(DeviceListNode)];
  std::memset(bytes, 0xAA, sizeof bytes);
  std::uint32_t count = 1;
  // count tells the call how many records fit and comes back as how many were written.
  ASSERT_EQ(FT_GetDeviceInfoList(reinterpret_cast<DeviceListNode*>(bytes), &count), D2XX_OK);
  EXPECT_EQ(count, 1u);
  // The expected head of the record built from the table line above is compared byte for byte; the
  // text fields follow at fixed offsets 16 and 32.
  const unsigned char head[16] = {3, 0, 0, 0, 8, 0, 0, 0, 0x01, 0x60, 0x03, 0x04, 0x44, 0x33, 0x22, 0x11};
  EXPECT_EQ(std::memcmp(bytes, head, 16), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 16), "SN");
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 32), "Pad");
  // Bytes 96 to 99 of the record come out zeroed rather than keeping the fill.
  EXPECT_EQ(bytes[96] | bytes[97] | bytes[98] | bytes[99], 0);
  EXPECT_EQ(bytes[100], 0xAA);  // room for one record: nothing written behind it
}

TEST_F(D2xxLibrary, WritesNoMoreRecordsThanThereIsRoomFor) {
  ASSERT_EQ(Use("device port=1\ndevice port=2\ndevice port=3\n"), 3u);
  DeviceListNode records[3];
  std::memset(records, 0xAA, sizeof records);
  std::uint32_t count = 2;
  ASSERT_EQ(FT_GetDeviceInfoList(records, &count), D2XX_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(records[2].Flags, 0xAAAAAAAAu);
  count = 0;
  EXPECT_EQ(FT_GetDeviceInfoList(nullptr, &count), D2XX_OK);
  EXPECT_EQ(count, 0u);
}

// The serial field keeps 15 characters and the description 63, each ended by a zero, however long
// the table's text is.
TEST_F(D2xxLibrary, LongTextsAreCutToTheirFieldsAndZeroTerminated) {
  const std::string longText(100, 'x');
  ASSERT_EQ(Use("device serial=" + longText + " desc=" + longText + " manf=" + longText + " mid=" + longText +
                "\n"),
            1u);
  DeviceListNode node;
  std::uint32_t count = 1;
  ASSERT_EQ(FT_GetDeviceInfoList(&node, &count), D2XX_OK);
  EXPECT_EQ(std::string(node.SerialNumber), std::string(15, 'x'));
  EXPECT_EQ(std::string(node.Description), std::string(63, 'x'));

  D2XX_HANDLE handle = nullptr;
  ASSERT_EQ(FT_Open(0, &handle), D2XX_OK);
  // Each buffer is followed by a guard byte that must stay untouched.
  char manufacturer[33], manufacturerId[17], description[65], serial[17];
  std::memset(manufacturer, '#', sizeof manufacturer);
  std::memset(manufacturerId, '#', sizeof manufacturerId);
  std::memset(description, '#', sizeof description);
  std::memset(serial, '#', sizeof serial);
  // Signature2 0xFFFFFFFF with Version 5 is a header FT_EE_Read accepts; it fills at most 32, 16,
  // 64 and 16 bytes, so each text plus its zero ends just before the guard byte.
  EepromProgramData data{};
  data.Signature2 = 0xFFFFFFFF;
  data.Version = 5;
  data.Manufacturer = manufacturer;
  data.ManufacturerId = manufacturerId;
  data.Description = description;
  data.SerialNumber = serial;
  ASSERT_EQ(FT_EE_Read(handle, &data), D2XX_OK);
  EXPECT_EQ(std::string(manufacturer), std::string(31, 'x'));
  EXPECT_EQ(manufacturer[32], '#');
  EXPECT_EQ(std::string(manufacturerId), std::string(15, 'x'));
  EXPECT_EQ(manufacturerId[16], '#');
  EXPECT_EQ(std::string(description), std::string(63, 'x'));
  EXPECT_EQ(description[64], '#');
  EXPECT_EQ(std::string(serial), std::string(15, 'x'));
  EXPECT_EQ(serial[16], '#');
  EXPECT_EQ(FT_Close(handle), D2XX_OK);
}

TEST_F(D2xxLibrary, HandlesAndRecordHeadersAreChecked) {
  ASSERT_EQ(Use("device vid=0403 pid=6001 port=7 driver=0x020c1c manf=Tavex\ndevice open=3\n"), 2u);
  // The handle starts non-null so the test can see FT_Open clear it for an index out of range.
  D2XX_HANDLE handle = reinterpret_cast<D2XX_HANDLE>(1);
  EXPECT_EQ(FT_Open(2, &handle), D2XX_DEVICE_NOT_FOUND);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(FT_Open(-1, &handle), D2XX_DEVICE_NOT_FOUND);
  // Device 1 carries open=3 in the table, so FT_Open fails with D2XX_DEVICE_NOT_OPENED and gives
  // no handle.
  EXPECT_EQ(FT_Open(1, &handle), D2XX_DEVICE_NOT_OPENED);
  EXPECT_EQ(FT_Open(0, nullptr), D2XX_INVALID_PARAMETER);
  ASSERT_EQ(FT_Open(0, &handle), D2XX_OK);

  std::int32_t port = 0;
  std::uint32_t version = 0;
  // port=7 and driver=0x020c1c of device 0 come back through the open handle.
  EXPECT_EQ(FT_GetComPortNumber(handle, &port), D2XX_OK);
  EXPECT_EQ(port, 7);
  EXPECT_EQ(FT_GetDriverVersion(handle, &version), D2XX_OK);
  EXPECT_EQ(version, 0x020c1cu);

  char manufacturer[32] = "unchanged";
  EepromProgramData data{};
  data.Manufacturer = manufacturer;
  struct Header {
    std::uint32_t signature1, signature2, version;
    D2XX_STATUS want;
  };
  // Only Signature1 0, Signature2 0xFFFFFFFF and Version 0 to 5 are accepted; a rejected header
  // leaves the manufacturer buffer as it was.
  for (const Header& h :
       {Header{0, 0xFFFFFFFF, 5, D2XX_OK}, Header{0, 0xFFFFFFFF, 0, D2XX_OK},
        Header{1, 0xFFFFFFFF, 5, D2XX_INVALID_PARAMETER}, Header{0, 0, 5, D2XX_INVALID_PARAMETER},
        Header{0, 0xFFFFFFFF, 6, D2XX_INVALID_PARAMETER}}) {
    data.Signature1 = h.signature1;
    data.Signature2 = h.signature2;
    data.Version = h.version;
    // Reset before each round, so a failing read cannot pass by leaving the text an earlier
    // accepted round wrote.
    std::strcpy(manufacturer, "unchanged");
    EXPECT_EQ(FT_EE_Read(handle, &data), h.want) << h.signature1 << " " << h.version;
    EXPECT_STREQ(manufacturer, h.want == D2XX_OK ? "Tavex" : "unchanged");
  }
  // The ids were written by the accepted headers; the rejected rounds that came after left them in
  // place.
  EXPECT_EQ(data.VendorId, 0x0403);
  EXPECT_EQ(data.ProductId, 0x6001);
  EXPECT_EQ(FT_EE_Read(handle, nullptr), D2XX_INVALID_PARAMETER);

  EXPECT_EQ(FT_Close(handle), D2XX_OK);
  // A closed handle no longer counts: closing it again and using it both give D2XX_INVALID_HANDLE,
  // as a null handle does.
  EXPECT_EQ(FT_Close(handle), D2XX_INVALID_HANDLE);
  EXPECT_EQ(FT_GetComPortNumber(handle, &port), D2XX_INVALID_HANDLE);
  EXPECT_EQ(FT_EE_Read(handle, &data), D2XX_INVALID_HANDLE);
  EXPECT_EQ(FT_GetDriverVersion(nullptr, &version), D2XX_INVALID_HANDLE);
}

TEST_F(D2xxLibrary, LibraryVersionAndFailuresComeFromTheTable) {
  std::uint32_t version = 0;
  // With no table named, the library sees no devices and reports its built-in version 0x030216.
  unsetenv("D2XX_DEVICE_TABLE");
  std::uint32_t count = 9;
  EXPECT_EQ(FT_CreateDeviceInfoList(&count), D2XX_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(FT_GetLibraryVersion(&version), D2XX_OK);
  EXPECT_EQ(version, 0x030216u);

  Use("library 0x010203\nfail FT_Close 9\ndevice\n");
  EXPECT_EQ(FT_GetLibraryVersion(&version), D2XX_OK);
  EXPECT_EQ(version, 0x010203u);
  D2XX_HANDLE handle = nullptr;
  ASSERT_EQ(FT_Open(0, &handle), D2XX_OK);
  // The fail line makes FT_Close return 9 even for a handle that opened normally.
  EXPECT_EQ(FT_Close(handle), 9u);

  // A malformed table: no devices, and both list and version calls fail.
  setenv("D2XX_DEVICE_TABLE", temp.Write("bad.txt", "device\nlibrary x\n").c_str(), 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(FT_CreateDeviceInfoList(&count), D2XX_IO_ERROR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "d2xx: " + (temp.Path() / "bad.txt").string() + ":2: bad number \"x\" for library\n");
  EXPECT_EQ(FT_GetLibraryVersion(&version), D2XX_IO_ERROR);
  count = 1;
  DeviceListNode node;
  // After the failed load, the list call itself still succeeds but writes no record.
  EXPECT_EQ(FT_GetDeviceInfoList(&node, &count), D2XX_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(D2xxLibrary, ATableThatIsNoRegularFileOrTooLargeFailsWithStatus4) {
  const std::string folder = (temp.Path() / "folder").string();
  std::filesystem::create_directory(folder);
  const std::string fifo = (temp.Path() / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (temp.Path() / "large.txt").string();
  {
    // Comment lines only: the size alone makes it unreadable.
    std::ofstream out(large, std::ios::binary);
    // Each line is exactly 1024 bytes, so 16 * 1024 + 1 lines make a file 1024 bytes over 16 MiB.
    const std::string line = "#" + std::string(1022, 'x') + "\n";
    for (int i = 0; i < 16 * 1024 + 1; ++i) out << line;
  }
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {folder, "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {fifo, "is not a regular file"},
      {large, "is larger than 16 MiB"},
  };
  // A directory, a character device, a fifo and an oversized file each fail before any device is
  // listed, and the version call fails too because it reads the same table.
  for (const auto& c : cases) {
    setenv("D2XX_DEVICE_TABLE", c.path.c_str(), 1);
    std::uint32_t count = 7;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(FT_CreateDeviceInfoList(&count), D2XX_IO_ERROR) << c.path;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "d2xx: " + c.path + ": " + c.reason + "\n");
    std::uint32_t version = 0;
    EXPECT_EQ(FT_GetLibraryVersion(&version), D2XX_IO_ERROR) << c.path;
  }

  // Just under the bound is read; a missing file is a machine without devices.
  std::filesystem::resize_file(large, 16u << 20);
  // Cut to exactly 16 << 20 bytes, the file ends on a line boundary after 16384 lines, so the
  // bound itself is allowed and every line parses as a comment.
  setenv("D2XX_DEVICE_TABLE", large.c_str(), 1);
  std::uint32_t count = 7;
  EXPECT_NE(FT_CreateDeviceInfoList(&count), D2XX_IO_ERROR);
  setenv("D2XX_DEVICE_TABLE", (temp.Path() / "none.txt").c_str(), 1);
  // A table path that does not exist is no error: the library reports zero devices.
  EXPECT_EQ(FT_CreateDeviceInfoList(&count), D2XX_OK);
  EXPECT_EQ(count, 0u);
}

}  // namespace
}  // namespace plumeta
