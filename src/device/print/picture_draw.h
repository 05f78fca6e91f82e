// Drawing a picture's page (device/picture.h) with cairo.
#pragma once

#include <cairo.h>

#include "device/picture.h"

namespace tov::device {

// Draws the shapes in their order; the state of cr is as it was afterwards.
void drawPicturePage(cairo_t* cr, const PicturePage& page);

}  // namespace tov::device
