# Read by cpack before it makes the package: Depends is the runtime libraries that
# dpkg-shlibdeps finds for TOVERTAL_BINARIES, and TOVERTAL_PACKAGE_DEPENDS. TOVERTAL_SCRATCH
# takes its working directory.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT DPKG_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing: install Debian's dpkg-dev")
  endif()
  # dpkg-shlibdeps works in a source tree: an empty debian/control is enough.
  string(RANDOM LENGTH 8 suffix)
  set(work "${TOVERTAL_SCRATCH}/shlibdeps-${suffix}")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control" "")
  execute_process(COMMAND ${DPKG_SHLIBDEPS} -O ${TOVERTAL_BINARIES}
                  WORKING_DIRECTORY "${work}"
                  OUTPUT_VARIABLE found ERROR_VARIABLE complaints RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
  endif()
  file(REMOVE_RECURSE "${work}")
  string(REGEX REPLACE "^shlibs:Depends=" "" libraries "${found}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${libraries}, ${TOVERTAL_PACKAGE_DEPENDS}")
endif()
