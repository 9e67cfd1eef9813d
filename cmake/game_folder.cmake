include(${CMAKE_CURRENT_LIST_DIR}/include_root.cmake)

# The game's folders, one library target each, stacked in floors (docs/architecture.md):
#
#   salon_game_folder(<target> [DIR <folder>] [USES <targets of the floors below>...])
#
# makes an object library of the folder's *.cpp (picked up from the folder, so a new file needs
# no edit here) that links the targets it USES. A folder may include its own headers, those of
# every folder it uses, directly or through them, and the engine's core, assets and service
# interfaces, and nothing else: its include root (build/floors/<target>/) holds links to
# exactly those folders, so an include that runs back up the floors, or across to a folder
# beside it, or into one of the engine's backends (engine/desktop, engine/headless, engine/sdl,
# engine/web), is a "file not found" error.
# The targets' folders are kept in their SALON_GAME_FOLDERS property; every target made is
# listed, bottom floor first, in the global property SALON_GAME_TARGETS.
function(salon_game_folder target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIR" "USES")
    if(NOT arg_DIR)
        set(arg_DIR .)
    endif()
    get_filename_component(_dir ${arg_DIR} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${_dir})
    file(GLOB _sources CONFIGURE_DEPENDS ${_dir}/*.cpp)
    add_library(${target} OBJECT ${_sources})
    target_link_libraries(${target} PUBLIC engine_core engine_assets engine_services ${arg_USES})

    salon_floor_folders(${target} SALON_GAME_FOLDERS ${_folder} ${arg_USES})
    get_target_property(_folders ${target} SALON_GAME_FOLDERS)

    # The engine's floors a game file may include: the core, the assets and the service
    # interfaces, never a backend (engine/CMakeLists.txt).
    salon_include_root(${target} engine/core engine/assets engine/services ${_folders})
    set_property(GLOBAL APPEND PROPERTY SALON_GAME_TARGETS ${target})
endfunction()
