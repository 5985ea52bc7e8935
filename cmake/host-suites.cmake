# cmake -D HOST=DIR -D SOURCE=DIR -D SUITES=TARGET;... -P host-suites.cmake:
# a cross build's check of the host build whose end-to-end suites drive its
# programs. Each suite must be there, built from this source tree, and current
# (the host build has nothing left to do for it); otherwise the build stops,
# saying so, before any test runs a stale suite.
set(fix "run 'cmake --workflow --preset default' (or build ${HOST}) first")
load_cache(${HOST} READ_WITH_PREFIX host_ CMAKE_HOME_DIRECTORY CMAKE_GENERATOR)
file(REAL_PATH "${SOURCE}" source)
file(REAL_PATH "${host_CMAKE_HOME_DIRECTORY}" host_source)
if(NOT source STREQUAL host_source)
    message(FATAL_ERROR "the host build in ${HOST} is of another source tree, "
                        "${host_CMAKE_HOME_DIRECTORY}, not ${SOURCE}: ${fix}")
endif()
foreach(suite IN LISTS SUITES)
    string(REGEX REPLACE "_e2e$" "" program ${suite})
    if(NOT EXISTS ${HOST}/${program}/tests/${suite})
        message(FATAL_ERROR "no end-to-end suite ${HOST}/${program}/tests/${suite}: ${fix}")
    endif()
endforeach()
if(host_CMAKE_GENERATOR MATCHES "Ninja")
    # A dry run: the host build would do nothing for the suites when they are current.
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${HOST} --target ${SUITES} -- -n
                    OUTPUT_VARIABLE plan ERROR_VARIABLE plan RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT plan MATCHES "no work to do")
        message(FATAL_ERROR "the end-to-end suites in ${HOST} are older than their sources "
                            "(or the host build is out of date): ${fix}\n${plan}")
    endif()
else()
    message(WARNING "the host build in ${HOST} is not a Ninja build: "
                    "whether its end-to-end suites are current is not checked")
endif()
