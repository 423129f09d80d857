# The library jar published as a Maven artifact: beside build/miners.jar the build writes its
# POM (build/miners.pom), a sources jar and a javadoc jar, the javadoc checked by doclint.
# docs/java-api.md ("As a Maven artifact") installs the four into a local repository.
set(MINERS_MAVEN_GROUP miners)
set(MINERS_MAVEN_ARTIFACT miners)
set(MINERS_MAVEN_VERSION 1.0.0)
configure_file(${CMAKE_SOURCE_DIR}/cmake/maven/miners.pom.in ${CMAKE_BINARY_DIR}/miners.pom @ONLY)

get_filename_component(jdk_bin ${Java_JAVAC_EXECUTABLE} DIRECTORY)
find_program(JAVADOC_EXECUTABLE javadoc HINTS ${jdk_bin} NO_DEFAULT_PATH)
find_program(JAVADOC_EXECUTABLE javadoc)
if(NOT JAVADOC_EXECUTABLE)
  message(WARNING "javadoc not found: no javadoc jar")
  return()
endif()

set(sources_jar ${CMAKE_BINARY_DIR}/miners-sources.jar)
set(javadoc_jar ${CMAKE_BINARY_DIR}/miners-javadoc.jar)
set(javadoc_dir ${CMAKE_BINARY_DIR}/javadoc)
add_custom_command(OUTPUT ${sources_jar}
  COMMAND ${Java_JAR_EXECUTABLE} cf ${sources_jar} -C ${CMAKE_SOURCE_DIR}/java .
  DEPENDS ${MINERS_JAVA_SOURCES}
  COMMENT "Packing miners-sources.jar")
add_custom_command(OUTPUT ${javadoc_jar}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${javadoc_dir}
  COMMAND ${JAVADOC_EXECUTABLE} -quiet -Xdoclint:all -Werror --release 11 -d ${javadoc_dir}
          ${MINERS_JAVA_SOURCES}
  COMMAND ${Java_JAR_EXECUTABLE} cf ${javadoc_jar} -C ${javadoc_dir} .
  DEPENDS ${MINERS_JAVA_SOURCES}
  COMMENT "Writing the javadoc of miners.jar (doclint on) into miners-javadoc.jar")
add_custom_target(miners_maven ALL DEPENDS ${sources_jar} ${javadoc_jar})
