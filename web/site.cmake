# The site: build/web/site/, one folder any static host serves (tools/web/make_site.py): the
# page, its scripts, the service worker, the manifests and icons, the program and the pack
# under content-hashed names, and site.json (the promotion server and privacy page; empty
# unless set here, when the game asks nobody).
set(SALON_WEB_PROMOTION "" CACHE STRING "The promotion server the web site's game asks (empty: none)")
set(SALON_WEB_PRIVACY "" CACHE STRING "The privacy page the web site's game shows (empty: none)")
set(_site ${CMAKE_BINARY_DIR}/site)
set(_icons ${CMAKE_SOURCE_DIR}/install/icons)
# NAME=PATH: the site's files under their plain names (the page refers to them by those).
set(_site_files
    salon.js=${_program}/salon.js
    salon.wasm=${_program}/salon.wasm
    salon.data=${_program}/salon.data
    salon-data.js=${_program}/salon-data.js
    page_text.js=${CMAKE_CURRENT_SOURCE_DIR}/page_text.js
    pwa.js=${CMAKE_CURRENT_SOURCE_DIR}/pwa.js
    goodbye.js=${CMAKE_CURRENT_SOURCE_DIR}/goodbye.js
    icon-192.png=${_icons}/web/net.zorbeta.tavilomerix-192.png
    icon-512.png=${_icons}/hicolor/512x512/apps/net.zorbeta.tavilomerix.png
    icon-maskable.png=${_icons}/web/net.zorbeta.tavilomerix-maskable-512.png)
foreach(_lang IN LISTS SALON_WEB_LANGUAGES)
    list(APPEND _site_files voices-${_lang}.data=${_program}/voices-${_lang}.data
        voices-${_lang}.js=${_program}/voices-${_lang}.js)
endforeach()
# Debian's Python has the brotli module (python3-brotli) for the site's .br copies; another
# Python first on the PATH may not.
find_program(SALON_SITE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SALON_SITE_PYTHON)
    set(SALON_SITE_PYTHON ${Python3_EXECUTABLE})
endif()
set(_site_args)
set(_site_inputs)
foreach(_f IN LISTS _site_files)
    string(REGEX REPLACE "^[^=]*=" "" _path "${_f}")
    list(APPEND _site_args --file ${_f})
    list(APPEND _site_inputs ${_path})
endforeach()
# The program's two files come with the target salon_web (below), which ninja knows by name only.
list(REMOVE_ITEM _site_inputs ${_program}/salon.js ${_program}/salon.wasm)
set(_page_sources ${CMAKE_CURRENT_SOURCE_DIR}/index.html ${CMAKE_CURRENT_SOURCE_DIR}/sw.js
    ${CMAKE_CURRENT_SOURCE_DIR}/manifest.json)
add_custom_command(OUTPUT ${_site}/index.html ${_site}/sw.js ${_site}/site.json
    COMMAND ${SALON_SITE_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/make_site.py --out ${_site}
        --page ${CMAKE_CURRENT_SOURCE_DIR}/index.html --worker ${CMAKE_CURRENT_SOURCE_DIR}/sw.js
        --manifest ${CMAKE_CURRENT_SOURCE_DIR}/manifest.json
        "--promotion=${SALON_WEB_PROMOTION}" "--privacy=${SALON_WEB_PRIVACY}" ${_site_args}
    DEPENDS salon_web ${_site_inputs} ${_page_sources} ${CMAKE_SOURCE_DIR}/tools/web/make_site.py
    COMMENT "Making the web site"
    VERBATIM)
add_custom_target(salon_web_site ALL DEPENDS ${_site}/index.html)
