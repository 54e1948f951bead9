/*
 * Decodes the picture at full size and keeps only its image.
 */
#include "graphics/LoadWallpaperPicture.h"

#include "graphics/TPictureLoader.h"

QImage LoadWallpaperPicture(const std::string& path)
{
    return TPictureLoader::Load(path).Image;
}
