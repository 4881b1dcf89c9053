#include "platform/backend.h"

namespace platform::backend {

// Under the design's frame of 3 pixels, 5 more put the items 8 pixels from the group's edge.
std::vector<Rect> radio_item_places(Rect inner, int (*scaled)(int), int count)
{
    std::vector<Rect> places;
    if (count <= 0)
        return places;
    const int height = inner.height / count;
    const int top = inner.top + inner.height % count / 2;
    const int indent = scaled(5);
    for (int index = 0; index < count; ++index)
        places.push_back({inner.left + indent, top + index * height, inner.width - indent, height});
    return places;
}

} // namespace platform::backend
