# Run by CPack on its staging tree before it packs: the development package's loader for gdb,
# under /etc, where no install rule may write (see packaging.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(file "${CPACK_TEMPORARY_DIRECTORY}/dev${CPACK_STACK_VECTOR_GDBINIT}")
  cmake_path(GET file PARENT_PATH folder)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${CPACK_STACK_VECTOR_GDBINIT_SOURCE}" "${file}")
  file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
