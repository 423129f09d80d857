# cmake --install: the libraries where the system JVM looks for JNI libraries (lib/jni, on
# the default java.library.path of Debian's JVMs under the prefix /usr), the jar beside the
# other Java libraries (share/java), and a package config for C++ projects:
#   find_package(miners CONFIG)  ->  miners::quorant, miners::belmise
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()
set(MINERS_JNI_DIR lib/jni CACHE STRING "Folder of the JNI libraries, under the prefix")
set(MINERS_JAR_DIR share/java CACHE STRING "Folder of the jar, under the prefix")
set(MINERS_CMAKE_DIR lib/cmake/miners)

install(TARGETS quorant belmise EXPORT minersTargets LIBRARY DESTINATION ${MINERS_JNI_DIR})
install(EXPORT minersTargets NAMESPACE miners:: FILE minersConfig.cmake
        DESTINATION ${MINERS_CMAKE_DIR})
if(TARGET miners_jar)
  install(FILES ${CMAKE_BINARY_DIR}/miners.jar DESTINATION ${MINERS_JAR_DIR})
endif()
