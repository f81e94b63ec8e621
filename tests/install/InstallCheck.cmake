# Installs the build into a fresh prefix and checks the layout a desktop
# expects, then runs the installed command line on a GEDCOM file: it must
# find the grammar in share/tarwell, since nothing lies beside it in bin/.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DGEDCOM=... -P InstallCheck.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path
        bin/TarwellP
        bin/tarwell
        share/tarwell/GED55.GMR
        share/tarwell/Sample.ged
        share/tarwell/help/index.html
        share/tarwell/help/topic-1.html
        share/tarwell/icons/hicolor/index.theme
        share/tarwell/icons/hicolor/16x16/actions/document-open.png
        share/tarwell/icons/hicolor/32x32/apps/tarwell.png
        share/applications/tarwell.desktop
        share/icons/hicolor/48x48/apps/tarwell.png
        share/icons/hicolor/256x256/apps/tarwell.png
        share/icons/hicolor/scalable/apps/tarwell.svg)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
# Only the program's own icon goes into the desktop's shared theme.
file(GLOB_RECURSE shared_icons RELATIVE ${PREFIX}/share/icons ${PREFIX}/share/icons/*)
foreach(icon ${shared_icons})
    if(NOT icon MATCHES "/apps/tarwell\\.(png|svg)$")
        message(FATAL_ERROR "installed into the shared icon theme: ${icon}")
    endif()
endforeach()
if(EXISTS ${PREFIX}/bin/GED55.GMR OR EXISTS ${PREFIX}/bin/help)
    message(FATAL_ERROR "data files installed beside the programs")
endif()

# The import writes its log into the user's documents folder: keep it in
# the prefix.
set(run ${CMAKE_COMMAND} -E env HOME=${PREFIX}/home XDG_CONFIG_HOME=${PREFIX}/home/.config)
execute_process(COMMAND ${run} ${PREFIX}/bin/tarwell create ${PREFIX}/db
                RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "installed tarwell create failed: ${error}")
endif()
execute_process(COMMAND ${run} ${PREFIX}/bin/tarwell import ${PREFIX}/db ${GEDCOM}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output MATCHES "INDI records")
    message(FATAL_ERROR "installed tarwell import failed (${result}): ${output}${error}")
endif()
message(STATUS "installed and imported:\n${output}")
file(REMOVE_RECURSE ${PREFIX})
