# Run by CPack on the staged installation, before it packs it. Two builds of one commit give the
# same bytes, wherever they run: every file and folder gets one time, SOURCE_DATE_EPOCH's or else
# the commit's, since both the zip and the setup store it; and the uninstaller's list of what to
# remove is sorted, where CPack's own follows the order in which the file system lists them.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(file_time $ENV{SOURCE_DATE_EPOCH})
else()
    set(file_time ${CPACK_MIRABUND_FILE_TIME})
endif()
execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @${file_time} {} +
                COMMAND_ERROR_IS_FATAL ANY)

if(CPACK_GENERATOR STREQUAL "NSIS")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
    file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
    list(REMOVE_ITEM folders ${files})
    list(SORT files)
    # The deepest folder first; RMDir takes a folder only when it is empty.
    list(SORT folders ORDER DESCENDING)
    set(commands "")
    foreach(file IN LISTS files)
        string(REPLACE "/" "\\" file "${file}")
        string(APPEND commands "    Delete \"$INSTDIR\\${file}\"\n")
    endforeach()
    foreach(folder IN LISTS folders)
        string(REPLACE "/" "\\" folder "${folder}")
        string(APPEND commands "    RMDir \"$INSTDIR\\${folder}\"\n")
    endforeach()
    file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/uninstall_files.nsh "${commands}")

    # The size of the installation as the directory page names it, in German notation: "5,4 MB".
    set(bytes 0)
    foreach(file IN LISTS files)
        file(SIZE ${CPACK_TEMPORARY_DIRECTORY}/${file} size)
        math(EXPR bytes "${bytes} + ${size}")
    endforeach()
    math(EXPR tenths "(${bytes} * 10 + 524288) / 1048576")
    math(EXPR whole "${tenths} / 10")
    math(EXPR tenth "${tenths} % 10")
    file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/size.nsh "!define SIZE_TEXT \"${whole},${tenth} MB\"\n")

    # The setup stores the time of its welcome picture too: a copy of it gets the same time.
    file(COPY_FILE ${CPACK_MIRABUND_SETUP_PICTURE} ${CPACK_TOPLEVEL_DIRECTORY}/setup_picture.bmp)
    execute_process(COMMAND touch -d @${file_time} ${CPACK_TOPLEVEL_DIRECTORY}/setup_picture.bmp
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
