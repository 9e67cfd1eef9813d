# salon_make_include_root(<out-var> <name> <folder>...)
#
# Makes build/floors/<name>/, a folder of links to the repository's `folders` (paths from the
# repository root, such as engine/core or menus) and nothing else, and sets <out-var> to it.
# Compiled with it in place of the repository root every other target includes from, a file
# finds the headers of those folders only: any other is a "file not found" error. The floors
# of the engine (engine/CMakeLists.txt) and of the game (cmake/game_folder.cmake) are held so.
function(salon_make_include_root out name)
    set(_root ${CMAKE_BINARY_DIR}/floors/${name})
    file(REMOVE_RECURSE ${_root})
    foreach(_f IN LISTS ARGN)
        get_filename_component(_parent ${_root}/${_f} DIRECTORY)
        file(MAKE_DIRECTORY ${_parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${_f} ${_root}/${_f} SYMBOLIC)
    endforeach()
    set(${out} ${_root} PARENT_SCOPE)
endfunction()

# salon_include_root(<target> <folder>...)
#
# Compiles `target` with the include root build/floors/<target>/ of `folders`.
function(salon_include_root target)
    salon_make_include_root(_root ${target} ${ARGN})
    set_property(TARGET ${target} PROPERTY INCLUDE_DIRECTORIES ${_root})
endfunction()

# salon_floor_folders(<target> <property> <folder> <targets used>...)
#
# Keeps in the target's <property> its own folder and the folders of every target it uses,
# directly or through them: those are read from the same property of each used target, which
# must therefore be a floor made before it.
function(salon_floor_folders target property folder)
    set(_folders ${folder})
    foreach(_use IN LISTS ARGN)
        get_target_property(_below ${_use} ${property})
        if(NOT _below)
            message(FATAL_ERROR "${target}: ${_use} is not a floor made before it (it has no ${property})")
        endif()
        list(APPEND _folders ${_below})
    endforeach()
    list(REMOVE_DUPLICATES _folders)
    set_target_properties(${target} PROPERTIES ${property} "${_folders}")
endfunction()
