# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every target of ours links orvo_build_policy: language level, warnings, sanitizers.
add_library(orvo_build_policy INTERFACE)
target_compile_features(orvo_build_policy INTERFACE cxx_std_20)
target_compile_options(orvo_build_policy INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor)
target_compile_definitions(orvo_build_policy INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
if(ORVO_WERROR)
    target_compile_options(orvo_build_policy INTERFACE -Werror)
endif()
if(ORVO_SANITIZE)
    target_compile_options(orvo_build_policy INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                       -fno-sanitize-recover=undefined)
    target_link_options(orvo_build_policy INTERFACE -fsanitize=address,undefined)
endif()
