#pragma once

#include "engine/render/texture.h"

namespace mirre {

// A widget that offers the shape a new-item outline follows when its caller names none: the
// plate or picture it rests on. A nine-slice plate is cut like the framed plate buttons' plates.
class OutlineSilhouette {
public:
    virtual ~OutlineSilhouette() = default;
    virtual mv::TextureRef outline_silhouette() const = 0;
    virtual bool outline_silhouette_is_nine_slice() const { return false; }
};

}  // namespace mirre
