# Test files compiled together: each bundle (up to about a dozen files) is one
# program, its files one translation unit (a unity build), so the headers,
# gtest's and the json library's templates and the shared precompiled header
# are compiled once per bundle instead of once per file. That more than halves
# the tests' compile time and leaves few programs to link, which was most of a
# full build on two cores.
#
# A test file listed nowhere is a program of its own, as every file is with
# -DRB_BUNDLE_TESTS=OFF (quicker to rebuild one test while working on it).
# A bundle links what any of its files names on its links line.
#
# The files of a bundle share one translation unit, so two of them must not
# define the same name in their anonymous namespaces (a `Fixture`, a helper).
# If a change makes a bundle fail to compile that way, rename the new name, or
# take the file out of its bundle (it is then a program of its own).
#
# Kept out: tests/threads (the thread-sanitizer step builds those programs by
# their file names) and engine/timing_test.cpp (its names clash with each
# bundle's).

rb_test_bundle(app_tests_1 app
  catalogues_test command_line_test data_folders_test docs_links_test gallery_test headless_test
  message_log_test text_fit_test window_place_test)
rb_test_bundle(app_tests_2 app
  window_log_test window_play_test)

rb_test_bundle(engine_tests_1 engine
  audio_mixer_test boat_model_test catalogue_test controllers_test edge_indicator_test
  file_system_test fill_count_test gamepad_test gl_tiles_test headless_driver_test json_entry_test
  lifecycle_test)
rb_test_bundle(engine_tests_2 engine
  audio_source_test particle_emitter_test physics_system_test picture_decoder_test
  picture_pipeline_test picture_shape_test picture_vetting_test platform_test preferences_test
  sdl_audio_output_test sdl_gamepads_test sdl_window_test)
rb_test_bundle(engine_tests_3 engine
  physics_world_test scene_test synth_test text_shaping_test thread_priority_test tween_test ui_test
  walker_model_test web_client_test)

rb_test_bundle(game_tests_1 game
  ads_test arrow_test assists_test autopilot_test best_run_kill_test button_operations_test
  captions_test edge_indicator_screen_test fail_reason_test game_play_scene_test game_state_test
  ghost_race_test stored_controls_test)
rb_test_bundle(game_tests_2 game
  economy_kill_test first_focus_test guidance_test level_content_test level_manager_test
  levels_autoplay_test main_view_test menu_behaviours_test menu_headless_test menu_look_test
  menu_panels_test nav_grid_test touch_targets_test)
rb_test_bundle(game_tests_3 game
  interface_scale_test language_choice_test menu_window_test open_view_test pad_window_test
  play_art_window_test play_feedback_test play_interface_test play_ui_hud_test player1_test
  promo_headless_test replay_test)
rb_test_bundle(game_tests_4 game
  pad_play_test play_ui_outcome_test player_boat_test promo_test required_instance_test
  sound_clips_test sound_file_test sound_manager_test sound_mix_test spoken_menus_test startup_test
  texts_test)
