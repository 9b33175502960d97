# Configures the project as a subproject of another one and fails when the generated build
# names a file under the outer project's folder (a path taken from the outer project's
# CMAKE_SOURCE_DIR instead of this project's own).
# -DPROJECT_DIR=<this project's folder> -DWORK=<an empty folder to use>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/outer)
file(WRITE ${WORK}/outer/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\nproject(Outer LANGUAGES CXX)\nadd_subdirectory(\"${PROJECT_DIR}\" quendal)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/outer -B ${WORK}/build RESULT_VARIABLE result
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configure as a subproject failed:\n${out}")
endif()
file(GLOB_RECURSE generated ${WORK}/build/quendal/*.make ${WORK}/build/quendal/*Makefile*
     ${WORK}/build/quendal/*.txt)
foreach(f ${generated})
  file(STRINGS ${f} lines REGEX "${WORK}/outer/[^ ]")
  foreach(line ${lines})
    if(NOT line MATCHES "${WORK}/outer/CMakeLists.txt")
      message(FATAL_ERROR "${f} names a file of the outer project:\n${line}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK})
