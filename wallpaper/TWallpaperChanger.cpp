/*
 * Makes a bitmap of the whole virtual desktop from one picture or one per monitor, writes it as
 * one BMP or one per monitor, and hands the pixels and paths to a desktop applier. A change takes
 * the monitors' layout, composes, chooses the applier, plans the files, saves while the applier
 * prepares, then applies and removes files no longer used. PlanFiles alone decides names and areas
 * for a change, for the size estimate and for showing saved files again, so the three agree while
 * settings and monitors stay the same. Monitor rectangles are shifted by the layout's top left
 * corner before they index the bitmap, which starts at 0,0.
 */
#include "wallpaper/TWallpaperChanger.h"

#include "settings/FileLocations.h"
#include "settings/ResolveColor.h"
#include "utils/AtomicFile.h"
#include "utils/FileRoutines.h"
#include "utils/ProcessMemory.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/TWallpaperComposer.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
// MonitorFilePath writes this into names and RemoveStaleFiles looks for it; were the two to
// differ, old monitor files would stay behind.
constexpr char MonitorInfix[] = ".monitor-";

// The characters a monitor's name keeps in a file name. MonitorFilePath turns the others into '_',
// which passes here too, so RemoveStaleFiles recognises whatever name was made. Bytes are tested
// one by one: a UTF-8 letter of two bytes becomes two underscores.
bool NameChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == '_';
}

// A window onto the bitmap's own pixels with nothing copied, so the bitmap must outlive it. The
// area must lie inside the bitmap, as no bounds are checked, and a pixel must take four bytes.
TBitmapView ViewOf(const QImage& bitmap, const TRect& area)
{
    const auto stride = static_cast<std::size_t>(bitmap.bytesPerLine());
    // With a stride of 7680 bytes, an area at Left 100, Top 10 starts at byte 10 * 7680 + 100 * 4
    // = 77200. The stride stays that of the whole bitmap, so stepping by it lands on the area's
    // next row.
    return {bitmap.constBits() + static_cast<std::size_t>(area.Top) * stride +
                static_cast<std::size_t>(area.Left) * 4,
            area.Right - area.Left, area.Bottom - area.Top, stride};
}

// Earlier layouts' monitor files beside the temporary file, and the temporary file itself,
// that this change did not write. Only names this program makes are touched, and only files.
void RemoveStaleFiles(const std::string& tempFile, const std::vector<TWallpaperChanger::TFile>& written)
{
    namespace fs = std::filesystem;
    // File names are enough to compare, as the planned files all lie in the temporary file's
    // folder.
    std::set<std::string> keep;
    for (const auto& file : written)
        keep.insert(fs::path(file.Path).filename().string());
    const fs::path temp(tempFile);
    // For wall.bmp the prefix is "wall.monitor-" and the extension ".bmp".
    const std::string prefix = temp.stem().string() + MonitorInfix;
    const std::string extension = temp.extension().string();
    std::error_code error;
    // The error-code forms end the loop on a folder that cannot be read, instead of raising after
    // the wallpaper has already been applied.
    for (fs::directory_iterator it(temp.parent_path(), error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // The size test comes first, so prefix and extension cannot overlap and at least one
        // character lies between them. A file such as "wall.monitor-my copy.bmp" is left alone
        // because of its space.
        const bool monitorFile =
            name.size() > prefix.size() + extension.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                        name.end() - static_cast<std::ptrdiff_t>(extension.size()), NameChar);
        // Kept apart from `error`, which the loop tests: one file that cannot be examined or
        // removed must not end the walk.
        std::error_code statusError;
        // symlink_status does not follow links, so a link with a matching name stays, whatever it
        // points at.
        if ((monitorFile || name == temp.filename().string()) && !keep.contains(name) &&
            fs::symlink_status(it->path(), statusError).type() == fs::file_type::regular)
            fs::remove(it->path(), statusError);
    }
}
} // namespace

