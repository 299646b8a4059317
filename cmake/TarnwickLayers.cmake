# The dependency rule (app -> game -> engine -> third-party) held by the include paths, so that the
# build fails where code reaches across it:
# - Each layer includes through its own include root, which holds links to the source folders it
#   may name and nothing else: an engine file that includes "game/..." or "content/..." does not
#   compile, nor does a game file that includes "app/..." or "content/...".
# - Game code gets, ahead of the system's, a folder that holds for every header of Bullet, SDL,
#   GL and OpenAL a same-named one that stops the build: only engine backends see them.
set(TARNWICK_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

function(tarnwick_include_root NAME)
  set(_dir "${TARNWICK_INCLUDE_ROOT}/${NAME}")
  file(MAKE_DIRECTORY "${_dir}")
  foreach(_folder ${ARGN})
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${_folder}" "${_dir}/${_folder}" SYMBOLIC)
  endforeach()
endfunction()

tarnwick_include_root(engine engine)
tarnwick_include_root(game engine game)
tarnwick_include_root(content engine game content)

set(TARNWICK_NO_BACKENDS "${TARNWICK_INCLUDE_ROOT}/no-backends")
# Writes a stopping header under `prefix` for every header below `base`.
function(_tarnwick_forbid base prefix)
  if(NOT IS_DIRECTORY "${base}")
    return()
  endif()
  file(GLOB_RECURSE _headers RELATIVE "${base}" "${base}/*.h" "${base}/*.hpp")
  foreach(_h ${_headers})
    set(_out "${TARNWICK_NO_BACKENDS}/${prefix}${_h}")
    if(NOT EXISTS "${_out}")
      file(WRITE "${_out}"
           "#error \"${prefix}${_h} belongs to an engine backend: game code includes engine headers only\"\n")
    endif()
  endforeach()
endfunction()

foreach(_dir ${BULLET_INCLUDE_DIRS})
  _tarnwick_forbid("${_dir}" "")
  get_filename_component(_name "${_dir}" NAME)
  _tarnwick_forbid("${_dir}" "${_name}/")
endforeach()
get_target_property(_sdl_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
foreach(_dir ${_sdl_dirs})
  if(_dir MATCHES "SDL2$")
    _tarnwick_forbid("${_dir}" "")
    _tarnwick_forbid("${_dir}" "SDL2/")
  endif()
endforeach()
foreach(_dir ${EPOXY_INCLUDEDIR})
  _tarnwick_forbid("${_dir}/epoxy" "epoxy/")
  _tarnwick_forbid("${_dir}/GL" "GL/")
endforeach()
if(OPENAL_INCLUDE_DIR MATCHES "AL$")
  _tarnwick_forbid("${OPENAL_INCLUDE_DIR}" "AL/")
endif()
