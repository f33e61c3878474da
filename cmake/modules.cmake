# Debian's libstb-dev ships the stb implementations compiled into one library.
find_library(STB_LIBRARY NAMES stb REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb INTERFACE)
target_link_libraries(stb INTERFACE ${STB_LIBRARY})
target_include_directories(stb INTERFACE ${STB_INCLUDE_DIR})

# The game's vector pictures are SVG files, drawn with librsvg onto cairo.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)

# The module graph. engine/* never depends on game/*.
rb_module(rb_engine_core   engine/core     DEPS nlohmann_json::nlohmann_json Threads::Threads ${CMAKE_DL_LIBS})
rb_module(rb_engine_prefs  engine/prefs    DEPS rb_engine_core SQLite::SQLite3)
rb_module(rb_engine_tween  engine/tween    DEPS rb_engine_core)
rb_module(rb_engine_i18n   engine/i18n     DEPS rb_engine_core rb_engine_platform)
rb_module(rb_engine_ui     engine/ui       DEPS rb_engine_core rb_engine_media rb_engine_i18n)
rb_module(rb_engine_platform engine/platform DEPS rb_engine_core)
rb_module(rb_engine_input  engine/input    DEPS rb_engine_core rb_engine_ui)
rb_module(rb_engine_audio  engine/audio    DEPS rb_engine_core)
rb_module(rb_engine_net    engine/net      DEPS rb_engine_core)
# libcurl is opened at the first request (engine/core/system_library.h): only
# its header is needed to build.
target_include_directories(rb_engine_net PRIVATE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
rb_module(rb_engine_json   engine/json     DEPS rb_engine_core nlohmann_json::nlohmann_json)
rb_module(rb_engine_media  engine/media    DEPS rb_engine_core rb_engine_platform PNG::PNG stb)
# librsvg is opened the first time a picture is read (engine/core/system_library.h):
# only its headers are needed to build. Private: glib's flags must not reach the
# tests' shared precompiled header.
target_include_directories(rb_engine_media PRIVATE $<TARGET_PROPERTY:PkgConfig::RSVG,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_options(rb_engine_media PRIVATE $<TARGET_PROPERTY:PkgConfig::RSVG,INTERFACE_COMPILE_OPTIONS>)
# Those flags (-pthread) also keep it from the libraries' shared precompiled header.
set_target_properties(rb_engine_media PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
rb_module(rb_engine_physics engine/physics DEPS rb_engine_core box2d::box2d)
rb_module(rb_engine_controllers engine/controllers
  DEPS rb_engine_physics rb_engine_input rb_engine_audio rb_engine_ui rb_engine_tween rb_engine_media)

add_library(rb_engine INTERFACE)
target_link_libraries(rb_engine INTERFACE
  rb_engine_core rb_engine_prefs rb_engine_tween rb_engine_i18n rb_engine_ui rb_engine_platform
  rb_engine_input rb_engine_audio rb_engine_net rb_engine_json rb_engine_media rb_engine_physics
  rb_engine_controllers)

rb_module(rb_front_headless engine/front/headless DEPS rb_engine)
rb_module(rb_front_sdl      engine/front/sdl      DEPS rb_engine SDL2::SDL2 SDL2_ttf::SDL2_ttf stb)

rb_module(rb_game_core   game/core     DEPS rb_engine)
rb_module(rb_game_audio  game/audio    DEPS rb_game_core)
rb_module(rb_game_ads    game/ads      DEPS rb_game_core)
rb_module(rb_game_promo  game/promo    DEPS rb_game_core)
rb_module(rb_game_level_ui game/level_ui DEPS rb_game_core rb_game_audio rb_game_ads)
rb_module(rb_game_level  game/level    DEPS rb_game_level_ui rb_game_audio rb_game_ads)
rb_module(rb_game_menu   game/menu     DEPS rb_game_core rb_game_audio rb_game_ads rb_game_promo)
rb_module(rb_game_replay game/replay   DEPS rb_game_level rb_game_level_ui)
rb_module(rb_game_scenes game/scenes   DEPS rb_game_level rb_game_menu rb_game_replay)
rb_module(rb_game_autopilot game/autopilot DEPS rb_game_scenes)

add_library(rb_game INTERFACE)
target_link_libraries(rb_game INTERFACE rb_game_autopilot rb_game_scenes)


# The build's identity, which a replay names: a hash of every engine and game
# source, so that any change that could move the game's physics or logic makes
# older replays refused rather than wrongly replayed. The normal and sanitizer
# builds of one tree share it.
file(GLOB_RECURSE RB_IDENTITY_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp
  ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/game/*.cpp)
set(RB_IDENTITY_FILE ${PROJECT_BINARY_DIR}/generated/build_identity.cpp)
add_custom_command(OUTPUT ${RB_IDENTITY_FILE}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DOUT=${RB_IDENTITY_FILE}
          -P ${PROJECT_SOURCE_DIR}/cmake/build_identity.cmake
  DEPENDS ${RB_IDENTITY_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/build_identity.cmake
  COMMENT "Hashing the sources into the build identity")
target_sources(rb_game_replay PRIVATE ${RB_IDENTITY_FILE})
set_source_files_properties(${RB_IDENTITY_FILE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
