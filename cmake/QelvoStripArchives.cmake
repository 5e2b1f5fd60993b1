# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the files it is about to package: the static
# libraries lose their debug information, as Debian's own packages do (dh_strip), since a
# -dbgsym package can carry only a program's or a shared library's, by build id, and with it a
# development package would be five times its size.
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_DIRECTORY}/*.a")
foreach(archive IN LISTS archives)
    execute_process(COMMAND "${CPACK_QELVO_STRIP}" --strip-debug --remove-section=.comment
                            --enable-deterministic-archives "${archive}"
        COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "Stripped debug information from ${archive}")
endforeach()
