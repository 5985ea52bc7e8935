# Run by cmake --install before it installs any file (install(SCRIPT) in
# CMakeLists.txt, after install(CODE) has set filters_install_dirs, the
# install's folders relative to its prefix, and filters_folders_file). Writes
# to filters_folders_file every folder that the install is about to make, the
# deepest first, one a line, so that after
#     xargs rm < BUILD/install_manifest.txt
# the removal
#     xargs rmdir < BUILD/install_folders.txt
# takes away the folders this install made and none that was there before
# (/usr/local/share/man, say). A folder the file named before and that is
# still there stays named: an install over an install leaves it to remove.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(made)
if(EXISTS "${filters_folders_file}")
    file(STRINGS "${filters_folders_file}" before)
    foreach(dir IN LISTS before)
        if(IS_DIRECTORY "${dir}")
            list(APPEND made "${dir}")
        endif()
    endforeach()
endif()
foreach(rel IN LISTS filters_install_dirs)
    if(IS_ABSOLUTE "${rel}")
        set(dir "$ENV{DESTDIR}${rel}")
    else()
        set(dir "${root}/${rel}")
    endif()
    cmake_path(SET dir NORMALIZE "${dir}")
    string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
    # The folder and each of its parents that is not there yet.
    while(dir AND NOT IS_DIRECTORY "${dir}")
        list(APPEND made "${dir}")
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
# The deepest first: a folder comes after everything under it.
list(SORT made ORDER DESCENDING)
list(JOIN made "\n" text)
if(made)
    string(APPEND text "\n")
endif()
file(WRITE "${filters_folders_file}" "${text}")
