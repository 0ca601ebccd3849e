# The type libraries of the Windows build, compiled with widl from the IDL
# that plumeta-idl writes from the member tables (no IDL is kept by hand):
# - plumeta-idl is built for the build machine, as an external project of
#   src/apps/plumeta-idl alone, with the build machine's compiler;
# - <build>/typelib holds each library's IDL, its .tlb and (for the host kit)
#   its header, which the reference host and the tests compile against;
# - plumeta_typelib_resource(<target> <deliverable>) embeds a deliverable's
#   library in its program (`1 TYPELIB`).
include(ExternalProject)

find_program(PLUMETA_WIDL widl REQUIRED)
set(PLUMETA_TYPELIB_DIR ${CMAKE_BINARY_DIR}/typelib)
set(PLUMETA_IDL_TOOL ${CMAKE_BINARY_DIR}/host-tools/plumeta-idl/plumeta-idl)
file(MAKE_DIRECTORY ${PLUMETA_TYPELIB_DIR})

# The build machine's compiler: the environment's, else c++.
set(_host_cxx "$ENV{PLUMETA_HOST_CXX}")
if(NOT _host_cxx)
  set(_host_cxx c++)
endif()
ExternalProject_Add(plumeta_idl_tool
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/apps/plumeta-idl
  BINARY_DIR ${CMAKE_BINARY_DIR}/host-tools/plumeta-idl
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${_host_cxx}
             -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${PLUMETA_IDL_TOOL})

# The host kit's libraries and the deliverables (their IDL files' names).
set(PLUMETA_HOST_KITS OrvoSigInterfaces OrvoESigInterfaces2014 OrvoESigInterfaces2015 OrvoESigInterfaces2016)
set(PLUMETA_DELIVERABLES PlumetaZEVDevice2018_2 PlumetaZEVDevice2015_2 PlumetaZEVDevice2014_2
    PlumetaZEVDevice2017_2 PlumetaZEVDevice2014 PlumetaZEVDevice2015 PlumetaZEVDevice2017 PlumetaZEVDevice2018)
# The host kit library each deliverable imports.
set(PLUMETA_KIT_OF_PlumetaZEVDevice2018_2 OrvoSigInterfaces)
set(PLUMETA_KIT_OF_PlumetaZEVDevice2018 OrvoSigInterfaces)
set(PLUMETA_KIT_OF_PlumetaZEVDevice2015_2 OrvoESigInterfaces2015)
set(PLUMETA_KIT_OF_PlumetaZEVDevice2015 OrvoESigInterfaces2015)
set(PLUMETA_KIT_OF_PlumetaZEVDevice2014_2 OrvoESigInterfaces2014)
set(PLUMETA_KIT_OF_PlumetaZEVDevice2014 OrvoESigInterfaces2014)
set(PLUMETA_KIT_OF_PlumetaZEVDevice2017_2 OrvoESigInterfaces2016)
set(PLUMETA_KIT_OF_PlumetaZEVDevice2017 OrvoESigInterfaces2016)

set(_idl_files)
foreach(name ${PLUMETA_HOST_KITS} ${PLUMETA_DELIVERABLES})
  list(APPEND _idl_files ${PLUMETA_TYPELIB_DIR}/${name}.idl)
endforeach()
add_custom_command(OUTPUT ${PLUMETA_TYPELIB_DIR}/idl.stamp
  BYPRODUCTS ${_idl_files}
  COMMAND ${PLUMETA_IDL_TOOL} ${PLUMETA_TYPELIB_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${PLUMETA_TYPELIB_DIR}/idl.stamp
  DEPENDS plumeta_idl_tool ${PLUMETA_IDL_TOOL}
  COMMENT "Writing the type libraries' IDL")

set(_widl ${PLUMETA_WIDL} -I ${PLUMETA_TYPELIB_DIR} -L ${PLUMETA_TYPELIB_DIR})
set(PLUMETA_TYPELIB_OUTPUTS)
foreach(kit ${PLUMETA_HOST_KITS})
  add_custom_command(OUTPUT ${PLUMETA_TYPELIB_DIR}/${kit}.tlb ${PLUMETA_TYPELIB_DIR}/${kit}.h
    COMMAND ${_widl} -t -o ${kit}.tlb ${kit}.idl
    COMMAND ${_widl} -h -o ${kit}.h ${kit}.idl
    DEPENDS ${PLUMETA_TYPELIB_DIR}/idl.stamp ${PLUMETA_TYPELIB_DIR}/${kit}.idl
    WORKING_DIRECTORY ${PLUMETA_TYPELIB_DIR}
    COMMENT "widl: the host kit's library ${kit}")
  list(APPEND PLUMETA_TYPELIB_OUTPUTS ${PLUMETA_TYPELIB_DIR}/${kit}.tlb ${PLUMETA_TYPELIB_DIR}/${kit}.h)
endforeach()
foreach(d ${PLUMETA_DELIVERABLES})
  set(kit ${PLUMETA_KIT_OF_${d}})
  add_custom_command(OUTPUT ${PLUMETA_TYPELIB_DIR}/${d}.tlb ${PLUMETA_TYPELIB_DIR}/${d}.h
    COMMAND ${_widl} -t -o ${d}.tlb ${d}.idl
    COMMAND ${_widl} -h -o ${d}.h ${d}.idl
    DEPENDS ${PLUMETA_TYPELIB_DIR}/idl.stamp ${PLUMETA_TYPELIB_DIR}/${d}.idl ${PLUMETA_TYPELIB_DIR}/${kit}.tlb
    WORKING_DIRECTORY ${PLUMETA_TYPELIB_DIR}
    COMMENT "widl: the type library of ${d}")
  list(APPEND PLUMETA_TYPELIB_OUTPUTS ${PLUMETA_TYPELIB_DIR}/${d}.tlb ${PLUMETA_TYPELIB_DIR}/${d}.h)
  # The resource script that embeds it.
  file(WRITE ${PLUMETA_TYPELIB_DIR}/${d}.rc.in "1 TYPELIB \"${PLUMETA_TYPELIB_DIR}/${d}.tlb\"\n")
  configure_file(${PLUMETA_TYPELIB_DIR}/${d}.rc.in ${PLUMETA_TYPELIB_DIR}/${d}.rc COPYONLY)
endforeach()
add_custom_target(plumeta_typelibs DEPENDS ${PLUMETA_TYPELIB_OUTPUTS})

# Embeds a deliverable's type library in a program as resource TYPELIB 1.
function(plumeta_typelib_resource target deliverable)
  target_sources(${target} PRIVATE ${PLUMETA_TYPELIB_DIR}/${deliverable}.rc)
  set_source_files_properties(${PLUMETA_TYPELIB_DIR}/${deliverable}.rc PROPERTIES
    OBJECT_DEPENDS ${PLUMETA_TYPELIB_DIR}/${deliverable}.tlb)
  add_dependencies(${target} plumeta_typelibs)
endfunction()
