# Client code for Wayland protocols, made by wayland-scanner at build time: a static library of
# each protocol's interface tables, whose headers its users include. A relative protocol file is
# one of wayland-protocols'.
find_package(PkgConfig REQUIRED)
find_program(ORVANE_WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(ORVANE_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
if(NOT ORVANE_WAYLAND_PROTOCOLS)
  message(FATAL_ERROR "wayland-protocols is not installed")
endif()

function(orvane_wayland_protocols target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
  file(MAKE_DIRECTORY ${folder})
  set(sources)
  foreach(xml IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${xml})
      set(xml ${ORVANE_WAYLAND_PROTOCOLS}/${xml})
    endif()
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(OUTPUT ${folder}/${name}-client-protocol.h
      COMMAND ${ORVANE_WAYLAND_SCANNER} client-header ${xml} ${folder}/${name}-client-protocol.h
      DEPENDS ${xml} VERBATIM)
    add_custom_command(OUTPUT ${folder}/${name}-protocol.c
      COMMAND ${ORVANE_WAYLAND_SCANNER} private-code ${xml} ${folder}/${name}-protocol.c
      DEPENDS ${xml} VERBATIM)
    list(APPEND sources ${folder}/${name}-client-protocol.h ${folder}/${name}-protocol.c)
  endforeach()
  # The scanner's code, not ours: built without our warning flags.
  add_library(${target} STATIC ${sources})
  # Its headers' casts are C's: seen as a system folder, they do not trip our warnings.
  target_include_directories(${target} SYSTEM PUBLIC ${folder})
endfunction()