// The settings are held by reference and must outlive this object. The direct composer may be
// empty; ComposeOne tests it before the call.
TWallpaperChanger::TWallpaperChanger(const TSettings& settings, TLoader loader,
                                     TApplierFactory applierFactory, TMonitors monitors,
                                     TDirectComposer directComposer)
    : FSettings(settings), FLoader(std::move(loader)), FApplierFactory(std::move(applierFactory)),
      FMonitors(std::move(monitors)), FDirectComposer(std::move(directComposer))
{}

// The parts are joined as they are, so this relies on the folder ending in a separator.
std::string TWallpaperChanger::TempFilePath(const TSettings& settings)
{
    return WallpaperFolder(settings) + settings.TempSaveName;
}

// From wall.bmp, "HDMI-A-1" gives wall.monitor-HDMI-A-1.bmp and "DP 1" gives
// wall.monitor-DP_1.bmp. Two names can thus end up on one path, which PlanFiles has to settle.
std::string TWallpaperChanger::MonitorFilePath(const std::string& tempFile, const std::string& monitorName)
{
    std::string name = monitorName;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !NameChar(ch); }, '_');
    const std::filesystem::path temp(tempFile);
    const std::string base = temp.stem().string() + MonitorInfix + name + temp.extension().string();
    return (temp.parent_path() / base).string();
}

// With one file per monitor the files keep the layout's order, and WallpaperOf pairs them with the
// monitors by index, so that order must not change.
std::vector<TWallpaperChanger::TFile> TWallpaperChanger::PlanFiles(const TMonitorLayout& layout,
                                                                   TWallpaperApplier::TForm form,
                                                                   const std::string& tempFile)
{
    const TRect bounds = layout.Bounds();
    const TRect whole{0, 0, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top};
    const auto& monitors = layout.Monitors();
    if (form == TWallpaperApplier::TForm::WholeDesktop || monitors.empty())
        return {{tempFile, whole}};
    if (monitors.size() == 1)
        return {{tempFile, Offset(monitors.front().Rect, -bounds.Left, -bounds.Top)}};
    std::vector<TFile> files;
    std::set<std::string> used;
    for (std::size_t i = 0; i < monitors.size(); ++i)
    {
        std::string path = MonitorFilePath(tempFile, monitors[i].Name);
        // A monitor without a name, or whose path is already taken, is named by its position from
        // 1: after "DP_1", a second monitor "DP 1" gets wall.monitor-2.bmp.
        if (monitors[i].Name.empty() || !used.insert(path).second)
            used.insert(path = MonitorFilePath(tempFile, std::to_string(i + 1)));
        files.push_back({std::move(path), Offset(monitors[i].Rect, -bounds.Left, -bounds.Top)});
    }
    return files;
}

std::vector<TPoint> TWallpaperChanger::FileSizes() const
{
    return FileSizes(FSettings, FMonitors(), FApplierFactory);
}

// Asks the applier for its form only; nothing is composed or written. Two monitors of 1920 x 1080
// side by side give two such sizes in the per-monitor form, and a single 3840 x 1080 in the
// whole-desktop form.
std::vector<TPoint> TWallpaperChanger::FileSizes(const TSettings& settings, const TMonitorLayout& layout,
                                                 const TApplierFactory& applierFactory)
{
    auto form = TWallpaperApplier::TForm::WholeDesktop;
    try
    {
        form = applierFactory(settings.ChangeOldFashioned)->Form();
    }
    catch (...)
    {
        // No applier for this desktop: the change writes the whole bitmap and then says why.
    }
    std::vector<TPoint> sizes;
    for (const auto& file : PlanFiles(layout, form, TempFilePath(settings)))
        sizes.push_back({file.Area.Right - file.Area.Left, file.Area.Bottom - file.Area.Top});
    return sizes;
}

void TWallpaperChanger::ChangeWallpaper(const std::string& path)
{
    ChangeWallpaper(std::vector<std::string>{path});
}

// A null image from the direct composer means only that it declined. The picture is then loaded
// and composed in full, and Compose raises if the loader brings nothing either.
QImage TWallpaperChanger::ComposeOne(const std::string& path, const TMonitorLayout& layout,
                                     QColor background) const
{
    QImage bitmap;
    if (FDirectComposer)
        bitmap = FDirectComposer(path, layout, background, FitOf(FSettings));
    if (bitmap.isNull())
        bitmap = TWallpaperComposer::Compose(FLoader(path), layout, background, FitOf(FSettings));
    return bitmap;
}

