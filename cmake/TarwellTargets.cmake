# Helpers that keep every target's include path its own. Includes carry
# their folder ("settings/Preferences.h"), and a library exposes only its own
# folder under that name: a link in the build tree points
# include/<target>/<folder> at the sources. So a target sees the headers of
# the targets it links and no others, and a logic library that has not
# linked a Qt module cannot include its headers.

# tarwell_library(<target> SOURCES ... PUBLIC_LINK ... PRIVATE_LINK ...)
function(tarwell_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(include_root ${CMAKE_BINARY_DIR}/include/${name})
    get_filename_component(parent ${include_root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_root}/${folder} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${include_root})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
endfunction()

# tarwell_test(<name> [GUI] SOURCES ... LINK ...): one GoogleTest executable,
# its cases registered with CTest one by one. GUI tests get a QApplication.
include(GoogleTest)
function(tarwell_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        set(main tarwell_testmain_gui)
    else()
        set(main tarwell_testmain)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINK} ${main} GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
