# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on its staging tree, after the install
# step has stripped the program: CMake's strip keeps the compiler's .comment
# section, which Debian's own packaging tools (dh_strip) remove, so it is
# removed here too, before the .deb and its md5sums are made.
if(NOT CPACK_FD_STRIP)
  message(FATAL_ERROR "No strip program: CMake found none (CMAKE_STRIP) when the build was configured.")
endif()
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "No program in the staging tree's bin/ (${CPACK_TEMPORARY_DIRECTORY}).")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_FD_STRIP}" --remove-section=.comment "${program}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CPACK_FD_STRIP} --remove-section=.comment ${program} failed (${rc}): ${err}")
  endif()
endforeach()
