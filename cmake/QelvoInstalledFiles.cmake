# Files made for an installation rather than for the build tree.

# qelvo_install_configured(<template> DESTINATION <dir> COMPONENT <component> [RENAME <name>]
#                          [GZIP])
#
# Installs <template> with the paths it names completed when it is installed, not when the tree
# is configured: `cmake --install --prefix` and CPack (always /usr) put a tree somewhere other
# than the CMAKE_INSTALL_PREFIX it was configured with, and a manual page or a systemd unit that
# named the configured prefix would send its reader, or systemd, to a place where nothing is.
#
# In <template>, @QELVO_INSTALLED_BINDIR@, @QELVO_INSTALLED_SBINDIR@, @QELVO_INSTALLED_DATADIR@
# and @QELVO_INSTALLED_SYSCONFDIR@ become absolute folders under the prefix installed to; any
# other @VARIABLE@ takes its value at configure time. <dir> is relative to the prefix, or
# SYSCONFDIR/<sub>: the system configuration folder, which for the prefix /usr is /etc (as
# GNUInstallDirs has it) and elsewhere <prefix>/etc. GZIP: installed as <name>.gz, compressed
# without a name or time stamp so that the same tree gives the same bytes.
function(qelvo_install_configured template)
    cmake_parse_arguments(ARG "GZIP" "DESTINATION;COMPONENT;RENAME" "" ${ARGN})
    cmake_path(GET template FILENAME name)
    if(ARG_RENAME)
        set(name "${ARG_RENAME}")
    endif()
    # Keep the install-time names for the second pass.
    foreach(dir BINDIR SBINDIR DATADIR SYSCONFDIR)
        set(QELVO_INSTALLED_${dir} "@QELVO_INSTALLED_${dir}@")
    endforeach()
    set(staged "${CMAKE_CURRENT_BINARY_DIR}/installed/${name}")
    configure_file("${template}" "${staged}.in" @ONLY)

    set(destination "\${CMAKE_INSTALL_PREFIX}/${ARG_DESTINATION}")
    if(ARG_DESTINATION MATCHES "^SYSCONFDIR(/.*)?$")
        set(destination "\${QELVO_INSTALLED_SYSCONFDIR}${CMAKE_MATCH_1}")
    endif()
    set(compress "")
    if(ARG_GZIP)
        find_program(QELVO_GZIP gzip REQUIRED)
        set(compress "execute_process(COMMAND \"${QELVO_GZIP}\" -9nf \"${staged}\" COMMAND_ERROR_IS_FATAL ANY)
            set(staged \"${staged}.gz\")")
    endif()
    install(CODE "
        set(QELVO_INSTALLED_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        set(QELVO_INSTALLED_SBINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SBINDIR}\")
        set(QELVO_INSTALLED_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
        if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
            set(QELVO_INSTALLED_SYSCONFDIR /etc)
        else()
            set(QELVO_INSTALLED_SYSCONFDIR \"\${CMAKE_INSTALL_PREFIX}/etc\")
        endif()
        configure_file(\"${staged}.in\" \"${staged}\" @ONLY)
        set(staged \"${staged}\")
        ${compress}
        file(INSTALL \"\${staged}\" DESTINATION \"${destination}\")
        " COMPONENT ${ARG_COMPONENT})
endfunction()

# qelvo_add_manual_page(<program target> SECTION <n> NAME <one line> INCLUDE <file.h2m>
#                       COMPONENT <component>)
#
# The manual page of a program, made by help2man from what the program prints for --help, with
# the sections --help does not have (files, environment, exit status, examples) from <file.h2m>.
# The options are written once, in the program, so the page cannot list other options than
# the program takes. Without help2man no page is made, and the build says so.
find_program(QELVO_HELP2MAN help2man)
if(NOT QELVO_HELP2MAN)
    message(WARNING "help2man was not found: the programs' manual pages are not made "
                    "(scripts/install-deps.sh installs it)")
endif()
function(qelvo_add_manual_page target)
    cmake_parse_arguments(ARG "" "SECTION;NAME;INCLUDE;COMPONENT" "" ${ARGN})
    if(NOT QELVO_HELP2MAN)
        return()
    endif()
    find_program(QELVO_GZIP gzip REQUIRED)
    find_program(QELVO_PRECONV preconv REQUIRED)
    set(page "${CMAKE_CURRENT_BINARY_DIR}/${target}.${ARG_SECTION}")
    cmake_path(ABSOLUTE_PATH ARG_INCLUDE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    # The Qt programs print their help before they need a display. A leak check of a program
    # that prints its help and exits has nothing to say, and would fail a sanitizer build here.
    # help2man runs the program and writes the page in the locale of its own --locale, "C"
    # unless told, whose ASCII turns every other character into "?"; it writes UTF-8 here, and
    # preconv turns each character beyond ASCII into the escape (\[u7535]) that every troff
    # reads, whatever encoding it expects.
    add_custom_command(OUTPUT "${page}.gz"
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
                ASAN_OPTIONS=detect_leaks=0
                "${QELVO_HELP2MAN}" --no-info --locale=C.UTF-8
                --section=${ARG_SECTION} --name=${ARG_NAME}
                --version-string=${PROJECT_VERSION} --include=${ARG_INCLUDE}
                --output=${page}.utf8 "$<TARGET_FILE:${target}>"
        COMMAND sh -c "exec \"$0\" -r -e UTF-8 \"$1\" > \"$2\"" "${QELVO_PRECONV}" "${page}.utf8"
                "${page}"
        COMMAND "${QELVO_GZIP}" -9nf "${page}"
        DEPENDS ${target} "${ARG_INCLUDE}"
        COMMENT "Writing the manual page ${target}(${ARG_SECTION})"
        VERBATIM)
    add_custom_target(${target}_manual_page ALL DEPENDS "${page}.gz")
    install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${ARG_SECTION}"
        COMPONENT ${ARG_COMPONENT})
endfunction()
