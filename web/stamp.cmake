# Run after the page is linked: writes the service worker (web/sw.js) into the
# page's folder with the SHA-256 of each file it caches, and names its cache
# after them, so every build of different content gets a cache of its own.
#   cmake -DSOURCE=web/sw.js -DPAGE=build-web/web -P web/stamp.cmake
set(files index.html rockbore.js rockbore.wasm rockbore.data manifest.webmanifest
    icons/rockbore-192.png icons/rockbore-512.png
    icons/rockbore-maskable-192.png icons/rockbore-maskable-512.png)
set(list "")
set(all "")
foreach(f ${files})
  if(NOT EXISTS ${PAGE}/${f})
    message(FATAL_ERROR "stamp.cmake: ${PAGE}/${f} is missing")
  endif()
  file(SHA256 ${PAGE}/${f} sum)
  # The page itself is asked for as its folder ("./").
  if(f STREQUAL "index.html")
    set(url "./")
  else()
    set(url ${f})
  endif()
  string(APPEND list "\n  { url: '${url}', sha256: '${sum}' },")
  string(APPEND all "${sum}")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 build)
set(ROCKBORE_CACHE "rockbore-${build}")
set(ROCKBORE_FILES "[${list}\n]")
configure_file(${SOURCE} ${PAGE}/sw.js @ONLY)
