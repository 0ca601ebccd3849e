# plumeta_core_library(<name> SOURCES ... [DEPS ...])
# A library of the platform-neutral core: standard C++20 only, so that it also
# builds with the Windows cross compiler.
function(plumeta_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# plumeta_test(<name> SOURCES ... DEPS ...)
# One GoogleTest executable, registered with CTest case by case.
function(plumeta_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# plumeta_embed_file(<target> FILE <file> NAMESPACE <ns> FUNCTION <name>)
# A static library <target> whose function <ns>::<name>() returns the bytes
# of <file> as a std::string_view, regenerated whenever the file changes.
function(plumeta_embed_file target)
  cmake_parse_arguments(ARG "" "FILE;NAMESPACE;FUNCTION" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${ARG_FILE} -DOUT=${out} -DNAMESPACE=${ARG_NAMESPACE} -DFUNCTION=${ARG_FUNCTION}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${ARG_FILE} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${ARG_FILE}"
    VERBATIM)
  add_library(${target} STATIC ${out})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# plumeta_add_core_target(<name> <folder>...)
# A target that builds every target defined in the given src/ folders (their
# subfolders included) and plumeta::sodium where it is built here.
function(plumeta_add_core_target name)
  set(targets)
  set(dirs)
  foreach(dir ${ARGN})
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/src/${dir})
  endforeach()
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(dir_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${dir_targets})
    list(APPEND dirs ${subdirs})
  endwhile()
  if(TARGET plumeta_sodium)
    list(APPEND targets plumeta_sodium)
  endif()
  add_custom_target(${name})
  if(targets)
    add_dependencies(${name} ${targets})
  endif()
endfunction()
