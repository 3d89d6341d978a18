// The pictograms of the program's commands, draw styles and panel tabs.
#pragma once

#include <QString>

class QPainter;

// Draws the pictogram of the icon base name (without folder) into the painter, whose
// coordinates run over a 24 x 24 design grid; logicalSize is the icon's size in pixels
// before any high-DPI scaling (16 or 24), so that lines stay one pixel wide and sharp.
// False for a name that has no pictogram.
bool DrawPictogram(QPainter& painter, const QString& name, int logicalSize);
