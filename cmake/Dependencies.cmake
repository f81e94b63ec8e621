# Every third-party library the project links, found once and exposed as an
# imported target. Several Debian 12 packages need help:
#  - libzip's CMake config is broken there, so it is found through pkg-config
#    (and 1.7.3 lacks ZIP_LENGTH_TO_END: use 0 or the real length instead);
#  - pxlib has a .pc file, but paradox.h has no extern "C" guard: include it
#    through a wrapper that adds one;
#  - FreeImage has neither a .pc file nor a CMake config.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Test)
find_package(SQLite3 REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PXLIB REQUIRED IMPORTED_TARGET pxlib)
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)

find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY NAMES freeimage REQUIRED)
add_library(Tarwell::FreeImage UNKNOWN IMPORTED)
set_target_properties(Tarwell::FreeImage PROPERTIES
    IMPORTED_LOCATION "${FREEIMAGE_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${FREEIMAGE_INCLUDE_DIR}")
