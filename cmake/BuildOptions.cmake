# chronel_options: the compile and link options every target of the project
# takes, as one target to link rather than global flags, so that a target of
# another project built alongside (or a find module) is not affected.
option(CHRONEL_WERROR "Treat compiler warnings as errors" OFF)
# CHRONEL_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every
# target; any report ends the process with an error, so a test fails on it.
option(CHRONEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# CHRONEL_FUZZ: build the libFuzzer targets in tests/fuzz (needs clang).
option(CHRONEL_FUZZ "Build the libFuzzer targets (clang)" OFF)

add_library(chronel_options INTERFACE)
target_compile_options(chronel_options INTERFACE -Wall -Wextra $<$<BOOL:${CHRONEL_WERROR}>:-Werror>)
target_compile_definitions(chronel_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING)

if(CHRONEL_SANITIZE)
  target_compile_options(chronel_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(chronel_options INTERFACE -fsanitize=address,undefined)
endif()

if(CHRONEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CHRONEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  target_compile_options(chronel_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(chronel_options INTERFACE -fsanitize=address,undefined)
endif()
