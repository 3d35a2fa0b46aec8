# Packages, made from a release build by `cpack --preset release`: two Debian packages, the
# program and (apart, as Debian keeps headers) the container's development files, plus one
# tarball that holds both.

set(CPACK_PACKAGE_VENDOR "stack_vector maintainers")
set(CPACK_PACKAGE_CONTACT "stack_vector maintainers <stack-vector@example.org>")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program dev)
# Debian names, which allow no underscore.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME stack-vector-menu)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libstack-vector-dev)
set(CPACK_DEBIAN_PACKAGE_SOURCE stack-vector)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION [[
console menu over a fixed-capacity vector of integers
stack_vector_menu keeps one sequence of at most six integers, held on the
stack rather than the heap, and lets the user edit, append, remove and list
them through a numbered menu on standard input and output. Misuse, such as
an edit past the last element, is reported on one line and changes nothing.]])

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEV_DESCRIPTION [[
fixed-capacity C++20 vector with inline storage (header only)
sv::StackVector<T, Capacity> is a sequence container whose capacity is fixed
at compile time and whose elements are stored inside the object, so it never
allocates. Misuse throws std::out_of_range.
This package holds the header and a CMake package: find_package(stack_vector
CONFIG REQUIRED), then link the target sv::stack_vector.]])

# Every Debian package carries its own copyright and changelog; the packaging step compresses
# the changelog and the manual pages, as Debian wants them.
foreach(component IN ITEMS program dev)
  string(TOUPPER ${component} name)
  install(FILES cmake/copyright cmake/changelog
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${name}_PACKAGE_NAME}"
    COMPONENT ${component})
endforeach()
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/compress_docs.cmake")

# A changelog whose latest entry is not this version would be a false record.
file(STRINGS cmake/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^stack-vector \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()

include(CPack)
