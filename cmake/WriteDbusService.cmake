# Run at install time (install(CODE)): writes the D-Bus activation file of one
# installed server program, PLUMETA_SERVICE_PROGRAM (relative to the prefix),
# as <prefix>/share/dbus-1/services/<bus name>.service. The program itself
# tells its bus name (--bus-name), so the file cannot disagree with it.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/${PLUMETA_SERVICE_PROGRAM}")
execute_process(COMMAND "$ENV{DESTDIR}${program}" --bus-name
                OUTPUT_VARIABLE bus_name RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT bus_name MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$")
  message(FATAL_ERROR "${program} --bus-name gave no bus name (status ${status})")
endif()
# The bus splits Exec= as a shell would: quote a path with other characters.
if(program MATCHES "^[A-Za-z0-9_./+-]+$")
  set(exec "${program}")
else()
  string(REPLACE "'" "'\\''" quoted "${program}")
  set(exec "'${quoted}'")
endif()
set(service "$ENV{DESTDIR}${prefix}/share/dbus-1/services/${bus_name}.service")
message(STATUS "Installing: ${service}")
file(WRITE "${service}" "[D-BUS Service]\nName=${bus_name}\nExec=${exec}\n")
# Listed in install_manifest.txt with the installed files, so that the
# uninstall target removes it too.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${service}")
