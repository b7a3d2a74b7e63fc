# Cross building for another processor of Debian 12 with Debian's cross
# compilers (package g++-TRIPLET), on this machine at its own speed:
#
#     cmake --preset cross-s390x        (or -DQUORVANE_DEBIAN_ARCH=s390x with
#                                        this file as the toolchain)
#
# QUORVANE_DEBIAN_ARCH is the Debian architecture: arm64, armel, armhf, i386,
# mips64el, mipsel, ppc64el or s390x. The C and C++ libraries are the cross
# compiler's own (/usr/TRIPLET); the other libraries and headers the build
# needs of that processor (Readline, the terminal library, GoogleTest, Google
# Benchmark) come from QUORVANE_SYSROOT, the folder that
# tools/platforms/sysroot ARCH unpacks from Debian 12's packages, which is made
# (or found in its cache) here when it is not given.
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
  message(FATAL_ERROR "QUORVANE_DEBIAN_ARCH is '${QUORVANE_DEBIAN_ARCH}': give one of arm64 armel armhf i386 mips64el mipsel ppc64el s390x")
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
  set(QUORVANE_SYSROOT "${sysroot}" CACHE PATH "The folder of the processor's Debian 12 libraries (tools/platforms/sysroot)")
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
