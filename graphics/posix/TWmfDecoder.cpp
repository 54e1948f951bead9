#include "graphics/posix/TWmfDecoder.h"

#include "graphics/MetafileHeader.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// Damaged files make the player read past the end; the padding keeps it inside our buffer.
constexpr int Padding = 64;

// The SVG device copies text runs verbatim: escape them so that "&" or "<" keep the XML valid.
QByteArray EscapeTextRuns(const QByteArray& svg)
{
    QByteArray out;
    out.reserve(svg.size());
    qsizetype pos = 0;
    for (;;)
    {
        const qsizetype start = svg.indexOf("<text", pos);
        const qsizetype open = start < 0 ? -1 : svg.indexOf('>', start);
        const qsizetype close = open < 0 ? -1 : svg.indexOf("</text>", open);
        if (close < 0)
        {
            out += svg.mid(pos);
            return out;
        }
        out += svg.mid(pos, open + 1 - pos);
        for (char ch : svg.mid(open + 1, close - open - 1))
        {
            if (ch == '&')
                out += "&amp;";
            else if (ch == '<')
                out += "&lt;";
            else if (ch == '>')
                out += "&gt;";
            else
                out += ch;
        }
        pos = close;
        out += "</text>";
        pos += 7;
    }
}

struct TApiCloser
{
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// The player's font and device state is per handle, but nothing documents it as thread-safe.
std::mutex PlayerLock;

} // namespace

TMetafileSvg TWmfDecoder::ToSvg(const QByteArray& data, double dpi)
{
    if (!MetafileHeader::WmfRecordsFit(data))
        throw std::runtime_error("Not a Windows metafile, or a damaged one");
    QByteArray padded = data;
    padded.append(Padding, '\0');

    std::lock_guard lock(PlayerLock);
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI* raw = nullptr;
    if (wmf_api_create(&raw, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG,
                       &options) != wmf_E_None)
    {
        if (raw)
            wmf_api_destroy(raw);
        throw std::runtime_error("The metafile player could not be started");
    }
    const std::unique_ptr<wmfAPI, TApiCloser> api(raw);
    wmfD_Rect bbox{};
    if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(padded.data()), data.size()) != wmf_E_None ||
        wmf_scan(api.get(), 0, &bbox) != wmf_E_None)
        throw std::runtime_error("Not a Windows metafile, or a damaged one");

    TMetafileSvg result;
    if (const auto placeable = MetafileHeader::PlaceableSize(data, dpi))
    {
        result.Size = *placeable;
    }
    else
    {
        unsigned width = 0, height = 0;
        wmf_display_size(api.get(), &width, &height, dpi, dpi);
        result.Size = QSize(static_cast<int>(width), static_cast<int>(height));
    }
    if (result.Size.width() < 1 || result.Size.height() < 1 ||
        result.Size.width() > MetafileHeader::MaxSide || result.Size.height() > MetafileHeader::MaxSide)
        throw std::runtime_error("The metafile has an invalid size");

    wmf_svg_t* device = WMF_SVG_GetData(api.get());
    device->out = wmf_stream_create(api.get(), nullptr);
    device->bbox = bbox;
    device->width = static_cast<unsigned>(result.Size.width());
    device->height = static_cast<unsigned>(result.Size.height());
    // Embedded bitmaps go into the SVG itself instead of files beside the working directory.
    device->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(api.get(), 0, &bbox);
    char* out = nullptr;
    unsigned long outLength = 0;
    wmf_stream_destroy(api.get(), device->out, &out, &outLength);
    // The buffer belongs to the player's allocator and goes with the handle.
    if (played != wmf_E_None || !out || outLength == 0)
        throw std::runtime_error("The Windows metafile is damaged");
    result.Svg = EscapeTextRuns(QByteArray(out, static_cast<qsizetype>(outLength)));
    wmf_free(api.get(), out);
    // Text is copied in the file's 8-bit code page while the SVG declares no encoding (so UTF-8).
    result.Svg.replace(
        QByteArrayLiteral("<?xml version=\"1.0\" standalone=\"no\"?>"),
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>"));
    return result;
}
