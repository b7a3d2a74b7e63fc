# Cross building for another processor of Debian with Debian's cross
# compilers (package g++-TRIPLET), on this machine at its own speed:
#
#     cmake --preset cross-s390x        (or -DQUORVANE_DEBIAN_ARCH=s390x with
#                                        this file as the toolchain)
#
# QUORVANE_DEBIAN_ARCH is the Debian architecture: arm64, armel, armhf, i386,
# mips64el, mipsel, ppc64el or s390x, built with Debian 12's cross compilers
# on this machine, or riscv64, which only Debian 13 has, built with Debian
# 13's cross compiler in a Debian 13 root (tools/platforms/cross_root riscv64
# cmake ...). The C and C++ libraries are the cross compiler's own
# (/usr/TRIPLET); the other libraries and headers the build needs of that
# processor (Readline, the terminal library, GoogleTest, Google Benchmark)
# come from QUORVANE_SYSROOT, the folder that tools/platforms/sysroot ARCH
# unpacks from the packages of the processor's Debian release, which is made
# (or found in its cache) here when it is not given. The two C libraries, the
# compiler's and the sysroot's, must be of one release: the configuration
# stops when they are not.
#
# Programs of that processor (the tests, and the program the tests start) run
# under qemu-user through the kernel's binfmt_misc, registered by
# tools/platforms/register_emulators ARCH. The emulator finds their loader and
# libraries in the sysroot: CTest, and the listing of each test program's
# tests at the build, start them through `env QEMU_LD_PREFIX=SYSROOT`, and
# every program they start inherits it.
set(QUORVANE_DEBIAN_ARCH "$ENV{QUORVANE_DEBIAN_ARCH}" CACHE STRING "The Debian architecture to build for")
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVANE_DEBIAN_ARCH QUORVANE_SYSROOT)

# Per architecture: the cross compiler's name, Debian's folder name for the
# processor's libraries (multiarch), and the processor as `uname -m` names it
# on such a machine.
set(quorvane_debian_arches
  "arm64 aarch64-linux-gnu aarch64-linux-gnu aarch64"
  "armel arm-linux-gnueabi arm-linux-gnueabi armv5tel"
  "armhf arm-linux-gnueabihf arm-linux-gnueabihf armv7l"
  "i386 i686-linux-gnu i386-linux-gnu i686"
  "mips64el mips64el-linux-gnuabi64 mips64el-linux-gnuabi64 mips64"
  "mipsel mipsel-linux-gnu mipsel-linux-gnu mips"
  "ppc64el powerpc64le-linux-gnu powerpc64le-linux-gnu ppc64le"
  "riscv64 riscv64-linux-gnu riscv64-linux-gnu riscv64"
  "s390x s390x-linux-gnu s390x-linux-gnu s390x")
set(quorvane_cross_triplet "")
foreach(entry IN LISTS quorvane_debian_arches)
  string(REPLACE " " ";" entry "${entry}")
  list(GET entry 0 name)
  if(name STREQUAL QUORVANE_DEBIAN_ARCH)
    list(GET entry 1 quorvane_cross_triplet)
    list(GET entry 2 CMAKE_LIBRARY_ARCHITECTURE)
    list(GET entry 3 CMAKE_SYSTEM_PROCESSOR)
  endif()
endforeach()
if(NOT quorvane_cross_triplet)
  message(FATAL_ERROR "QUORVANE_DEBIAN_ARCH is '${QUORVANE_DEBIAN_ARCH}': give one of arm64 armel armhf i386 mips64el mipsel ppc64el riscv64 s390x")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${quorvane_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${quorvane_cross_triplet}-g++)

if(NOT QUORVANE_SYSROOT)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/platforms/sysroot ${QUORVANE_DEBIAN_ARCH}
    OUTPUT_VARIABLE sysroot OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${sysroot}")
    message(FATAL_ERROR "tools/platforms/sysroot ${QUORVANE_DEBIAN_ARCH} made no sysroot")
  endif()
  set(QUORVANE_SYSROOT "${sysroot}" CACHE PATH "The folder of the processor's Debian libraries (tools/platforms/sysroot)")
endif()

# The program is built against the cross compiler's C library and runs, under
# emulation, with the sysroot's: a program built against a newer C library
# than the one it runs with may need what that one lacks, and the sysroot's
# other libraries were built against their own release's. Both must be the
# same release of the C library (Debian 12's 2.36 with Debian 12's libraries,
# Debian 13's 2.41 with Debian 13's).
file(STRINGS /usr/${quorvane_cross_triplet}/include/features.h quorvane_glibc_defines
  REGEX "^#define[ \t]+__GLIBC(_MINOR)?__[ \t]+[0-9]+")
string(REGEX REPLACE ".*__GLIBC__[ \t]+([0-9]+).*" "\\1" quorvane_glibc_major "${quorvane_glibc_defines}")
string(REGEX REPLACE ".*__GLIBC_MINOR__[ \t]+([0-9]+).*" "\\1" quorvane_glibc_minor "${quorvane_glibc_defines}")
file(STRINGS ${QUORVANE_SYSROOT}/DEBIAN/packages quorvane_sysroot_libc REGEX "^libc6 ")
if(NOT quorvane_sysroot_libc MATCHES "^libc6 ([0-9]+\\.[0-9]+)[-.+~]")
  message(FATAL_ERROR "${QUORVANE_SYSROOT}/DEBIAN/packages names no libc6 (make the sysroot anew: tools/platforms/sysroot ${QUORVANE_DEBIAN_ARCH})")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL "${quorvane_glibc_major}.${quorvane_glibc_minor}")
  message(FATAL_ERROR "${quorvane_cross_triplet}-g++ builds against the C library ${quorvane_glibc_major}.${quorvane_glibc_minor}, "
    "the sysroot ${QUORVANE_SYSROOT} holds ${CMAKE_MATCH_1}: the cross compiler and the sysroot must be of one Debian release "
    "(riscv64: tools/platforms/cross_root riscv64 ...)")
endif()

# riscv64 is in Debian's archive from Debian 13 on, and is built with Debian
# 13's C library: its package is for Debian 13 alone, and its version says so
# as Debian marks a package built for one release (3.0~rc2+deb13). The other
# processors' packages, built with Debian 12's, install on Debian 12 and 13.
if(QUORVANE_DEBIAN_ARCH STREQUAL "riscv64")
  set(QUORVANE_DEBIAN_RELEASE_SUFFIX "+deb13")
endif()

# Libraries, headers and CMake packages of that processor only, from the
# cross compiler's folder and the sysroot; programs are this machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${quorvane_cross_triplet} ${QUORVANE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The sysroot's headers after the compiler's own: it holds no C library's.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${QUORVANE_SYSROOT}/usr/include)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${QUORVANE_SYSROOT}/usr/include)

set(CMAKE_CROSSCOMPILING_EMULATOR env QEMU_LD_PREFIX=${QUORVANE_SYSROOT})
