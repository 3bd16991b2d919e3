# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# orvo_add_test(NAME <target> SOURCES <file>... LIBS <library>... LABEL unit|ui|e2e
#               [GUI] [OWN_MAIN] [DEFINES <name=value>...] [ENV <name=value>...]
#               [TIMEOUT <seconds>] [PREFIX <text>] [DISCOVERY_TIMEOUT <seconds>]
#               [NO_PRETTY_VALUES] [WHOLE [ARGS <argument>...]])
#
# Builds one test program and registers its tests with CTest under LABEL.
#   GUI       the program has windows: a QApplication on the offscreen platform (every `ui`
#             test has it without asking).
#   OWN_MAIN  the program writes its own main() around orvo::test::runTests.
#   DEFINES   compile definitions of the program (fixture folders and the like).
#   ENV       the environment of each of its tests.
#   PREFIX    put before the name of each test found in the program.
#   WHOLE     one CTest test runs the whole program (with ARGS) instead of one per test case:
#             for programs whose cases share something costly, as an X server of their own.
function(orvo_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "GUI;OWN_MAIN;NO_PRETTY_VALUES;WHOLE"
        "NAME;LABEL;TIMEOUT;PREFIX;DISCOVERY_TIMEOUT" "SOURCES;LIBS;DEFINES;ENV;ARGS")
    if(NOT arg_NAME OR NOT arg_SOURCES)
        message(FATAL_ERROR "orvo_add_test needs a NAME and SOURCES")
    endif()
    if(NOT arg_LABEL MATCHES "^(unit|ui|e2e)$")
        message(FATAL_ERROR "orvo_add_test(${arg_NAME}): LABEL must be unit, ui or e2e")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "orvo_add_test(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(arg_LABEL STREQUAL "ui")
        set(arg_GUI TRUE)
    endif()

    add_executable(${arg_NAME} ${arg_SOURCES})
    target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS} GTest::gtest orvo_build_policy)
    if(arg_OWN_MAIN)
        target_link_libraries(${arg_NAME} PRIVATE orvo_test_runner)
    else()
        target_link_libraries(${arg_NAME} PRIVATE orvo_test_main)
    endif()
    if(arg_GUI)
        target_compile_definitions(${arg_NAME} PRIVATE ORVO_TEST_GUI)
        target_link_libraries(${arg_NAME} PRIVATE Qt6::Widgets)
    endif()
    if(arg_DEFINES)
        target_compile_definitions(${arg_NAME} PRIVATE ${arg_DEFINES})
    endif()

    set(properties LABELS ${arg_LABEL})
    if(arg_TIMEOUT)
        list(APPEND properties TIMEOUT ${arg_TIMEOUT})
    endif()
    if(arg_WHOLE)
        add_test(NAME ${arg_NAME} COMMAND ${arg_NAME} ${arg_ARGS})
        set_tests_properties(${arg_NAME} PROPERTIES ${properties})
        if(arg_ENV)
            set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT "${arg_ENV}")
        endif()
        return()
    endif()

    set(discovery DISCOVERY_MODE PRE_TEST)
    if(arg_PREFIX)
        list(APPEND discovery TEST_PREFIX ${arg_PREFIX})
    endif()
    if(arg_DISCOVERY_TIMEOUT)
        list(APPEND discovery DISCOVERY_TIMEOUT ${arg_DISCOVERY_TIMEOUT})
    endif()
    if(arg_NO_PRETTY_VALUES)
        list(APPEND discovery NO_PRETTY_VALUES)
    endif()
    if(arg_ENV)
        list(APPEND properties ENVIRONMENT "${arg_ENV}")
    endif()
    gtest_discover_tests(${arg_NAME} ${discovery} PROPERTIES ${properties})
endfunction()
