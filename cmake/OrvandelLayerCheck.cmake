# Each layer library linked whole into a program of its own, with only the layers below it and
# the system libraries they bring (the libraries each layer links in cmake/OrvandelLayers.cmake):
#
#   layer_check/orvandel_<layer>_alone
#
# Every object file of the layer goes in, used or not, so a call from anywhere in it into a layer
# above has no definition there, and the build stops with an undefined reference that names the
# symbol and the file that calls it. The real programs cannot show that: they link every layer,
# and such a call resolves whenever something else pulled its definition in.

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layer_check/main.cpp
  CONTENT "int main() { return 0; }\n")
foreach(layer orvandel_raster orvandel_backend orvandel_win orvandel_afx orvandel_program)
  add_executable(${layer}_alone ${CMAKE_BINARY_DIR}/layer_check/main.cpp)
  target_link_libraries(${layer}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  set_target_properties(${layer}_alone PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_check)
endforeach()
