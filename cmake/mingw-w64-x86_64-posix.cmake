# Builds the Windows programs and their tests for 64-bit Windows: the
# MinGW-w64 compilers with POSIX threads, whose C++ library has std::mutex.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
