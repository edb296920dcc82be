# SPDX-License-Identifier: GPL-2.0-or-later
# Where the installation puts each kind of file, below the GNUInstallDirs
# folders. Every location a program looks up at run time is computed from
# these, relative to the program's own folder, so that an installation under
# any prefix (or a staging folder) finds its files.
include(GNUInstallDirs)
# Drive C: the default picture and the system folder.
set(TUMBLEWICK_INSTALL_DRIVE_C ${CMAKE_INSTALL_DATADIR}/tumblewick/drive_c)
# The stand-in system libraries, which drive C's system folder links to:
# architecture-dependent files stay out of the data folder.
set(TUMBLEWICK_INSTALL_LIBRARIES ${CMAKE_INSTALL_LIBDIR}/tumblewick)
# The screen-saver daemon's folder of display programs and their settings descriptions.
set(TUMBLEWICK_INSTALL_HACKS ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(TUMBLEWICK_INSTALL_HACK_SETTINGS ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# tumblewick_relative_path(VARIABLE FROM TO): the path from the installation
# folder FROM to the installation path TO. Both are relative to the prefix,
# or absolute.
function(tumblewick_relative_path variable from to)
  cmake_path(ABSOLUTE_PATH from BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX})
  cmake_path(ABSOLUTE_PATH to BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX})
  cmake_path(RELATIVE_PATH to BASE_DIRECTORY ${from} OUTPUT_VARIABLE relative)
  set(${variable} ${relative} PARENT_SCOPE)
endfunction()

# tumblewick_install_link(LINK TARGET): at installation, a symbolic link LINK
# pointing to TARGET, written relative; both as for tumblewick_relative_path.
function(tumblewick_install_link link target)
  get_filename_component(link_folder ${link} DIRECTORY)
  tumblewick_relative_path(relative ${link_folder} ${target})
  if(IS_ABSOLUTE ${link})
    set(installed "\$ENV{DESTDIR}${link}")
  else()
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}")
  endif()
  install(CODE "
    set(link \"${installed}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    message(STATUS \"Installing: \${link} -> ${relative}\")
    file(CREATE_LINK \"${relative}\" \"\${link}\" SYMBOLIC)")
endfunction()

# tumblewick_compressed(VARIABLE SOURCE): the build folder's gzip copy of
# SOURCE, as distributions ship manual pages and changelogs; -n leaves the
# name and time out, so that the same text always compresses the same.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
function(tumblewick_compressed variable source)
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  set(${variable} ${compressed} PARENT_SCOPE)
endfunction()
