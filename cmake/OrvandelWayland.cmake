# The Wayland protocols the Wayland backend speaks, generated with wayland-scanner at build time
# into the library orvandel_wayland_protocols (client headers and interface code). The protocols
# that Debian ships on their own come from their packages (wayland-protocols, and
# plasma-wayland-protocols for KDE's idle protocol); the wlroots ones that no package ships alone
# are vendored in platform/backend/wayland/protocols with their copyright notices. Linux only.

find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
# The pointer's image over dialogs, from the cursor theme.
pkg_check_modules(WAYLAND_CURSOR REQUIRED IMPORTED_TARGET wayland-cursor)
pkg_get_variable(ORVANDEL_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT ORVANDEL_WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "wayland-protocols not found (Debian: wayland-protocols)")
endif()
find_program(ORVANDEL_WAYLAND_SCANNER wayland-scanner REQUIRED)
find_path(ORVANDEL_PLASMA_PROTOCOLS_DIR idle.xml
  PATHS /usr/share/plasma-wayland-protocols REQUIRED)

# Generates the client header and interface code of each protocol file into `target`, whose users
# include "<name>-client-protocol.h".
function(orvandel_wayland_protocols target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols-${target})
  file(MAKE_DIRECTORY ${out})
  foreach(xml IN LISTS ARGN)
    get_filename_component(name ${xml} NAME_WE)
    set(header ${out}/${name}-client-protocol.h)
    set(code ${out}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header}
      COMMAND ${ORVANDEL_WAYLAND_SCANNER} client-header ${xml} ${header}
      # layer-shell names an argument `namespace`, a keyword of C++.
      COMMAND sed -i -e "s/\\bnamespace\\b/name_space/g" ${header}
      DEPENDS ${xml} VERBATIM)
    add_custom_command(OUTPUT ${code}
      COMMAND ${ORVANDEL_WAYLAND_SCANNER} private-code ${xml} ${code}
      DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
  endforeach()
  target_include_directories(${target} SYSTEM PUBLIC ${out})
  target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()

set(ORVANDEL_WAYLAND_PROTOCOL_FILES
  ${ORVANDEL_WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
  ${ORVANDEL_WAYLAND_PROTOCOLS_DIR}/unstable/xdg-decoration/xdg-decoration-unstable-v1.xml
  ${ORVANDEL_WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
  ${ORVANDEL_WAYLAND_PROTOCOLS_DIR}/stable/viewporter/viewporter.xml
  ${ORVANDEL_WAYLAND_PROTOCOLS_DIR}/staging/ext-idle-notify/ext-idle-notify-v1.xml
  ${ORVANDEL_PLASMA_PROTOCOLS_DIR}/idle.xml
  ${ORVANDEL_ROOT}/platform/backend/wayland/protocols/wlr-layer-shell-unstable-v1.xml
  ${ORVANDEL_ROOT}/platform/backend/wayland/protocols/wlr-screencopy-unstable-v1.xml)

add_library(orvandel_wayland_protocols STATIC)
orvandel_wayland_protocols(orvandel_wayland_protocols ${ORVANDEL_WAYLAND_PROTOCOL_FILES})
