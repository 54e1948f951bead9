#pragma once

#include <QImage>
#include <string>

// The picture for a wallpaper change at its own size, as the picture loader decodes it, which
// also raises its errors; the composer's own row decode (TWallpaperComposer::ComposeByRows) is
// the quicker way for the files it takes. The path is the file system's bytes.
QImage LoadWallpaperPicture(const std::string& path);
