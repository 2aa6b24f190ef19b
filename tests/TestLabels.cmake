# Read by CTest after the test programs' discovered tests (TEST_INCLUDE_FILES): a label on each
# test, so that one kind runs alone (ctest --preset release -L unit):
#
#   unit       the test programs of the source folders, on the headless display
#   x11        the X11 backend's tests (tests/platform/backend/x11, suites named X11...), most of
#              them against a private Xvfb
#   e2e        the real binary under Xvfb, driven with xdotool
#   wayland    the real binary under a private headless sway or a nested weston, and the desktop
#              copy against sway (tests/e2e/wayland)
#   packaging  the installed files and the Debian package
#
# Discovery leaves each program's test names in <program>_TESTS.
get_cmake_property(orvandel_variables VARIABLES)
foreach(list_name IN LISTS orvandel_variables)
  if(NOT list_name MATCHES "^test_(.+)_TESTS$")
    continue()
  endif()
  set(program ${CMAKE_MATCH_1})
  foreach(test IN LISTS ${list_name})
    if(program MATCHES "^(e2e|wayland|packaging)$")
      set(label ${program})
    elseif(test MATCHES "^([^/.]+/)?X11")
      set(label x11)
    else()
      set(label unit)
    endif()
    set_tests_properties("${test}" PROPERTIES LABELS ${label})
  endforeach()
endforeach()
