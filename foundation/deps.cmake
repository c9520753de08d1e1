# Build rules of the foundation folder beyond the shared ones: OpenSSL for the encrypted
# preferences, and the preferences key, a build setting that never enters the source tree.
#
# GAME_PREFS_KEY (cache) picks the key: 32 letters and digits. Left empty, a random key is made
# once per build folder and kept in <build>/generated/PrefsKey.random, so saves stay readable
# across reconfigures. The environment variable GAME_PREFS_KEY overrides either at run time.
target_link_libraries(foundation PUBLIC OpenSSL::Crypto)

set(GAME_PREFS_KEY "" CACHE STRING "Key text of the encrypted preferences (32 letters and digits)")
mark_as_advanced(GAME_PREFS_KEY)

set(_prefs_dir "${CMAKE_BINARY_DIR}/generated")
set(_prefs_random "${_prefs_dir}/PrefsKey.random")
set(_prefs_alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")

if(NOT GAME_PREFS_KEY STREQUAL "")
  set(_prefs_key "${GAME_PREFS_KEY}")
  set(_prefs_origin "GAME_PREFS_KEY")
else()
  if(EXISTS "${_prefs_random}")
    file(READ "${_prefs_random}" _prefs_key)
    string(STRIP "${_prefs_key}" _prefs_key)
  else()
    # Bytes from the system's random source; values of 248 and above are dropped so that every
    # letter and digit is equally likely (248 = 4 x 62).
    set(_prefs_key "")
    string(LENGTH "${_prefs_key}" _len)
    while(_len LESS 32)
      file(READ "/dev/urandom" _hex LIMIT 64 HEX)
      string(LENGTH "${_hex}" _hexlen)
      set(_i 0)
      while(_i LESS _hexlen AND _len LESS 32)
        string(SUBSTRING "${_hex}" ${_i} 2 _byte)
        math(EXPR _value "0x${_byte}")
        if(_value LESS 248)
          math(EXPR _index "${_value} % 62")
          string(SUBSTRING "${_prefs_alphabet}" ${_index} 1 _char)
          string(APPEND _prefs_key "${_char}")
          math(EXPR _len "${_len} + 1")
        endif()
        math(EXPR _i "${_i} + 2")
      endwhile()
    endwhile()
    file(WRITE "${_prefs_random}" "${_prefs_key}\n")
    file(CHMOD "${_prefs_random}" PERMISSIONS OWNER_READ OWNER_WRITE)
  endif()
  set(_prefs_origin "${_prefs_random}")
endif()

# The value itself is never printed.
string(LENGTH "${_prefs_key}" _len)
if(NOT _len EQUAL 32 OR NOT _prefs_key MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "The preferences key (${_prefs_origin}) must be exactly 32 letters and digits.")
endif()

file(CONFIGURE OUTPUT "${_prefs_dir}/PrefsKeySetting.h" CONTENT
"// Generated at configure time from the build's preferences key; not part of the source tree.
#pragma once
inline constexpr char kBuildPrefsKey[] = \"@_prefs_key@\";
" @ONLY)
target_include_directories(foundation PRIVATE "${_prefs_dir}")
