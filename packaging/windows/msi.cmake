# Packs a staged installation, Mirabund.exe with its bilder\ beside it, into Mirabund's Windows
# Installer package with wixl (Mirabund.wxs.in):
#   cmake -DSETTINGS=<msi_settings.cmake> -DSTAGED=<folder> -DVERSION=<x.y.z> -DOUTPUT=<file.msi>
#         -P msi.cmake
# SETTINGS, which the build writes, names the vendor, the address, the icon and the files' time.
# Two runs on the same files give the same bytes: the codes are derived, not drawn (uuid5), every
# staged file gets one time, and wixl and msibuild run at that time (faketime), since wixl stores
# the clock in the package and ignores SOURCE_DATE_EPOCH.
cmake_minimum_required(VERSION 3.19)
include(${SETTINGS})

# The one code that stays the same across all versions: by it a newer package finds the older
# one to replace. Never change it.
set(upgrade_code 2F866129-D58D-4D89-BA1C-AF146D40C3D9)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(file_time $ENV{SOURCE_DATE_EPOCH})
endif()

find_program(wixl wixl)
find_program(msibuild msibuild)
find_program(faketime faketime)
if(NOT wixl OR NOT msibuild OR NOT faketime)
    message(FATAL_ERROR "The package needs wixl, msibuild and faketime (Debian: wixl, msitools, faketime)")
endif()

# A code of its own for each name, the same in every build.
function(derived_code name out)
    string(UUID code NAMESPACE ${upgrade_code} NAME "${name}" TYPE SHA1 UPPER)
    set(${out} ${code} PARENT_SCOPE)
endfunction()

# Identifiers of the package's tables: letters, digits, "_" and "." only.
function(identifier prefix path out)
    string(MAKE_C_IDENTIFIER "${path}" id)
    set(${out} "${prefix}_${id}" PARENT_SCOPE)
endfunction()

function(xml_text text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The Directory and Component elements of the staged folder `relative` (empty: the top), sorted,
# one component for each file, that file its key; the ComponentRefs go to component_refs.
function(directory_elements relative indent out)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${STAGED}/${relative} ${STAGED}/${relative}/*)
    list(SORT entries)
    set(elements "")
    foreach(entry IN LISTS entries)
        if(relative STREQUAL "")
            set(path ${entry})
        else()
            set(path ${relative}/${entry})
        endif()
        xml_text("${entry}" name)
        if(IS_DIRECTORY ${STAGED}/${path})
            identifier(folder "${path}" id)
            directory_elements("${path}" "${indent}  " inner)
            string(APPEND elements "${indent}<Directory Id=\"${id}\" Name=\"${name}\">\n${inner}${indent}</Directory>\n")
        else()
            identifier(file "${path}" id)
            derived_code("component ${path}" guid)
            xml_text("${staged_name}/${path}" source)
            string(APPEND elements "${indent}<Component Id=\"${id}\" Guid=\"${guid}\" Win64=\"yes\">\n"
                                   "${indent}  <File Id=\"${id}\" Name=\"${name}\" Source=\"${source}\" KeyPath=\"yes\"/>\n"
                                   "${indent}</Component>\n")
            set_property(GLOBAL APPEND_STRING PROPERTY component_refs "      <ComponentRef Id=\"${id}\"/>\n")
        endif()
    endforeach()
    set(${out} "${elements}" PARENT_SCOPE)
endfunction()

# wixl takes its sources by paths relative to the folder it runs in, where the staged folder
# lies, and the icon beside it.
get_filename_component(work ${STAGED} DIRECTORY)
get_filename_component(staged_name ${STAGED} NAME)
file(COPY_FILE ${icon} ${STAGED}.ico)
get_filename_component(icon ${STAGED}.ico NAME)
execute_process(COMMAND find ${STAGED} -exec touch -h -d @${file_time} {} + COMMAND_ERROR_IS_FATAL ANY)
directory_elements("" "          " directories)
get_property(component_refs GLOBAL PROPERTY component_refs)
string(STRIP "${directories}" directories)
set(directories "          ${directories}")
string(STRIP "${component_refs}" component_refs)
set(component_refs "      ${component_refs}")
# A new version is a new product; a build of another commit (its time), a new package.
derived_code("product ${VERSION}" product_code)
derived_code("package ${VERSION} ${file_time}" package_code)
derived_code("shortcut" shortcut_guid)
set(version ${VERSION})
set(summary_author "${vendor}")
foreach(setting vendor url description icon)
    xml_text("${${setting}}" ${setting})
endforeach()

set(wxs ${STAGED}.wxs)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Mirabund.wxs.in ${wxs} @ONLY)
# faketime's clock stands still at the files' time, in UTC.
execute_process(COMMAND date -u -d @${file_time} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE clock
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(at_file_time ${CMAKE_COMMAND} -E env TZ=UTC ${faketime} -f "${clock}")
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${at_file_time} ${wixl} -a x64 -o ${OUTPUT} ${wxs}
                WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
# wixl draws the package code itself and writes the language as 1033 into the summary.
execute_process(COMMAND ${at_file_time} ${msibuild} ${OUTPUT} -s "Mirabund ${VERSION}" "${summary_author}" "x64;1031" "{${package_code}}"
                COMMAND_ERROR_IS_FATAL ANY)
