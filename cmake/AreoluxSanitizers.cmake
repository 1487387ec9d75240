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

# areolux_keep_modules_loaded(): in the address-sanitizer build, links every program of the
# project with tools/sanitizers/keep_modules_loaded.cpp, so that modules the system libraries
# load and close again (Vulkan drivers and layers, Mesa's GL driver) keep their names until the
# leak report. Called once, after every folder is added.
function(areolux_keep_modules_loaded)
  if(NOT AREOLUX_SANITIZE STREQUAL "address")
    return()
  endif()
  add_library(areolux_keep_modules_loaded OBJECT ${CMAKE_SOURCE_DIR}/tools/sanitizers/keep_modules_loaded.cpp)
  # The libraries opened at run time must find this dlclose among the program's own symbols.
  target_link_options(areolux_keep_modules_loaded INTERFACE -Wl,--export-dynamic-symbol=dlclose)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${children})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE areolux_keep_modules_loaded)
      endif()
    endforeach()
  endwhile()
endfunction()