// With at most one monitor only the first path counts and further ones are ignored. With several
// monitors and several paths the numbers must match, as path i belongs to monitor i.
QImage TWallpaperChanger::ComposeBitmap(const std::vector<std::string>& paths, const TMonitorLayout& layout,
                                        QColor background) const
{
    const auto& monitors = layout.Monitors();
    if (paths.empty())
        throw std::logic_error("A change needs a picture.");
    if (paths.size() == 1 || monitors.size() <= 1)
        return ComposeOne(paths.front(), layout, background);
    if (paths.size() != monitors.size())
        throw std::logic_error("A change needs one picture per monitor.");
    const TRect bounds = layout.Bounds();
    QImage whole(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top, QImage::Format_RGB32);
    // QImage tells of a failed allocation by being null, so this comes before the first row is
    // touched.
    if (whole.isNull())
        throw std::runtime_error(
            QCoreApplication::translate("TWallpaperChanger", "Not enough memory for the wallpaper bitmap.")
                .toStdString());
    whole.fill(background); // what lies between the monitors
    // Each monitor's part is the bitmap of that monitor alone; the primary comes last, so it wins
    // where monitors overlap.
    for (const bool primary : {false, true})
        for (std::size_t i = 0; i < monitors.size(); ++i)
        {
            if (monitors[i].Primary != primary)
                continue;
            const TRect area = Offset(monitors[i].Rect, -bounds.Left, -bounds.Top);
            // A layout made from a size alone stands for a desktop of just this monitor, so the
            // part starts at 0,0. The conversion ensures four bytes per pixel for the row copies,
            // which also need a part no larger than the area.
            const QImage part =
                ComposeOne(paths[i], TMonitorLayout(TPoint{area.Right - area.Left, area.Bottom - area.Top}),
                           background)
                    .convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < part.height(); ++y)
                std::memcpy(reinterpret_cast<std::uint32_t*>(whole.scanLine(area.Top + y)) + area.Left,
                            part.constScanLine(y), static_cast<std::size_t>(part.width()) * 4);
        }
    return whole;
}

namespace {
// What a change hands to the desktop: the whole bitmap, and each monitor's part and file.
TWallpaper WallpaperOf(const QImage& bitmap, const TMonitorLayout& layout, TWallpaperApplier::TForm form,
                       const std::vector<TWallpaperChanger::TFile>& files)
{
    // The views point into `bitmap`, which must live until the applier is done with the result.
    // The whole-desktop form sets the common path and leaves the monitors' paths empty; the
    // per-monitor form does the reverse.
    const TRect bounds = layout.Bounds();
    TWallpaper wallpaper;
    wallpaper.Pixels = ViewOf(bitmap, {0, 0, bitmap.width(), bitmap.height()});
    if (form == TWallpaperApplier::TForm::WholeDesktop)
        wallpaper.Path = files.front().Path;
    const auto& monitors = layout.Monitors();
    for (std::size_t i = 0; i < monitors.size(); ++i)
        wallpaper.Monitors.push_back(
            {monitors[i], ViewOf(bitmap, Offset(monitors[i].Rect, -bounds.Left, -bounds.Top)),
             form == TWallpaperApplier::TForm::EachMonitor ? files[i].Path : std::string()});
    return wallpaper;
}
} // namespace

