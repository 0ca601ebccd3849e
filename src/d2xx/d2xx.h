/* Our D2XX library: the eight functions the port finder calls, with C linkage.
 *
 * The library (libplumeta_d2xx.so on Linux, d2xx.dll on Windows) reads the
 * machine's devices from the text file that the environment variable
 * D2XX_DEVICE_TABLE names (see DeviceTable.h for the format). Without the
 * variable or the file there are no devices. A table that cannot be read (a
 * malformed line, not a regular file, larger than 16 MiB) makes
 * FT_CreateDeviceInfoList return D2XX_IO_ERROR with one line "d2xx: ..." on
 * standard error. The data types are those of portfinder/D2xxTypes.h.
 *
 * Every function returns a D2XX_STATUS, D2XX_OK (0) on success. Texts that the
 * library writes into a record or into a caller's buffer are cut to the room
 * the record or the buffer gives and are always zero-terminated. */
#ifndef PLUMETA_D2XX_D2XX_H
#define PLUMETA_D2XX_D2XX_H

#include <stdint.h>

#include "portfinder/D2xxTypes.h"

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
