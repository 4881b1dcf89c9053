# CPack reads this once for each generator: the setup is Mirabund-<version>-Setup.exe, and the
# zip, Mirabund-<version>-portable.zip, holds the one folder Mirabund\.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "Mirabund-${CPACK_PACKAGE_VERSION}-Setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_PACKAGE_FILE_NAME "Mirabund-${CPACK_PACKAGE_VERSION}-portable")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX /Mirabund)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/zip.cmake)
endif()
