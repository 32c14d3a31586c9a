#pragma once
// The program's pictures, drawn by the program itself: the window icon, the
// splash picture, the About picture and the toolbar buttons.

#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace velmora::artwork {

QIcon WindowIcon();
QPixmap SplashPicture(int width, int height);
QPixmap AboutPicture(int width, int height);
// The picture of the toolbar button with this tag.
QIcon ToolbarIcon(std::string_view tag);

}  // namespace velmora::artwork
