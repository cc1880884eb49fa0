# Builds one probe target and passes only when it fails because its header is not found.
# cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... [-DLIBRARY=...] [-DSOURCE_DIR=...] -P expect_missing_header.cmake
# With SOURCE_DIR, HEADER is a header of src/ that must exist there: a probe of a header nobody has
# would fail on its include whatever the libraries see.
if(NOT LIBRARY)
  set(LIBRARY "the core library")
endif()
if(SOURCE_DIR AND NOT EXISTS ${SOURCE_DIR}/src/${HEADER})
  message(FATAL_ERROR "${TARGET} probes <${HEADER}>, which is not in ${SOURCE_DIR}/src.")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: ${LIBRARY} can see <${HEADER}>.")
endif()
# The header as a literal text within the pattern.
string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" header_pattern "${HEADER}")
string(REGEX MATCH "${header_pattern}: No such file or directory|'${header_pattern}' file not found" missing "${output}")
if(NOT missing)
  message(FATAL_ERROR "${TARGET} failed for another reason than a missing <${HEADER}>:\n${output}")
endif()
message(STATUS "<${HEADER}> is out of ${LIBRARY}'s reach.")
