# AREOLUX_SANITIZE: "address" (address + undefined behaviour), "thread", or "fuzz" (clang:
# libFuzzer's coverage on every object, address + undefined behaviour); set by the presets.
set(AREOLUX_SANITIZE "" CACHE STRING "Sanitizer build: address, thread or fuzz")

if(AREOLUX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(AREOLUX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(AREOLUX_SANITIZE STREQUAL "fuzz")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz build needs clang (libFuzzer); use the fuzz preset")
  endif()
  # Only the fuzz targets link libFuzzer's main (fuzz/CMakeLists.txt adds -fsanitize=fuzzer).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(NOT AREOLUX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "AREOLUX_SANITIZE must be empty, address, thread or fuzz, not '${AREOLUX_SANITIZE}'")
endif()
