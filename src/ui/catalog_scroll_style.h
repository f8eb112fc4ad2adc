#pragma once

namespace mv {
class ScrollContainer;
}

namespace mirre {

// The collection's vertical scroll bar, cut from one reference picture: a thin gold track and a
// thumb whose ends keep their shape however long it grows.
namespace CatalogScrollStyle {

inline constexpr const char* SOURCE = "assets/ui/collection/scroll_reference.png";

void apply(mv::ScrollContainer& view);

}  // namespace CatalogScrollStyle
}  // namespace mirre
