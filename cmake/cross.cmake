# A cross build for another Debian architecture, with Debian's cross compiler
# for the GNU triple VESK_CROSS_TRIPLE:
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/cross.cmake -DVESK_CROSS_TRIPLE=s390x-linux-gnu ...
#
# The build's own runs of its programs (the pack of the bundled collection,
# the tests and their discovery) go through qemu-user, the
# CMAKE_CROSSCOMPILING_EMULATOR. VESK_CROSS_SYSROOT names a folder that holds
# the target's libraries for the tests (scripts/cross-sysroot unpacks them
# there); the compiler's own C and C++ libraries are Debian's cross packages in
# /usr/TRIPLE. VESK_CROSS_RUN_HERE (see the top CMakeLists.txt) links the
# programs against that C library where it lies, so that they start under
# qemu-user's binfmt_misc entry too, as the tests' child processes do.
if(NOT VESK_CROSS_TRIPLE)
  message(FATAL_ERROR "cross.cmake: set VESK_CROSS_TRIPLE, e.g. -DVESK_CROSS_TRIPLE=s390x-linux-gnu")
endif()
# Seen again by the compiler checks, which read this file anew.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VESK_CROSS_TRIPLE VESK_CROSS_SYSROOT)

# Per triple: the processor, qemu-user's name for it, and Debian's
# multiarch folder.
set(vesk_cross_s390x-linux-gnu s390x s390x s390x-linux-gnu)
set(vesk_cross_i686-linux-gnu i686 i386 i386-linux-gnu)
set(vesk_cross_arm-linux-gnueabihf armv7l arm arm-linux-gnueabihf)
set(vesk_cross_arm-linux-gnueabi armv5tel arm arm-linux-gnueabi)
set(vesk_cross_aarch64-linux-gnu aarch64 aarch64 aarch64-linux-gnu)
set(vesk_cross_powerpc64le-linux-gnu ppc64le ppc64le powerpc64le-linux-gnu)
set(vesk_cross_mips64el-linux-gnuabi64 mips64 mips64el mips64el-linux-gnuabi64)
set(vesk_cross_riscv64-linux-gnu riscv64 riscv64 riscv64-linux-gnu)
if(NOT DEFINED vesk_cross_${VESK_CROSS_TRIPLE})
  message(FATAL_ERROR "cross.cmake: no Debian release architecture has the triple "
                      "${VESK_CROSS_TRIPLE}")
endif()
list(GET vesk_cross_${VESK_CROSS_TRIPLE} 0 vesk_processor)
list(GET vesk_cross_${VESK_CROSS_TRIPLE} 1 vesk_qemu)
list(GET vesk_cross_${VESK_CROSS_TRIPLE} 2 vesk_multiarch)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${vesk_processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${vesk_multiarch})
set(CMAKE_C_COMPILER ${VESK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VESK_CROSS_TRIPLE}-g++)
set(CMAKE_STRIP ${VESK_CROSS_TRIPLE}-strip CACHE FILEPATH "strip of the target")

set(VESK_CROSS_LIBC_DIR /usr/${VESK_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${VESK_CROSS_LIBC_DIR})
if(VESK_CROSS_SYSROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VESK_CROSS_SYSROOT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VESK_CROSS_QEMU qemu-${vesk_qemu}-static qemu-${vesk_qemu}
             DOC "qemu-user for the target, which runs the build's programs")
if(VESK_CROSS_QEMU)
  # Its files (the loader, the C library) under the cross C library's folder.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VESK_CROSS_QEMU} -L /usr/${VESK_CROSS_TRIPLE})
endif()

# The cross C library's dynamic loader, for VESK_CROSS_RUN_HERE.
file(GLOB VESK_CROSS_LOADER ${VESK_CROSS_LIBC_DIR}/lib/ld*.so.[0-9]
     ${VESK_CROSS_LIBC_DIR}/lib64/ld*.so.[0-9])
