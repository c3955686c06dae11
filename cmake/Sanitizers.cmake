# BRINDLEWICK_SANITIZE builds every target with a sanitizer: "address,undefined" or "thread".
# A report stops the process (no recovery), so a test that trips one fails. Each build directory
# holds one kind; see ARCHITECTURE.md for the commands.
set(BRINDLEWICK_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread")
set_property(CACHE BRINDLEWICK_SANITIZE PROPERTY STRINGS "" "address,undefined" "thread")

set(BW_SANITIZER_DIR ${CMAKE_CURRENT_LIST_DIR}/sanitizers)
if(BRINDLEWICK_SANITIZE STREQUAL "address,undefined")
  # gcc leaves float-to-integer overflow out of "undefined".
  set(bw_sanitize_flags -fsanitize=address,undefined -fsanitize=float-cast-overflow)
  set(bw_sanitize_link_flags -Wl,--export-dynamic-symbol=dlclose)  # see SanitizerDefaults.cpp.in
elseif(BRINDLEWICK_SANITIZE STREQUAL "thread")
  set(bw_sanitize_flags -fsanitize=thread)
elseif(NOT BRINDLEWICK_SANITIZE STREQUAL "")
  message(FATAL_ERROR
    "BRINDLEWICK_SANITIZE is '${BRINDLEWICK_SANITIZE}': use address,undefined or thread")
endif()

if(bw_sanitize_flags)
  add_compile_options(${bw_sanitize_flags} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(${bw_sanitize_flags} ${bw_sanitize_link_flags})
  configure_file(${BW_SANITIZER_DIR}/SanitizerDefaults.cpp.in
    ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
endif()

# Every executable carries the runtime's default options (suppression files of this folder), so
# tests and a developer's manual runs behave alike; *SAN_OPTIONS in the environment still win.
function(bw_sanitizer_defaults target)
  if(NOT bw_sanitize_flags)
    return()
  endif()
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp)
endfunction()
