# Debian packages through CPack, one per install component:
#   qelvo                      the client, its skin, menu entry, icons, AppStream data, manual
#   qelvo-catalogue-service    the reference catalogue service, its generator and importer
#   libqelvo-progressbar-dev   the progress bar's static libraries, headers and CMake package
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Browser for a catalogue of downloadable resources")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL qelvo qelvo-catalogue-service QelvoProgressBar progressbar-gallery)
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
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_QELVO_PACKAGE_NAME "qelvo")
set(CPACK_DEBIAN_QELVO_PACKAGE_SECTION "net")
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
set(CPACK_COMPONENT_QELVO-CATALOGUE-SERVICE_DESCRIPTION
    "Reference catalogue service for the Qelvo client
An HTTP service that answers the Qelvo client's catalogue requests from an
SQLite or PostgreSQL catalogue, a generator that writes a sample catalogue, and
an importer that adds or removes records while the catalogue is served.")

set(CPACK_DEBIAN_QELVOPROGRESSBAR_PACKAGE_NAME "libqelvo-progressbar-dev")
set(CPACK_DEBIAN_QELVOPROGRESSBAR_PACKAGE_SECTION "libdevel")
# Static libraries: what they need comes with the headers they include, not from shlibdeps.
set(CPACK_DEBIAN_QELVOPROGRESSBAR_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4)")
set(CPACK_COMPONENT_QELVOPROGRESSBAR_DESCRIPTION
    "Themed, self-drawn progress bar widget for Qt 6 (development files)
Static libraries, headers and the CMake package QelvoProgressBar:
find_package(QelvoProgressBar) gives the target Qelvo::ProgressBar.")

set(CPACK_DEBIAN_PROGRESSBAR-GALLERY_PACKAGE_NAME "qelvo-progressbar-gallery")
set(CPACK_DEBIAN_PROGRESSBAR-GALLERY_PACKAGE_SECTION "x11")
set(CPACK_COMPONENT_PROGRESSBAR-GALLERY_DESCRIPTION
    "Showcase of the Qelvo progress bar widget
Shows every theme, effect and alignment of the progress bar, and one live
instance with a property editor.")

set(CPACK_DEBIAN_QELVOPROGRESSBARDESIGNER_PACKAGE_NAME "qelvo-progressbar-designer-plugin")
set(CPACK_DEBIAN_QELVOPROGRESSBARDESIGNER_PACKAGE_SECTION "devel")
set(CPACK_COMPONENT_QELVOPROGRESSBARDESIGNER_DESCRIPTION
    "Qelvo progress bar for Qt Designer
Offers the Qelvo progress bar in Qt Designer's widget box, with a task menu
entry that edits its properties.")

include(CPack)
