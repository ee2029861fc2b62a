# Fails when a file of a layer, or of that layer's tests, includes a header of a
# layer it may not use. The link rules in the top CMakeLists.txt hold the
# libraries apart; this holds the headers apart, since every layer and test sees
# the whole source tree on its include path.
#   cmake -DSOURCE_DIR=<root> -P IncludeRules.cmake
cmake_policy(VERSION 3.25)
set(allowed_common common)
set(allowed_model common model)
set(allowed_db common db)
set(allowed_chart common model db chart)
set(allowed_ward ${allowed_chart} ward)
set(allowed_render common model render)
set(allowed_render/print ${allowed_render} render/print)
set(allowed_interop ${allowed_ward} interop)
set(allowed_ui common db ui)
set(allowed_forms ${allowed_ward} ui forms)
set(allowed_cli ${allowed_interop} render cli)
set(allowed_app ${allowed_interop} render render/print ui forms cli app)
set(layers common model db chart ward render render/print interop ui forms cli app)
# What every test may use besides its layer's own: the shared test support and
# the widget layer that prepares each test program's application.
set(test_extras support helpers ui)
set(known ${layers} support helpers)

# The layer folder an include names: "render/print/PrintJob.h" -> render/print.
function(included_layer header out)
  set(layer "")
  if(header MATCHES "^render/print/")
    set(layer render/print)
  elseif(header MATCHES "^([A-Za-z_]+)/")
    set(layer ${CMAKE_MATCH_1})
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(faults "")
function(check_folder folder layer extras)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  set(allowed ${allowed_${layer}} ${extras})
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      included_layer(${header} used)
      if(used STREQUAL "" OR used IN_LIST allowed OR NOT used IN_LIST known)
        continue()
      endif()
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      list(APPEND faults "${name} includes ${header}: ${layer} may not use ${used}")
    endforeach()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

foreach(layer ${layers})
  check_folder(${layer} ${layer} "")
  # The page drawing's tests print too.
  set(tested ${layer})
  if(layer STREQUAL "render")
    set(tested render/print)
  endif()
  check_folder(tests/${layer} ${tested} "${test_extras}")
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "every include stays within its layer's rules")
