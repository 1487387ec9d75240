# AREOLUX_SANITIZE: "address" (address + undefined behaviour) or "thread"; set by the presets.
set(AREOLUX_SANITIZE "" CACHE STRING "Sanitizer build: address or thread")

if(AREOLUX_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(AREOLUX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT AREOLUX_SANITIZE STREQUAL "")
  message(FATAL_ERROR "AREOLUX_SANITIZE must be empty, address or thread, not '${AREOLUX_SANITIZE}'")
endif()
