# One static library per layer, made of every source below its folder. The folder is the layer's
# include root, so code names headers by namespace folder ("lang/String.h", "zq/...").
function(lu4m_layer target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(NOT sources)
    # A layer that has no code yet still links, so that its dependants can name it.
    set(sources ${CMAKE_BINARY_DIR}/empty_${target}.cpp)
    # Written only when missing or changed, so that a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${sources} CONTENT "")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${dir})
  # Hidden by default: only the JNI exports leave the shared library.
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# One test executable per layer, made of every test source below its folder.
function(lu4m_layer_tests target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} lu4m_test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES FAIL_REGULAR_EXPRESSION "${LU4M_JNI_WARNINGS}" LABELS ${target})
endfunction()

# A game layer: one static library of every source below src/<folder>, standing on the libraries named
# after the folder. Its include path holds only a link to the layer's own folder, so that code names
# headers by layer ("world/items/WorldState.h") and sees another layer only by standing on it: an
# include of a layer above fails to build.
function(lu4m_game_layer target folder)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${target} STATIC ${sources})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARGN})
  # Hidden by default: only the JNI exports leave the shared library.
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
