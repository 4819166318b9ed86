# CHRONEL_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every
# target; any report ends the process with an error, so a test fails on it.
option(CHRONEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# CHRONEL_FUZZ: build the libFuzzer targets in tests/fuzz (needs clang).
option(CHRONEL_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(CHRONEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CHRONEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CHRONEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
