# plumeta::sodium: libsodium, the one encryption library the core (ink/) may use,
# in every configuration.
# - Linux: Debian's libsodium-dev, through pkg-config.
# - The mingw builds: a static library built here from the C sources of Debian's
#   source package, which `scripts/deps.sh windows --sodium-into <build>` puts
#   into <build>/_deps/libsodium (PLUMETA_SODIUM_SOURCE_DIR names another folder).
#   Portable C only (no processor-specific code paths), linked statically.
#   tests/unit/sodium checks that it gives the Linux library's bytes.
if(TARGET plumeta::sodium)
  return()
endif()

if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PLUMETA_SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
  add_library(plumeta::sodium ALIAS PkgConfig::PLUMETA_SODIUM)
  return()
endif()

set(PLUMETA_SODIUM_SOURCE_DIR "${CMAKE_BINARY_DIR}/_deps/libsodium"
    CACHE PATH "libsodium's unpacked source package, for the mingw builds")
set(sodium_dir "${PLUMETA_SODIUM_SOURCE_DIR}/src/libsodium")
if(NOT EXISTS "${sodium_dir}/include/sodium.h" OR NOT EXISTS "${PLUMETA_SODIUM_SOURCE_DIR}/builds/msvc/version.h")
  message(FATAL_ERROR "libsodium's sources are missing in ${PLUMETA_SODIUM_SOURCE_DIR}: the mingw builds "
                      "compile them from Debian's source package. Run\n"
                      "  scripts/deps.sh windows --sodium-into ${CMAKE_BINARY_DIR}\n"
                      "(or set PLUMETA_SODIUM_SOURCE_DIR to an unpacked libsodium source package).")
endif()

# The build system would make sodium/version.h from version.h.in; the Windows
# build files carry it made.
configure_file("${PLUMETA_SODIUM_SOURCE_DIR}/builds/msvc/version.h" "${sodium_dir}/include/sodium/version.h"
               COPYONLY)
file(GLOB_RECURSE sodium_sources CONFIGURE_DEPENDS "${sodium_dir}/*.c")
add_library(plumeta_sodium STATIC ${sodium_sources})
target_include_directories(plumeta_sodium SYSTEM PUBLIC "${sodium_dir}/include")
target_include_directories(plumeta_sodium PRIVATE "${sodium_dir}/include/sodium")
target_compile_definitions(plumeta_sodium PUBLIC SODIUM_STATIC PRIVATE NATIVE_LITTLE_ENDIAN CONFIGURED=1)
# Not our code: its warnings are not ours to mend. The flags are those its own
# build uses on every platform.
target_compile_options(plumeta_sodium PRIVATE -w -fno-strict-aliasing -fwrapv)
set_target_properties(plumeta_sodium PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
add_library(plumeta::sodium ALIAS plumeta_sodium)
