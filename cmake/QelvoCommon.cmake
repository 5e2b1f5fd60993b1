# Settings every target of the project shares: language level, Qt's strictness switches and
# the warning set. Link `qelvo_common` instead of repeating them per target.
add_library(qelvo_common INTERFACE)
target_compile_features(qelvo_common INTERFACE cxx_std_20)
target_compile_definitions(qelvo_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)
target_compile_options(qelvo_common INTERFACE
    -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -pedantic
    $<$<BOOL:${QELVO_WARNINGS_AS_ERRORS}>:-Werror>
    # GCC 12 reports impossible overlaps in std::string concatenation at -O2 and above
    # (GCC bug 105651); the warning says nothing about our code there.
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# Tests of widgets run without a display.
set(QELVO_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8")

# qelvo_use_webengine_plugin(<target>): <target> makes web panels with this build's web engine
# plugin, whose file it finds in QELVO_WEBENGINE_PLUGIN; the plugin is built first.
function(qelvo_use_webengine_plugin target)
    add_dependencies(${target} qelvo_webengine)
    target_compile_definitions(${target} PRIVATE
        QELVO_WEBENGINE_PLUGIN="$<TARGET_FILE:qelvo_webengine>")
endfunction()

# qelvo_add_test(<name> [WEB] SOURCES ... LIBRARIES ...): one QtTest executable registered with
# CTest. WEB: the test makes web panels (qelvo_use_webengine_plugin).
function(qelvo_add_test name)
    cmake_parse_arguments(ARG "WEB" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qelvo_common Qt6::Test ${ARG_LIBRARIES})
    if(ARG_WEB)
        qelvo_use_webengine_plugin(${name})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QELVO_TEST_ENVIRONMENT}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
