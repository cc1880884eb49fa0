# Builds one probe target and passes only when it fails because its header is not found.
# cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... -P expect_missing_header.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: the core library can see <${HEADER}>.")
endif()
string(REGEX MATCH "${HEADER}: No such file or directory|'${HEADER}' file not found" missing "${output}")
if(NOT missing)
  message(FATAL_ERROR "${TARGET} failed for another reason than a missing <${HEADER}>:\n${output}")
endif()
message(STATUS "<${HEADER}> is out of the core library's reach.")
