# SPDX-License-Identifier: GPL-3.0-or-later
# The look: the shaded picture class (plain C++, no Qt), and the Qt pieces that draw with
# it: shaded buttons, link labels and dialog backgrounds, and the pictures they show.
add_library(hushline_palette_dib STATIC ${CMAKE_CURRENT_LIST_DIR}/PaletteDib.cpp)
target_include_directories(hushline_palette_dib PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(hushline_palette_dib PUBLIC hushline_platform)
hushline_strict(hushline_palette_dib)

add_library(hushline_look STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PaletteDibImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CxShadeButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontHeight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkNotifyEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CStaticHyperLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogPainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShadeButtonSetUp.cpp
)
set_target_properties(hushline_look PROPERTIES AUTOMOC ON)
target_include_directories(hushline_look PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(hushline_look PUBLIC hushline_palette_dib hushline_pictures hushline_platform Qt6::Widgets)
hushline_strict(hushline_look)
