# Build rules of the foundation folder beyond the shared ones: OpenSSL for the encrypted
# preferences, and the preferences key, a build setting that never enters the source tree.
#
# GAME_PREFS_KEY (cache) picks the key: 32 letters and digits (a release build sets it here or at
# run time). Left empty, the game uses the user's own key, created once at run time in the user's
# configuration folder ($XDG_CONFIG_HOME or ~/.config, then Velloran/Glimmora/prefs-key, owner
# only), so every build folder of one user reads the same saves. The environment variable
# GAME_PREFS_KEY overrides either at run time.
target_link_libraries(foundation PUBLIC OpenSSL::Crypto)

set(GAME_PREFS_KEY "" CACHE STRING "Key text of the encrypted preferences (32 letters and digits)")
mark_as_advanced(GAME_PREFS_KEY)

set(_prefs_dir "${CMAKE_BINARY_DIR}/generated")
set(_prefs_key "${GAME_PREFS_KEY}")

# Earlier builds kept a random key in the build folder. The first time such a folder is configured
# again, that key becomes the user's key (when the user has none yet), so its saves stay readable;
# the copy in the build folder is then removed.
set(_prefs_legacy "${_prefs_dir}/PrefsKey.random")
if(_prefs_key STREQUAL "" AND EXISTS "${_prefs_legacy}")
  if(DEFINED ENV{XDG_CONFIG_HOME} AND "$ENV{XDG_CONFIG_HOME}" MATCHES "^/")
    set(_prefs_user_dir "$ENV{XDG_CONFIG_HOME}/Velloran/Glimmora")
  elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
    set(_prefs_user_dir "$ENV{HOME}/.config/Velloran/Glimmora")
  endif()
  if(DEFINED _prefs_user_dir AND NOT EXISTS "${_prefs_user_dir}/prefs-key")
    file(MAKE_DIRECTORY "${_prefs_user_dir}")
    file(CHMOD "${_prefs_user_dir}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    file(COPY_FILE "${_prefs_legacy}" "${_prefs_user_dir}/prefs-key")
    file(CHMOD "${_prefs_user_dir}/prefs-key" PERMISSIONS OWNER_READ OWNER_WRITE)
    file(REMOVE "${_prefs_legacy}")
    message(STATUS "The build folder's preferences key is now the user's key (${_prefs_user_dir}/prefs-key)")
  else()
    message(STATUS "The build folder's own preferences key (${_prefs_legacy}) is no longer used; "
                   "GAME_PREFS_KEY=$(cat <that file>) reads the saves it made")
  endif()
endif()

# The value itself is never printed.
if(NOT _prefs_key STREQUAL "")
  string(LENGTH "${_prefs_key}" _len)
  if(NOT _len EQUAL 32 OR NOT _prefs_key MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "The preferences key (GAME_PREFS_KEY) must be exactly 32 letters and digits.")
  endif()
endif()

# Empty in a build configured without a key. The header is readable by its owner only.
file(CONFIGURE OUTPUT "${_prefs_dir}/PrefsKeySetting.h" CONTENT
"// Generated at configure time from the build's preferences key; not part of the source tree.
#pragma once
inline constexpr char kBuildPrefsKey[] = \"@_prefs_key@\";
" @ONLY)
file(CHMOD "${_prefs_dir}/PrefsKeySetting.h" PERMISSIONS OWNER_READ OWNER_WRITE)
target_include_directories(foundation PRIVATE "${_prefs_dir}")
