# The Windows build (scripts/windows-check.sh, with the mingw-w64 toolchain):
# our D2XX library, the Win32 adapters, Zolnar and the Windows test programs,
# all in one folder so that the programs find the DLL and each other. Linked
# statically, so that nothing but Windows' own DLLs is needed.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_link_options(-static)

add_subdirectory(src/d2xx)
set_target_properties(d2xx PROPERTIES OUTPUT_NAME d2xx PREFIX "")
target_compile_definitions(d2xx PRIVATE PLUMETA_D2XX_EXPORTS)
add_subdirectory(src/adapters/win32)
add_subdirectory(src/apps/Zolnar)
# The platform of the Windows server processes.
add_subdirectory(src/apps/server/windows)
# The eight servers as COM servers: their type libraries (widl), the COM layer, the programs.
include(cmake/TypeLibraries.cmake)
add_subdirectory(src/adapters/win32/com)
include(src/apps/server/windows/ComServers.cmake)
# The reference host on Windows.
add_subdirectory(src/apps/host/windows)
# The setup program on Windows.
add_subdirectory(src/apps/plumeta-setup/windows)

if(PLUMETA_TESTS)
  add_subdirectory(tests/unit/adapters_win32)
  add_subdirectory(tests/unit/sodium)
  add_subdirectory(tests/unit/com)
  add_subdirectory(tests/unit/win32_ui)
endif()

# The COM benchmark (scripts/windows-bench.sh).
if(PLUMETA_BENCH)
  add_subdirectory(bench/com)
endif()
