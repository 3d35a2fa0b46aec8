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
fixed-capacity C++20 vectors with inline storage (header only)
sv::StackVector<T, Capacity> and sv::inplace_vector<T, Capacity> (the
interface of C++26's std::inplace_vector) are sequence containers whose
capacity is fixed at compile time and whose elements are stored inside the
object, so they never allocate.
Whatever the check mode, an operation that would go past the capacity throws
std::out_of_range, 'StackVector is full' (sv::inplace_vector: std::bad_alloc),
and at() with a position past the end throws std::out_of_range, as does
StackVector's pop_back() when empty. operator[], front(), back(),
inplace_vector's pop_back() when empty, and bad positions given to insert,
emplace and erase are preconditions: checked, aborting with a message, unless
NDEBUG is defined or STACK_VECTOR_CHECKS is 0. Built without exceptions, every
refusal that would throw prints its message to standard error and aborts.
This package holds the header; a CMake package: find_package(stack_vector
CONFIG REQUIRED), then link the target sv::stack_vector; a pkg-config file,
stack_vector; and gdb pretty-printers.]])

# Every Debian package carries its own copyright and changelog; the packaging step compresses
# the changelog and the manual pages, as Debian wants them.
foreach(component IN ITEMS program dev)
  string(TOUPPER ${component} name)
  install(FILES cmake/copyright cmake/changelog
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${name}_PACKAGE_NAME}"
    COMPONENT ${component})
endforeach()

# gdb without set-up: Debian's gdb runs each *.py in /etc/gdb/gdbinit.d at start, and the
# development package puts gdb/gdbinit.py there, which loads the printers (gdb/README.md). The
# staging tree gets it from deb_gdbinit.cmake, not from an install rule: that would write to the
# system's /etc on every `cmake --install --prefix`. Under /etc it is a conffile, which dpkg
# keeps as the user left it, edited or deleted.
set(CPACK_STACK_VECTOR_GDBINIT_SOURCE "${PROJECT_SOURCE_DIR}/gdb/gdbinit.py")
set(CPACK_STACK_VECTOR_GDBINIT /etc/gdb/gdbinit.d/stack-vector.py)
file(CONFIGURE OUTPUT deb/dev/conffiles CONTENT "${CPACK_STACK_VECTOR_GDBINIT}\n")
set(CPACK_DEBIAN_DEV_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_BINARY_DIR}/deb/dev/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/compress_docs.cmake"
  "${CMAKE_CURRENT_LIST_DIR}/deb_gdbinit.cmake")

# A changelog whose latest entry is not this version would be a false record.
file(STRINGS cmake/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^stack-vector \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/changelog has no entry for version ${PROJECT_VERSION} at its top")
endif()

include(CPack)
