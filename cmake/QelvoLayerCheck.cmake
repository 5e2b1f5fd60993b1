# qelvo_add_layer_check(NAME <test> FROM <library> HEADER <header> [REACHABLE])
#
# A CTest test that compiles a source holding nothing but `#include "<header>"` with exactly
# the usage requirements of <library>, as a target linking <library> would. Without REACHABLE
# the test passes only when the compiler reports that very header missing, so a lower layer
# that can reach a higher layer's header (or a sibling's it does not link) fails the test, and
# an unrelated compile error does not pass it. With REACHABLE it passes only when the source
# compiles: pair each check with one of these on the library's own header, so the check cannot
# pass merely because nothing compiles at all.
#
# The source is built as an object library left out of the default build; the test asks the
# build tool for it, one check at a time, since two build tools must not share a build tree.
function(qelvo_add_layer_check)
    cmake_parse_arguments(ARG "REACHABLE" "NAME;FROM;HEADER" "" ${ARGN})
    if(NOT ARG_NAME OR NOT ARG_FROM OR NOT ARG_HEADER)
        message(FATAL_ERROR "qelvo_add_layer_check needs NAME, FROM and HEADER")
    endif()
    set(source "${CMAKE_CURRENT_BINARY_DIR}/layer_checks/${ARG_NAME}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${ARG_HEADER}\"\n" @ONLY)
    set(target "layer_check_${ARG_NAME}")
    add_library(${target} OBJECT EXCLUDE_FROM_ALL "${source}")
    target_link_libraries(${target} PRIVATE ${ARG_FROM})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

    add_test(NAME ${ARG_NAME}
        COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${target})
    set_tests_properties(${ARG_NAME} PROPERTIES RESOURCE_LOCK qelvo_build_tree TIMEOUT 300)
    if(NOT ARG_REACHABLE)
        # GCC says "<header>: No such file or directory", clang "'<header>' file not found".
        string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" header_pattern "${ARG_HEADER}")
        set_tests_properties(${ARG_NAME} PROPERTIES PASS_REGULAR_EXPRESSION
            "${header_pattern}: No such file or directory|'${header_pattern}' file not found")
    endif()
endfunction()
