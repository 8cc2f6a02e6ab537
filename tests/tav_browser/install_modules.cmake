# Installs the browser test's node modules into the build tree from the lock file, again only
# when package.json or package-lock.json change.
#   cmake -DNPM=npm -DSOURCE=<this folder> -DDEST=<build folder> -P install_modules.cmake
file(SHA256 ${SOURCE}/package.json package_hash)
file(SHA256 ${SOURCE}/package-lock.json lock_hash)
set(wanted "${package_hash} ${lock_hash}")
set(stamp ${DEST}/installed.stamp)
if(EXISTS ${stamp} AND EXISTS ${DEST}/node_modules/playwright-core/package.json)
  file(READ ${stamp} installed)
  if(installed STREQUAL wanted)
    message(STATUS "node modules are up to date in ${DEST}")
    return()
  endif()
endif()

file(MAKE_DIRECTORY ${DEST})
file(REMOVE ${stamp})
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${DEST})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --ignore-scripts
  WORKING_DIRECTORY ${DEST} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${DEST} (${result})")
endif()
file(WRITE ${stamp} "${wanted}")
