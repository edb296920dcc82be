# SPDX-License-Identifier: GPL-2.0-or-later
# Run by CPack once the package's files are staged: every file under /etc
# becomes a configuration file of the Debian package, which dpkg keeps when
# the administrator has changed it. The list goes to the control file that
# CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA names.
file(GLOB_RECURSE configuration LIST_DIRECTORIES false
     RELATIVE ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/etc/*)
list(TRANSFORM configuration PREPEND /)
list(TRANSFORM configuration APPEND "\n")
list(JOIN configuration "" lines)
file(WRITE ${CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA} "${lines}")
