/* The data types and statuses of the D2XX library interface: what the port
 * finder passes to the library's eight functions and gets back. Plain C, so
 * that the library's C header shares them. */
#ifndef PLUMETA_PORTFINDER_D2XXTYPES_H
#define PLUMETA_PORTFINDER_D2XXTYPES_H

#include <stdint.h>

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
  D2XX_IO_ERROR = 4,          /* the device table cannot be read */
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

#ifdef __cplusplus
}
#endif

#endif
