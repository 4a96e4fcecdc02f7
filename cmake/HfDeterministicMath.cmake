# What decides a catch computes the same bits on every host (a replay recorded in a browser
# replays natively to the same frame): no multiply-adds fused at the compiler's choice, no
# fast-math, in every build. The math functions themselves are platform/core/portable_math.
add_compile_options(-ffp-contract=off -fno-fast-math)

set(hf_unsafe_math_flags "-ffast-math|-Ofast|-ffp-contract=fast|-ffp-contract=on|-funsafe-math|-ffinite-math|-mfma|-march=native")

# Fails the configure when a simulation library would be built otherwise: flags given on the
# command line or in a preset, or a library that dropped the options.
function(hf_check_deterministic_math)
  foreach(config "" _RELEASE _DEBUG _MINSIZEREL _RELWITHDEBINFO)
    if("${CMAKE_CXX_FLAGS${config}} ${CMAKE_C_FLAGS${config}}" MATCHES "${hf_unsafe_math_flags}")
      message(FATAL_ERROR "CMAKE_CXX_FLAGS${config} asks for unsafe math (${CMAKE_MATCH_0}): the "
                          "simulation must compute the same bits on every host")
    endif()
  endforeach()
  foreach(target ${ARGN})
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT "${options}" MATCHES "-ffp-contract=off" OR "${options}" MATCHES "${hf_unsafe_math_flags}")
      message(FATAL_ERROR "${target} is simulation code and must build with -ffp-contract=off "
                          "and without fast-math (options: ${options})")
    endif()
  endforeach()
endfunction()
