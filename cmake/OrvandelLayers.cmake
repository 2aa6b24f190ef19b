# The program's code as one library per layer, each linked only to the layers below it:
#
#   orvandel_program  app/, saver/, sprites/, ui/ and gfx/MyBitmap256: the screen saver itself
#   orvandel_afx      platform/afx/: the framework classes
#   orvandel_win      platform/win/: windows, messages, GDI, text, dialogs, registry, resources
#   orvandel_backend  platform/backend/: the display interface and its x11 and headless backends
#   orvandel_raster   gfx/ but CMyBitmap256: surfaces, palettes, blits, DIB decoding
#
# A call from a lower layer into a higher one does not link. What the linker cannot see (which
# headers a layer includes) tools/lint.sh checks. The main build and the fuzz build (tools/fuzz)
# both include this file, so the two build the same code from the same lists; the includer
# defines the target orvandel_resources (the compiled resource script) first.
# Each folder's sources are globbed, so a new file needs no edit here.

if(NOT WIN32)
  find_package(X11 REQUIRED)
  find_package(Freetype REQUIRED)
  find_package(Fontconfig REQUIRED)
  find_path(XKBCOMMON_INCLUDE_DIR xkbcommon/xkbcommon.h REQUIRED)
  find_library(XKBCOMMON_LIBRARY xkbcommon REQUIRED)
  if(NOT X11_Xss_FOUND)
    message(FATAL_ERROR "libXss not found (Debian: libxss-dev)")
  endif()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
endif()

get_filename_component(ORVANDEL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The entry point and the application object go into the executable, so that the tests link the
# whole program without a second main.
set(ORVANDEL_MAIN_SOURCES ${ORVANDEL_ROOT}/platform/afx/AfxMain.cpp ${ORVANDEL_ROOT}/app/TheApp.cpp)

file(GLOB_RECURSE ORVANDEL_RASTER_SOURCES CONFIGURE_DEPENDS ${ORVANDEL_ROOT}/gfx/*.cpp)
list(FILTER ORVANDEL_RASTER_SOURCES EXCLUDE REGEX "/gfx/MyBitmap256[^/]*\\.cpp$")
file(GLOB_RECURSE ORVANDEL_BACKEND_SOURCES CONFIGURE_DEPENDS ${ORVANDEL_ROOT}/platform/backend/*.cpp)
file(GLOB_RECURSE ORVANDEL_WIN_SOURCES CONFIGURE_DEPENDS ${ORVANDEL_ROOT}/platform/win/*.cpp)
file(GLOB_RECURSE ORVANDEL_AFX_SOURCES CONFIGURE_DEPENDS ${ORVANDEL_ROOT}/platform/afx/*.cpp)
file(GLOB_RECURSE ORVANDEL_PROGRAM_SOURCES CONFIGURE_DEPENDS
  ${ORVANDEL_ROOT}/app/*.cpp ${ORVANDEL_ROOT}/saver/*.cpp ${ORVANDEL_ROOT}/sprites/*.cpp
  ${ORVANDEL_ROOT}/ui/*.cpp ${ORVANDEL_ROOT}/gfx/MyBitmap256*.cpp)
list(REMOVE_ITEM ORVANDEL_AFX_SOURCES ${ORVANDEL_MAIN_SOURCES})
list(REMOVE_ITEM ORVANDEL_PROGRAM_SOURCES ${ORVANDEL_MAIN_SOURCES})

# Each system builds its own backend and the services that differ between the two; the lists of
# what each leaves out are in cmake/OrvandelSystemSources.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/OrvandelSystemSources.cmake)

add_library(orvandel_raster STATIC ${ORVANDEL_RASTER_SOURCES})
target_include_directories(orvandel_raster PUBLIC ${ORVANDEL_ROOT})

add_library(orvandel_backend STATIC ${ORVANDEL_BACKEND_SOURCES})
target_include_directories(orvandel_backend PUBLIC ${ORVANDEL_ROOT})
if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/OrvandelWayland.cmake)
  target_link_libraries(orvandel_backend PRIVATE orvandel_wayland_protocols PkgConfig::WAYLAND_CURSOR)
endif()
if(WIN32)
  target_link_libraries(orvandel_backend PRIVATE ${ORVANDEL_WIN32_LIBRARIES})
else()
  target_link_libraries(orvandel_backend PRIVATE ${X11_LIBRARIES} ${X11_Xext_LIB})
  # Keysym to character for the X11 backend's key translation; nothing else includes it.
  target_include_directories(orvandel_backend PRIVATE ${XKBCOMMON_INCLUDE_DIR})
  target_link_libraries(orvandel_backend PRIVATE ${XKBCOMMON_LIBRARY})
  # The idle runner's sources: the X server's screen-saver extension, GNOME's idle monitor.
  target_link_libraries(orvandel_backend PRIVATE ${X11_Xss_LIB} PkgConfig::DBUS)
endif()

add_library(orvandel_win STATIC ${ORVANDEL_WIN_SOURCES})
if(WIN32)
  target_compile_definitions(orvandel_win PRIVATE ${ORVANDEL_WIN32_DEFINITIONS})
endif()
target_link_libraries(orvandel_win PUBLIC orvandel_raster orvandel_backend
  PRIVATE orvandel_resources)
if(NOT WIN32)
  target_link_libraries(orvandel_win PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
endif()

add_library(orvandel_afx STATIC ${ORVANDEL_AFX_SOURCES})
target_link_libraries(orvandel_afx PUBLIC orvandel_win)

add_library(orvandel_program STATIC ${ORVANDEL_PROGRAM_SOURCES})
target_link_libraries(orvandel_program PUBLIC orvandel_afx)
