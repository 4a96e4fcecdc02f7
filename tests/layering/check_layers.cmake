# Fails when a source under <ROOT>/src includes a header of a layer above its own:
#   cmake -DROOT=<tree> -P check_layers.cmake
# The layers, lowest first; a folder may include headers of its own layer and the ones below.
# The engine (src/platform) keeps its inner one-way order through its link graph.
cmake_minimum_required(VERSION 3.22)

set(layers
  platform
  replay  # the replay format and the recorder: on the engine alone
  persistence
  online  # the client of the game server: queues, player
  services
  customization
  challenges
  rig
  gameplay|ui  # the top game layer: the run controller and the screens
  app
  server)  # hoopfall-server: verifies runs through app/verify

# The rank of a top-level folder of src/ in the table, or -1.
function(layer_of folder out)
  set(rank 0)
  foreach(layer IN LISTS layers)
    string(REPLACE "|" ";" names "${layer}")
    if(folder IN_LIST names)
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

if(NOT ROOT)
  message(FATAL_ERROR "layering: pass -DROOT=<source tree>")
endif()
file(GLOB_RECURSE sources RELATIVE ${ROOT}/src ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "layering: no sources under ${ROOT}/src")
endif()

set(faults 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  layer_of("${folder}" own)
  if(own EQUAL -1)
    message(NOTICE "layering: src/${source} is in no layer (add src/${folder} to the table)")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${ROOT}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    layer_of("${target}" theirs)
    if(theirs GREATER own)
      message(NOTICE "layering: src/${source} includes a header from a layer above its own: ${header}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "layering: ${faults} fault(s)")
endif()
list(LENGTH sources count)
message(STATUS "layering: ${count} sources, every include at or below its own layer")
