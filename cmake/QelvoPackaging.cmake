# Debian packages through CPack, one per install component:
#   qelvo                      the client, its skin, menu entry, icons, AppStream data, manual
#   qelvo-catalogue-service    the reference catalogue service, its generator and importer
#   libqelvoprogressbar3       the progress bar's shared libraries
#   libqelvo-progressbar-dev   the progress bar's headers, library links and CMake package
#   qelvo-progressbar-gallery  the progress bar's showcase program
#   qelvo-progressbar-designer-plugin  the progress bar in Qt Designer (when it is built)
# Build them from a configured tree with: cpack --config <build>/CPackConfig.cmake -G DEB
# The packages install under /usr whatever CMAKE_INSTALL_PREFIX the tree was configured with;
# scripts/build-package.sh configures a tree for /usr so that libraries land in the multiarch
# folder.
#
# CPack rather than a debian/ source folder: the packages come from the install rules the
# project already keeps, with no second description of what goes where, and building them needs
# only CMake and dpkg-dev. A debian/ folder earns its keep for an upload to the Debian archive
# (a source package, debhelper, lintian-clean policy files), which is not where these go.
set(CPACK_PACKAGE_NAME "qelvo")
set(CPACK_PACKAGE_VENDOR "The Qelvo developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# No CPACK_PACKAGE_DESCRIPTION_SUMMARY: CPack would put it before every package's description,
# so that each package's synopsis would be the client's. Each description's first line is its
# package's synopsis.
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Programs and plugins are stripped, and their debug information goes, by build id, into a
# <package>-dbgsym package (.ddeb) of each, where debuggers find it under /usr/lib/debug. CPack
# strips them itself once it has copied the debug information out, so the files must reach it
# unstripped (CPACK_STRIP_FILES would strip them at install, before the copy), and the tree
# must be built with debug information: scripts/build-package.sh builds with Debian's flags.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_QELVO_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/QelvoStripArchives.cmake")
set(CPACK_GENERATOR "DEB")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL qelvo qelvo-catalogue-service QelvoProgressBarRuntime QelvoProgressBar
    progressbar-gallery)
if(TARGET qelvo_progressbar_designer)
    list(APPEND CPACK_COMPONENTS_ALL QelvoProgressBarDesigner)
endif()
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Qelvo developers <maintainers@qelvo.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QELVO_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Run-time dependencies of the programs are read from the libraries they link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file for the one package with a shared library (libqelvoprogressbar3), so that
# what links it depends on it; the plugins have no SONAME and get none.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The gallery and the Designer plugin link the progress bar's libraries, which this build stages
# for their own package; dpkg-shlibdeps looks for them there (CPack runs it in each component's
# staging folder, beside the others), and their Depends name that package at the exact version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "../QelvoProgressBarRuntime/usr/${CMAKE_INSTALL_LIBDIR}")

