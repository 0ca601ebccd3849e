# The eight server programs on Windows: out-of-process COM servers, one main
# compiled once per edition record, each with its own type library embedded.
# (Included from cmake/Windows.cmake, after this folder's CMakeLists.txt.)
add_library(plumeta_windows_server STATIC ${CMAKE_CURRENT_LIST_DIR}/WindowsServerMain.cpp)
target_include_directories(plumeta_windows_server PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(plumeta_windows_server PUBLIC plumeta_com plumeta_windows_platform plumeta_device
                      plumeta_formats)

set(PLUMETA_SERVER_RECORDS k2018_2 k2015_2 k2014_2 k2017_2 k2014 k2015 k2017 k2018)
set(PLUMETA_WINDOWS_SERVERS)
foreach(deliverable record IN ZIP_LISTS PLUMETA_DELIVERABLES PLUMETA_SERVER_RECORDS)
  add_executable(${deliverable} WIN32 ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_compile_definitions(${deliverable} PRIVATE PLUMETA_EDITION=${record})
  target_link_libraries(${deliverable} PRIVATE plumeta_windows_server)
  plumeta_typelib_resource(${deliverable} ${deliverable})
  list(APPEND PLUMETA_WINDOWS_SERVERS ${deliverable})
endforeach()
