# The sources that only one of the two systems builds. Linux has the X11 backend and the POSIX
# implementations of files, memory and stop signals; Windows has platform/backend/win32, the only
# folder that includes <windows.h>. Included by cmake/OrvandelLayers.cmake after the globs.

set(ORVANDEL_POSIX_ONLY_SOURCES)
set(ORVANDEL_WIN32_ONLY_SOURCES)
foreach(list_name ORVANDEL_BACKEND_SOURCES ORVANDEL_WIN_SOURCES ORVANDEL_AFX_SOURCES)
  foreach(source IN LISTS ${list_name})
    if(source MATCHES "/platform/backend/(x11|xkb|posix|wayland|dbus)/")
      list(APPEND ORVANDEL_POSIX_ONLY_SOURCES ${source})
    elseif(source MATCHES "/platform/backend/win32/")
      list(APPEND ORVANDEL_WIN32_ONLY_SOURCES ${source})
    endif()
  endforeach()
endforeach()

if(WIN32)
  # Linux's own services: FreeType and fontconfig text (GDI's glyphs stand in, through
  # backend/win32), and the settings file (the system registry stands in; ORVANDEL_REGISTRY_ONLY
  # says so to the code that would hand writes to the file).
  file(GLOB ORVANDEL_WIN32_PENDING CONFIGURE_DEPENDS
    ${ORVANDEL_ROOT}/platform/win/text/FreeTypeGlyphSource.cpp
    ${ORVANDEL_ROOT}/platform/win/text/FontLocator.cpp
    ${ORVANDEL_ROOT}/platform/win/registry/FileSettingsStore.cpp
    ${ORVANDEL_ROOT}/platform/win/registry/RegistryStore.cpp
    ${ORVANDEL_ROOT}/platform/win/registry/RegistryLock.cpp
    ${ORVANDEL_ROOT}/platform/win/registry/RegistryFile*.cpp
    ${ORVANDEL_ROOT}/platform/win/registry/RegistryDocumentCache.cpp)
  set(ORVANDEL_EXCLUDED ${ORVANDEL_POSIX_ONLY_SOURCES} ${ORVANDEL_WIN32_PENDING})
  # What the Win32 backend and services call.
  set(ORVANDEL_WIN32_LIBRARIES user32 gdi32 advapi32 winmm kernel32)
  set(ORVANDEL_WIN32_DEFINITIONS ORVANDEL_REGISTRY_ONLY)
else()
  set(ORVANDEL_EXCLUDED ${ORVANDEL_WIN32_ONLY_SOURCES})
endif()
foreach(list_name ORVANDEL_BACKEND_SOURCES ORVANDEL_WIN_SOURCES ORVANDEL_AFX_SOURCES)
  if(ORVANDEL_EXCLUDED)
    list(REMOVE_ITEM ${list_name} ${ORVANDEL_EXCLUDED})
  endif()
endforeach()
