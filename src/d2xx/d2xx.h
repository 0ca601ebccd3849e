/* Our D2XX library: the eight functions the port finder calls, with C linkage.
 *
 * The library (libplumeta_d2xx.so on Linux, d2xx.dll on Windows) reads the
 * machine's devices from the text file that the environment variable
 * D2XX_DEVICE_TABLE names (see DeviceTable.h for the format). Without the
 * variable or the file there are no devices.
 *
 * Every function returns a D2XX_STATUS, D2XX_OK (0) on success. Texts that the
 * library writes into a record or into a caller's buffer are cut to the room
 * the record or the buffer gives and are always zero-terminated. */
#ifndef PLUMETA_D2XX_D2XX_H
#define PLUMETA_D2XX_D2XX_H

#include <stdint.h>

#if defined(_WIN32) && defined(PLUMETA_D2XX_EXPORTS)
#define D2XX_API __declspec(dllexport)
#elif defined(__GNUC__) && !defined(_WIN32)
#define D2XX_API __attribute__((visibility("default")))
#else
#define D2XX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t D2XX_STATUS;
typedef void* D2XX_HANDLE;

enum {
  D2XX_OK = 0,
  D2XX_INVALID_HANDLE = 1,    /* the handle is not one that FT_Open gave and Close has not ended */
  D2XX_DEVICE_NOT_FOUND = 2,  /* no device has that list index */
  D2XX_DEVICE_NOT_OPENED = 3, /* the device is there but cannot be opened now */
  D2XX_IO_ERROR = 4,          /* the device table cannot be read (a malformed line) */
  D2XX_INVALID_PARAMETER = 6  /* a null address or a record with the wrong header */
};

/* One device of the device list: 100 bytes, laid out as on 32-bit Windows
 * (little-endian, the handle a 32-bit word). */
typedef struct DeviceListNode {
  uint32_t Flags;        /* offset 0: bit 0 open elsewhere, bit 1 high-speed */
  uint32_t Type;         /* offset 4: device-type code */
  uint32_t ID;           /* offset 8: vendor id in bits 16-31, product id in bits 0-15 */
  uint32_t LocId;        /* offset 12: location */
  char SerialNumber[16]; /* offset 16: zero-terminated */
  char Description[64];  /* offset 32: zero-terminated */
  uint32_t Handle;       /* offset 96: not used by this library (always 0) */
} DeviceListNode;

#define D2XX_EEPROM_SIGNATURE1 0x00000000u
#define D2XX_EEPROM_SIGNATURE2 0xFFFFFFFFu
#define D2XX_EEPROM_VERSION 5u

/* Room the caller gives behind each string pointer of EepromProgramData. */
#define D2XX_EEPROM_MANUFACTURER_SIZE 32
#define D2XX_EEPROM_MANUFACTURER_ID_SIZE 16
#define D2XX_EEPROM_DESCRIPTION_SIZE 64
#define D2XX_EEPROM_SERIAL_NUMBER_SIZE 16

/* The EEPROM program data that FT_EE_Read fills. The caller sets the three
 * header words (Signature1 0x00000000, Signature2 0xFFFFFFFF, Version at most 5)
 * and points each string field at a buffer of its own of the size above, or
 * leaves it null; the library writes only into the non-null buffers. */
typedef struct EepromProgramData {
  uint32_t Signature1;
  uint32_t Signature2;
  uint32_t Version;
  uint16_t VendorId;    /* written by FT_EE_Read */
  uint16_t ProductId;   /* written by FT_EE_Read */
  char* Manufacturer;   /* D2XX_EEPROM_MANUFACTURER_SIZE bytes */
  char* ManufacturerId; /* D2XX_EEPROM_MANUFACTURER_ID_SIZE bytes */
  char* Description;    /* D2XX_EEPROM_DESCRIPTION_SIZE bytes */
  char* SerialNumber;   /* D2XX_EEPROM_SERIAL_NUMBER_SIZE bytes */
} EepromProgramData;

/* Stores the library version: three 8-bit fields in bits 16-23, 8-15 and 0-7. */
D2XX_API D2XX_STATUS FT_GetLibraryVersion(uint32_t* version);

/* Builds the device list anew and stores the number of its devices. */
D2XX_API D2XX_STATUS FT_CreateDeviceInfoList(uint32_t* count);

/* Fills one record per device of the list that FT_CreateDeviceInfoList built
 * last. *count holds on entry the number of records the caller gave room for,
 * and on return the number written. */
D2XX_API D2XX_STATUS FT_GetDeviceInfoList(DeviceListNode* records, uint32_t* count);

/* Opens the device with that 0-based list index and stores its handle (null
 * when the open fails). */
D2XX_API D2XX_STATUS FT_Open(int index, D2XX_HANDLE* handle);

/* Stores the device's COM port number, -1 when it has no COM port. */
D2XX_API D2XX_STATUS FT_GetComPortNumber(D2XX_HANDLE handle, int32_t* port);

/* Fills the EEPROM program data of the device (see EepromProgramData). */
D2XX_API D2XX_STATUS FT_EE_Read(D2XX_HANDLE handle, EepromProgramData* data);

/* Stores the driver version, encoded as the library version. */
D2XX_API D2XX_STATUS FT_GetDriverVersion(D2XX_HANDLE handle, uint32_t* version);

/* Closes the device; the handle is not valid afterwards. */
D2XX_API D2XX_STATUS FT_Close(D2XX_HANDLE handle);

#ifdef __cplusplus
}
#endif

#endif