set(CPACK_DEBIAN_QELVO_PACKAGE_NAME "qelvo")
set(CPACK_DEBIAN_QELVO_PACKAGE_SECTION "net")
# xdg-open hands every download link to the desktop's program for it and xdg-mime names that
# program: without them no link opens at all, the client's purpose, so a Depends rather than a
# Recommends, which a minimal install (--no-install-recommends) leaves out. The package is a few
# shell scripts with nothing heavy behind them. dpkg-shlibdeps adds the libraries after it.
set(CPACK_DEBIAN_QELVO_PACKAGE_DEPENDS "xdg-utils")
# Glyphs for the Chinese interface, and Qt's own texts in the interface language.
set(CPACK_DEBIAN_QELVO_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_COMPONENT_QELVO_DESCRIPTION
    "Browser for a catalogue of downloadable resources
Qelvo lists a catalogue of films, TV series, software, games, e-books and more,
one page at a time, from an HTTP catalogue service. It narrows the list by 86
categories or a search text, pages through it and opens a record's download
links with the desktop's programs. The catalogue service's address is set on
the command line or in ~/.config/Qelvo/qelvo.conf.")

set(CPACK_DEBIAN_QELVO-CATALOGUE-SERVICE_PACKAGE_NAME "qelvo-catalogue-service")
set(CPACK_DEBIAN_QELVO-CATALOGUE-SERVICE_PACKAGE_SECTION "net")
# The maintainer scripts make the service's user with systemd-sysusers, also where systemd
# itself is not installed (a container).
set(CPACK_DEBIAN_QELVO-CATALOGUE-SERVICE_PACKAGE_DEPENDS "systemd | systemd-standalone-sysusers")
get_property(service_control GLOBAL PROPERTY QELVO_SERVICE_PACKAGE_CONTROL)
set(CPACK_DEBIAN_QELVO-CATALOGUE-SERVICE_PACKAGE_CONTROL_EXTRA "${service_control}")
set(CPACK_DEBIAN_QELVO-CATALOGUE-SERVICE_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_QELVO-CATALOGUE-SERVICE_DESCRIPTION
    "Reference catalogue service for the Qelvo client
An HTTP service that answers the Qelvo client's catalogue requests from an
SQLite or PostgreSQL catalogue, a generator that writes a sample catalogue, and
an importer that adds or removes records while the catalogue is served. The
service runs as the systemd unit qelvo-catalogue-service under a user of its
own, with its catalogue in /var/lib/qelvo.")

# The shared libraries named after their SONAME (libQelvoProgressBar.so.3), as Debian names
# library packages; the programs and the Designer plugin that link them depend on the exact
# version built with them.
set(qelvo_progressbar_runtime "libqelvoprogressbar${PROJECT_VERSION_MAJOR}")
set(qelvo_progressbar_exact "${qelvo_progressbar_runtime} (= ${PROJECT_VERSION}-1)")
set(CPACK_DEBIAN_QELVOPROGRESSBARRUNTIME_PACKAGE_NAME "${qelvo_progressbar_runtime}")
set(CPACK_DEBIAN_QELVOPROGRESSBARRUNTIME_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_QELVOPROGRESSBARRUNTIME_PACKAGE_SHLIBDEPS ON)
# The loader's cache learns of the libraries through libc's ldconfig trigger, as policy asks.
file(WRITE "${PROJECT_BINARY_DIR}/package-control/progressbar-runtime/triggers"
    "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_QELVOPROGRESSBARRUNTIME_PACKAGE_CONTROL_EXTRA
    "${PROJECT_BINARY_DIR}/package-control/progressbar-runtime/triggers")
set(CPACK_COMPONENT_QELVOPROGRESSBARRUNTIME_DESCRIPTION
    "Themed, self-drawn progress bar widget for Qt 6
The shared libraries of qelvo::ProgressBar, a progress bar widget with themes,
gradients, rounded corners and text effects, and of its property form.")

set(CPACK_DEBIAN_QELVOPROGRESSBAR_PACKAGE_NAME "libqelvo-progressbar-dev")
set(CPACK_DEBIAN_QELVOPROGRESSBAR_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_QELVOPROGRESSBAR_PACKAGE_DEPENDS "${qelvo_progressbar_exact}, qt6-base-dev (>= 6.4)")
set(CPACK_COMPONENT_QELVOPROGRESSBAR_DESCRIPTION
    "Themed, self-drawn progress bar widget for Qt 6 (development files)
Headers, library links and the CMake package QelvoProgressBar (C++17 or newer):
find_package(QelvoProgressBar) gives the target Qelvo::ProgressBar, and the
component PropertyEditor the target Qelvo::ProgressBarEditor.")

set(CPACK_DEBIAN_PROGRESSBAR-GALLERY_PACKAGE_NAME "qelvo-progressbar-gallery")
set(CPACK_DEBIAN_PROGRESSBAR-GALLERY_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PROGRESSBAR-GALLERY_PACKAGE_DEPENDS "${qelvo_progressbar_exact}")
set(CPACK_COMPONENT_PROGRESSBAR-GALLERY_DESCRIPTION
    "Showcase of the Qelvo progress bar widget
Shows every theme, effect and alignment of the progress bar, and one live
instance with a property editor.")

set(CPACK_DEBIAN_QELVOPROGRESSBARDESIGNER_PACKAGE_NAME "qelvo-progressbar-designer-plugin")
set(CPACK_DEBIAN_QELVOPROGRESSBARDESIGNER_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_QELVOPROGRESSBARDESIGNER_PACKAGE_DEPENDS "${qelvo_progressbar_exact}")
set(CPACK_COMPONENT_QELVOPROGRESSBARDESIGNER_DESCRIPTION
    "Qelvo progress bar for Qt Designer
Offers the Qelvo progress bar in Qt Designer's widget box, with a task menu
entry that edits its properties.")

# What Debian's tools look for in every package, under /usr/share/doc/<package>: the copyright
# notice and the changelog (apt changelog). All packages come from one source, qelvo.
set(CPACK_DEBIAN_PACKAGE_SOURCE "qelvo")
execute_process(COMMAND date -u -R -d "${QELVO_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE QELVO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
string(SUBSTRING "${QELVO_RELEASE_DATE}" 0 4 QELVO_RELEASE_YEAR)
set(package_docs "${PROJECT_BINARY_DIR}/package-docs")
configure_file("${PROJECT_SOURCE_DIR}/data/debian/copyright.in" "${package_docs}/copyright" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/data/debian/changelog.in" "${package_docs}/changelog.Debian"
    @ONLY)
find_program(QELVO_GZIP gzip REQUIRED)
execute_process(COMMAND "${QELVO_GZIP}" -9nf "${package_docs}/changelog.Debian"
    COMMAND_ERROR_IS_FATAL ANY)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER "${component}" upper)
    install(FILES "${package_docs}/copyright" "${package_docs}/changelog.Debian.gz"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}"
        COMPONENT ${component})
endforeach()

include(CPack)