// Apply is reached only when composing, saving and preparing have all succeeded. If both the save
// and the applier fail, the save's error is the one raised.
void TWallpaperChanger::ChangeWallpaper(const std::vector<std::string>& paths)
{
    // The decode's freed buffers go back to the system however the change ends.
    struct TRelease
    {
        // `release` is declared before the bitmap and so destroyed after it: the bitmap's memory
        // is already freed when this runs.
        ~TRelease() { ReleaseFreedMemory(); }
    } release;
    // One snapshot of the monitors for the whole change: composition, files and desktop agree.
    const TMonitorLayout layout = FMonitors();
    const QImage bitmap = ComposeBitmap(paths, layout, ResolveColor(FSettings.BGColor));

    // Without an applier the whole bitmap is still saved, as the error is reported after it.
    std::unique_ptr<TWallpaperApplier> applier;
    // Filled by the factory here or by Prepare below, never by both, since a factory that raised
    // leaves no applier to prepare.
    std::exception_ptr applierError;
    try
    {
        applier = FApplierFactory(FSettings.ChangeOldFashioned);
    }
    catch (...)
    {
        applierError = std::current_exception();
    }
    const auto form = applier ? applier->Form() : TWallpaperApplier::TForm::WholeDesktop;
    const std::string tempFile = TempFilePath(FSettings);
    const std::vector<TFile> files = PlanFiles(layout, form, tempFile);
    const TWallpaper wallpaper = WallpaperOf(bitmap, layout, form, files);

    // Saving and the applier's upload only read the bitmap, so they run side by side; the
    // save's error comes first and nothing is shown before every file is complete.
    std::exception_ptr saveError;
    // The lambda uses the locals by reference, so this function must not be left before
    // waitForFinished. That is why an error from Prepare is caught and kept until then.
    QFuture<void> saved = QtConcurrent::run([&] {
        try
        {
            for (const auto& file : files)
            {
                // Straight from the bitmap's rows; the file is made anew at every change, so it
                // need not wait for the disk.
                const TBitmapView view = ViewOf(bitmap, file.Area);
                const std::string header = BitmapFileHeader(view);
                WriteFileAtomically(file.Path, BitmapFileParts(header, view), false);
            }
        }
        catch (...)
        {
            // Carried by hand, because QtConcurrent would hand on an exception that is no
            // QException as a QUnhandledException.
            saveError = std::current_exception();
        }
    });
    if (applier)
    {
        try
        {
            applier->Prepare(wallpaper);
        }
        catch (...)
        {
            applierError = std::current_exception();
        }
    }
    // From here the other thread no longer touches the locals, so `saveError` can be read without
    // a lock.
    saved.waitForFinished();
    if (saveError)
        std::rethrow_exception(saveError);
    if (applierError)
        std::rethrow_exception(applierError);
    applier->Apply(wallpaper);
    RemoveStaleFiles(tempFile, files);
}

// Puts the files back together into one bitmap at the areas PlanFiles gives now, so the applier
// gets input of the same kind as from a change. The files are all checked before Prepare is
// called.
bool TWallpaperChanger::ApplySaved()
{
    const TMonitorLayout layout = FMonitors();
    const std::unique_ptr<TWallpaperApplier> applier = FApplierFactory(FSettings.ChangeOldFashioned);
    if (applier->KeepsWallpaper())
        return true; // its own setting still names the files, or the user's choice since
    const std::vector<TFile> files = PlanFiles(layout, applier->Form(), TempFilePath(FSettings));
    const TRect bounds = layout.Bounds();
    QImage bitmap(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top, QImage::Format_RGB32);
    // Also null when the layout's bounds are empty, not just when memory runs out.
    if (bitmap.isNull())
        return false;
    // No per-monitor file holds what lies between the monitors, so those gaps come out black here.
    bitmap.fill(Qt::black);
    for (const auto& file : files)
    {
        // Our own files, read as BMP whatever they hold.
        QImageReader reader(QFile::decodeName(QByteArray::fromStdString(file.Path)), "bmp");
        // With detection off the reader keeps to the named format and tries no other by suffix or
        // content.
        reader.setAutoDetectImageFormat(false);
        // A failed read gives a null image of 0 x 0, so the size check below catches missing and
        // broken files along with those of another layout.
        const QImage part = reader.read().convertToFormat(QImage::Format_RGB32);
        if (part.width() != file.Area.Right - file.Area.Left ||
            part.height() != file.Area.Bottom - file.Area.Top)
            return false;
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(reinterpret_cast<std::uint32_t*>(bitmap.scanLine(file.Area.Top + y)) + file.Area.Left,
                        part.constScanLine(y), static_cast<std::size_t>(part.width()) * 4);
    }
    const TWallpaper wallpaper = WallpaperOf(bitmap, layout, applier->Form(), files);
    applier->Prepare(wallpaper);
    applier->Apply(wallpaper);
    return true;
}
