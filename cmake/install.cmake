# cmake --install: the libraries where the system JVM looks for JNI libraries (lib/jni, on
# the default java.library.path of Debian's JVMs under the prefix /usr), the jar beside the
# other Java libraries (share/java), and for C++ projects the headers of include/miners, the
# static libraries of the C++ API and a package config:
#   find_package(miners CONFIG)  ->  miners::quorant, miners::belmise (C++ API)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()
set(MINERS_JNI_DIR lib/jni CACHE STRING "Folder of the JNI libraries, under the prefix")
set(MINERS_JAR_DIR share/java CACHE STRING "Folder of the jar, under the prefix")
set(MINERS_LIB_DIR lib CACHE STRING "Folder of the C++ API's static libraries, under the prefix")
set(MINERS_CMAKE_DIR lib/cmake/miners)

install(TARGETS quorant belmise LIBRARY DESTINATION ${MINERS_JNI_DIR})
install(TARGETS quorant_static belmise_static EXPORT minersTargets
        ARCHIVE DESTINATION ${MINERS_LIB_DIR} INCLUDES DESTINATION include)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/miners DESTINATION include)
install(EXPORT minersTargets NAMESPACE miners:: FILE minersTargets.cmake
        DESTINATION ${MINERS_CMAKE_DIR})
# The static libraries need the thread library of the consumer's platform.
file(WRITE ${CMAKE_BINARY_DIR}/minersConfig.cmake
     "include(CMakeFindDependencyMacro)\n"
     "find_dependency(Threads)\n"
     "include(\"\${CMAKE_CURRENT_LIST_DIR}/minersTargets.cmake\")\n")
install(FILES ${CMAKE_BINARY_DIR}/minersConfig.cmake DESTINATION ${MINERS_CMAKE_DIR})
if(TARGET miners_jar)
  install(FILES ${CMAKE_BINARY_DIR}/miners.jar DESTINATION ${MINERS_JAR_DIR})
endif()
