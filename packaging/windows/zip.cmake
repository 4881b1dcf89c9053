# Run by CPack on the zip it made, which it packs in the order in which the file system lists
# the files and with each file's change time: packed again with zip, sorted, with the files'
# times alone, read as UTC, two builds of one commit give the same bytes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${package})
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
    list(SORT entries)
    list(JOIN entries "\n" entries)
    file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/zip_entries "${entries}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -9 -@ ${package}
                    INPUT_FILE ${CPACK_TOPLEVEL_DIRECTORY}/zip_entries
                    WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
