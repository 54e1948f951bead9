#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <string>

// Paths are 8-bit strings below the toolkit (the bytes the file system holds) and stay so from a
// list file, a drop or a folder listing to every file call and back into a saved list. Only what
// is shown is decoded; a name that is not valid UTF-8 shows U+FFFD for its stray bytes.
inline QString DecodePath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The toolkit's own form of a name back to bytes, with the system's separators (the toolkit
// hands Windows paths over with "/"). Names the toolkit could not decode come back with U+FFFD in
// them: ToolkitPathBytes finds their real bytes.
inline std::string EncodePath(const QString& path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path)).toStdString();
}

// The bytes of a path that the toolkit handed over (a file dialog's answer): where it names no
// file because parts of it were not UTF-8, each such part is looked up among its folder's
// entries by the way it shows.
std::string ToolkitPathBytes(const QString& path);
