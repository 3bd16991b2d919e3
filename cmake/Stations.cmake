# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Addresses built into the program (build settings). Packagers and tests may override any of
# them with -D; they end up in the generated header build_settings.h.
set(ORVO_STARTUP_STREAM "http://149.255.59.162:80/stream" CACHE STRING "Stream played by AutoPlayOnStart")
# The help pages ship with the program (src/resources/help) and are opened where they are installed.
set(ORVO_HELP_PAGE_ZH "file://${CMAKE_INSTALL_FULL_DATADIR}/orvoradio2/help/zh.html" CACHE STRING "Chinese help page")
set(ORVO_HELP_PAGE_EN "file://${CMAKE_INSTALL_FULL_DATADIR}/orvoradio2/help/en.html" CACHE STRING "English help page")

# Presets: command id, menu text, address.
set(ORVO_PRESET_LOVE_SONGS "http://stream.laut.fm/lovesongs?ref=orvoradio" CACHE STRING "Love Songs.101")
set(ORVO_PRESET_RADIO_LOVE_HD "http://www.radiolove.de/radiolove-hd.asx" CACHE STRING "Radio Love HD (ASX)")
set(ORVO_PRESET_BBC_NEWS "mms://wmlive.bbc.co.uk/wms/bbc_ami/bbc_world_service" CACHE STRING "BBC News")
set(ORVO_PRESET_VOA_NEWS "mms://a1505.l211040504.c2110.g.lm.akamaistream.net/D/1505/2110/v0001/reflector:40504" CACHE STRING "VOA News")
set(ORVO_PRESET_CRI_NEWS "mms://live.cri.cn/english" CACHE STRING "CRI News")
set(ORVO_PRESET_ABC_NEWS "mms://media3.abc.net.au/newsradio" CACHE STRING "ABC News")
set(ORVO_PRESET_KSL_RADIO "http://ksl-ice.streamguys1.com:8000/ksl-mp3" CACHE STRING "KSL Radio (port 8000)")
set(ORVO_PRESET_RADIO_LOVE_32 "http://81.173.3.132:8080/radiolove32" CACHE STRING "Radio Love 32bit (numeric host, 8080)")
set(ORVO_PRESET_DOMAIN_NAME "SomaFM.com" CACHE STRING "Menu text of the station named like a web domain")
set(ORVO_PRESET_DOMAIN "http://ice1.somafm.com/groovesalad-128-mp3" CACHE STRING "Address of that station")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/resources/build_settings.h @ONLY)
