# The toolkit, the card face and the card reader.
mv_add_module(ui_kit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mirre_vantle_ui.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/mirre_card.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/card_inspection_content.cpp
  DEPS core ui_services audio engine_gui engine_render engine_text engine_image engine_anim engine_platform)
