# The toolkit, the card face and the card reader.
mv_add_module(ui_kit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mirre_vantle_ui.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/mirre_card.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/card_inspection_content.cpp
  DEPS core ui_services audio engine_gui engine_render engine_text engine_image engine_anim engine_platform)
# The collection catalogue and its deck editor.
mv_add_module(ui_collection
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/catalog_scroll_style.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/collection_catalog.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/collection_editor.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/collection_flow.cpp
  DEPS ui_play_flow ui_kit ui_shared)
# The menu's living background: the depth picture, its motes and the tilt camera.
mv_add_module(ui_menu_background
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menu_background/caipora_background.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/menu_background/ambient_motes.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/menu_background/tilt_camera.cpp
  DEPS ui_kit)
# The pieces the duel, the menu and the collection share: modal layer, new-item outline, plate
# buttons, screen queries and panels.
mv_add_module(ui_shared
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/screen_queries.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/menu_focus_layer.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/mode_frame_button.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/ornamental_action.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/faded_menu_panel.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/difficulty_progress_stars.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/menu_info_scroll.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/reward_outline_mask.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/new_reward_outline.cpp
  DEPS ui_kit)
# The duel's stage: the scenario backdrop and the layout maths of the match view.
mv_add_module(ui_duel_stage
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/duel_layout.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_atmosphere.cpp
  DEPS ui_kit ui_scenario_catalog)
# The duel screen: its match loop, presentation, entrance and opening throw.
mv_add_module(ui_duel
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/card_motion.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/drop_slot.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_entrance.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_input.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_presentation.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_screen.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_screen_hooks.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_screen_result.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_tutorial.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_screen_layout.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/opening_jokenpo.cpp
  DEPS ui_kit ui_shared ui_duel_stage ui_scenario_catalog ui_duel_result)
# The start-up screen.
mv_add_module(ui_loading_screen SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/loading_screen.cpp DEPS ui_kit)
# Every screen the game registers, for the app to link as one.
if(NOT TARGET ui)
  add_library(ui INTERFACE)
endif()
target_link_libraries(ui INTERFACE ui_loading_screen ui_menu_background ui_duel)
# The duel's result, rewards view, card inspection and dialogs.
mv_add_module(ui_duel_result
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/duel_plates.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_result_overlay.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_rewards_view.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/duel_dialogs.cpp
  DEPS ui_shared ui_kit core audio engine_gui engine_render engine_text engine_anim engine_scene)
# The play flow overlay and its deck cards, which the collection screens build on.
mv_add_module(ui_play_flow
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main_menu_play_flow.cpp
  DEPS ui_shared ui_kit)
# The main menu: shell, play road, information overlays.
mv_add_module(ui_main_menu
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main_menu.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/main_menu_road.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/main_menu_information.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/main_menu_pieces.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/main_menu_collection.cpp
  DEPS ui_play_flow ui_collection ui_menu_background ui_shared ui_kit ui_scenario_catalog)
target_link_libraries(ui INTERFACE ui_main_menu)
