# Helpers shared by every folder's CMakeLists.txt.

# Every header is included by its path below src/engine/ for the engine, e.g.
# "list/model/PaperList.h", and below src/ for the Qt libraries and the
# executable, e.g. "qt/print/PdfFilePrinting.h", so that an include shows
# which side of the line it crosses. A library does not put src/ on the include path:
# it stages links to its own headers under include/<library>/<folder>/ in the
# build tree and publishes that stage. A source file therefore finds exactly
# the headers of its own library and of the libraries it links, and an
# include from a higher layer fails to compile.

# orvex_stage_headers(TARGET SOURCE_FOLDER ROOT)
# Publishes the headers of SOURCE_FOLDER to TARGET under their path relative
# to ROOT.
function(orvex_stage_headers target source_folder root)
  file(RELATIVE_PATH folder ${root} ${source_folder})
  set(stage ${PROJECT_BINARY_DIR}/include/${target})
  file(GLOB headers CONFIGURE_DEPENDS ${source_folder}/*.h)
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage}/${folder})
  foreach(header IN LISTS headers)
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${stage}/${folder}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${stage})
endfunction()

# orvex_add_library(NAME [QT] DEPS dep...)
# One static library per source folder, built from every .cpp in it. QT marks
# a library that uses Qt; such a library is skipped in engine-only builds.
# The folders are added lowest layer first (ORVEX_SOURCE_FOLDERS), so a
# library may link only libraries that exist already: a link to a library of
# the same or a higher layer, or to a Qt library from one without Qt, stops
# the configuration. Dependencies with "::" are outside packages.
function(orvex_add_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  # The folder says the side: src/engine is plain C++, src/qt uses Qt.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder MATCHES "^src/engine/" AND ARG_QT)
    message(FATAL_ERROR "${name} (${folder}) is marked QT but lies in the engine; Qt libraries go to src/qt")
  elseif(folder MATCHES "^src/qt/" AND NOT ARG_QT)
    message(FATAL_ERROR "${name} (${folder}) lies in src/qt but is not marked QT")
  endif()
  if(ARG_QT AND ORVEX_ENGINE_ONLY)
    return()
  endif()
  get_property(lower GLOBAL PROPERTY ORVEX_LIBRARIES)
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT dep MATCHES "::" AND NOT dep IN_LIST lower)
      message(FATAL_ERROR "${name} (${folder}) links ${dep}, which is no library of a lower layer. "
        "Libraries defined so far: ${lower}")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  set(root ${PROJECT_SOURCE_DIR}/src)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/src/engine/" at)
  if(at EQUAL 0)
    set(root ${PROJECT_SOURCE_DIR}/src/engine)
  endif()
  orvex_stage_headers(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${root})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVEX_LIBRARIES ${name})
endfunction()

# orvex_add_test(NAME SOURCES... DEPS dep... [QT])
# One GoogleTest executable per test folder, registered with CTest.
function(orvex_add_test name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  if(ARG_QT AND ORVEX_ENGINE_ONLY)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest GTest::gtest_main ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE test_support_qt)
  endif()
  target_compile_definitions(${name} PRIVATE
    ORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVEX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
