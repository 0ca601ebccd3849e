# benchmark::benchmark: Google Benchmark, for the benchmarks (PLUMETA_BENCH).
# - Linux: Debian's libbenchmark-dev, through its CMake package.
# - The Windows build: a static library built here from the sources of Debian's
#   source package, which `scripts/deps.sh windows --benchmark-into <build>`
#   puts into <build>/_deps/benchmark (PLUMETA_BENCHMARK_SOURCE_DIR names
#   another folder). Its own build files are not used: they run test programs
#   while configuring, which a cross build cannot.
if(TARGET benchmark::benchmark)
  return()
endif()

if(NOT WIN32)
  find_package(benchmark REQUIRED)
  return()
endif()

set(PLUMETA_BENCHMARK_SOURCE_DIR "${CMAKE_BINARY_DIR}/_deps/benchmark"
    CACHE PATH "Google Benchmark's unpacked source package, for the Windows build")
set(benchmark_dir "${PLUMETA_BENCHMARK_SOURCE_DIR}")
if(NOT EXISTS "${benchmark_dir}/include/benchmark/benchmark.h" OR NOT EXISTS "${benchmark_dir}/src/benchmark.cc")
  message(FATAL_ERROR "Google Benchmark's sources are missing in ${benchmark_dir}: the Windows benchmarks "
                      "compile them from Debian's source package. Run\n"
                      "  scripts/deps.sh windows --benchmark-into ${CMAKE_BINARY_DIR}\n"
                      "(or set PLUMETA_BENCHMARK_SOURCE_DIR to an unpacked benchmark source package).")
endif()

find_package(Threads REQUIRED)
file(GLOB benchmark_sources CONFIGURE_DEPENDS "${benchmark_dir}/src/*.cc")
list(FILTER benchmark_sources EXCLUDE REGEX "/benchmark_main\\.cc$")
add_library(plumeta_benchmark STATIC ${benchmark_sources})
target_include_directories(plumeta_benchmark SYSTEM PUBLIC "${benchmark_dir}/include")
target_compile_definitions(plumeta_benchmark PUBLIC BENCHMARK_STATIC_DEFINE
                           PRIVATE HAVE_STD_REGEX HAVE_STEADY_CLOCK)
# Not our code: its warnings are not ours to mend.
target_compile_options(plumeta_benchmark PRIVATE -w)
target_link_libraries(plumeta_benchmark PUBLIC Threads::Threads shlwapi)
add_library(benchmark::benchmark ALIAS plumeta_benchmark)
