# Link dependencies of the framework: zlib (the compressed configuration) and OpenSSL's digests.
target_link_libraries(framework PUBLIC ZLIB::ZLIB OpenSSL::Crypto)

# The build's configuration hash: the MD5 of the configuration document it ships.
set(VELLORAN_CONFIG_FILE "${GAME_CONTENT_DIR}/Core/config.json")
if(EXISTS "${VELLORAN_CONFIG_FILE}")
  file(MD5 "${VELLORAN_CONFIG_FILE}" VELLORAN_CONFIG_HASH)
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VELLORAN_CONFIG_FILE}")
  set_source_files_properties("${CMAKE_SOURCE_DIR}/framework/config/ConfigTools.cpp" PROPERTIES
    COMPILE_DEFINITIONS "VELLORAN_CONFIG_HASH=\"${VELLORAN_CONFIG_HASH}\"")
endif()
