#include "graphics/posix/HeifPicture.h"

#include "graphics/TRowReducer.h"
#include "graphics/posix/ThreadedHevc.h"

#include <libheif/heif.h>

#include <QColor>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct THeifDeleter
{
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
template <class T> using THeif = std::unique_ptr<T, THeifDeleter>;

// The largest size for which an embedded thumbnail may stand in for the picture: a list's
// thumbnail, never a wallpaper.
constexpr int MaxThumbnailSide = 512;

// The file's context and its primary picture; the bytes must outlive both.
struct TPrimary
{
    THeif<heif_context> Context;
    THeif<heif_image_handle> Handle;
};

TPrimary Primary(const QByteArray& data)
{
    TPrimary primary{THeif<heif_context>(heif_context_alloc()), nullptr};
    if (!primary.Context)
        throw std::runtime_error("No memory for the HEIF decoder");
    heif_image_handle* handle = nullptr;
    if (heif_context_read_from_memory_without_copy(primary.Context.get(), data.constData(),
                                                   static_cast<std::size_t>(data.size()), nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(primary.Context.get(), &handle).code != heif_error_Ok)
        throw std::runtime_error("Not a HEIF picture");
    primary.Handle.reset(handle);
    return primary;
}

QSize SizeOf(const heif_image_handle* handle)
{
    // The size once turned, as the decode turns it.
    return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// The smallest thumbnail the file holds that still covers `wanted`, if any.
THeif<heif_image_handle> CoveringThumbnail(const heif_image_handle* primary, QSize wanted)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0 || !wanted.isValid() || wanted.width() > MaxThumbnailSide ||
        wanted.height() > MaxThumbnailSide)
        return nullptr;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    THeif<heif_image_handle> best;
    for (const heif_item_id id : ids)
    {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok)
            continue;
        THeif<heif_image_handle> candidate(thumbnail);
        const QSize size = SizeOf(thumbnail);
        if (size.width() >= wanted.width() && size.height() >= wanted.height() &&
            (!best || std::int64_t{size.width()} * size.height() <
                          std::int64_t{SizeOf(best.get()).width()} * SizeOf(best.get()).height()))
            best = std::move(candidate);
    }
    return best;
}

THeif<heif_image> Decoded(const heif_image_handle* handle, heif_colorspace colourspace, heif_chroma chroma)
{
    const THeif<heif_decoding_options> options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle, &decoded, colourspace, chroma, options.get()).code != heif_error_Ok)
        throw std::runtime_error("The HEIF picture is damaged");
    return THeif<heif_image>(decoded);
}

// Opaque pictures of 8-bit samples are reduced from the decoder's own planes; the others go
// through libheif's RGB picture.
bool ReadAsPlanes(const heif_image_handle* handle)
{
    return heif_image_handle_has_alpha_channel(handle) == 0 &&
           heif_image_handle_get_luma_bits_per_pixel(handle) == 8 &&
           heif_image_handle_get_chroma_bits_per_pixel(handle) == 8;
}

// The chroma format the file's first HEVC configuration names (0 grey, 1 4:2:0, 2 4:2:2,
// 3 4:4:4), 1 where there is none: libheif hands out planes in any format asked for, converting
// where the stream holds another, so a wrong guess costs time, not the picture.
int StreamChroma(const QByteArray& data)
{
    // The box's type, then version, profile (1 + 1 + 4 + 6 bytes), level, segmentation,
    // parallelism and the chroma format in the low two bits.
    const qsizetype at = data.indexOf("hvcC");
    if (at < 0 || at + 4 + 16 >= data.size())
        return 1;
    return static_cast<unsigned char>(data[at + 4 + 16]) & 3;
}

heif_chroma PlanesOf(int chroma)
{
    switch (chroma)
    {
    case 0:
        return heif_chroma_monochrome;
    case 2:
        return heif_chroma_422;
    case 3:
        return heif_chroma_444;
    default:
        return heif_chroma_420;
    }
}

// The YCbCr to RGB conversion of the file's colour description; libheif's defaults (BT.601, full
// range) where it has none or leaves the matrix unspecified.
struct TYCbCrMatrix
{
    double Kr = 0.299, Kb = 0.114;
    bool FullRange = true;
    bool Identity = false; // the planes are green, blue and red themselves

    explicit TYCbCrMatrix(const heif_image_handle* handle)
    {
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || nclx == nullptr)
            return;
        FullRange = nclx->full_range_flag != 0;
        switch (nclx->matrix_coefficients)
        {
        case heif_matrix_coefficients_RGB_GBR:
            Identity = true;
            break;
        case heif_matrix_coefficients_ITU_R_BT_709_5:
            Kr = 0.2126;
            Kb = 0.0722;
            break;
        case heif_matrix_coefficients_ITU_R_BT_2020_2_non_constant_luminance:
        case heif_matrix_coefficients_ITU_R_BT_2020_2_constant_luminance:
            Kr = 0.2627;
            Kb = 0.0593;
            break;
        case heif_matrix_coefficients_SMPTE_240M:
            Kr = 0.212;
            Kb = 0.087;
            break;
        default:
            break;
        }
        heif_nclx_color_profile_free(nclx);
    }

    // A pixel whose red, green and blue hold Cr, Y and Cb, made RGB.
    QRgb Converted(QRgb pixel) const
    {
        const double y = qGreen(pixel), cb = qBlue(pixel), cr = qRed(pixel);
        if (Identity)
            return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
        const double luma = FullRange ? y : (y - 16.0) * (255.0 / 219.0);
        const double scale = FullRange ? 1.0 : 255.0 / 224.0;
        const double u = (cb - 128.0) * scale, v = (cr - 128.0) * scale;
        const double kg = 1.0 - Kr - Kb;
        const double r = luma + 2.0 * (1.0 - Kr) * v;
        const double b = luma + 2.0 * (1.0 - Kb) * u;
        const double g = luma - (2.0 * Kb * (1.0 - Kb) * u + 2.0 * Kr * (1.0 - Kr) * v) / kg;
        const auto channel = [](double value) {
            return static_cast<int>(std::clamp(value + 0.5, 0.0, 255.0));
        };
        return qRgb(channel(r), channel(g), channel(b));
    }
};

// The decoder's planes reduced as they stand: each row with its chroma samples beside (Cr, Y,
// Cb in the places of red, green and blue), so the reduction averages YCbCr, and only the
// reduced picture is made RGB (the conversion is linear; the averages come out the same).
QImage ReducedPlanes(const heif_image_handle* handle, int chroma, QSize wanted)
{
    const heif_chroma planes = PlanesOf(chroma);
    const THeif<heif_image> image =
        Decoded(handle, planes == heif_chroma_monochrome ? heif_colorspace_monochrome : heif_colorspace_YCbCr,
                planes);
    const bool grey = heif_image_get_colorspace(image.get()) == heif_colorspace_monochrome;
    const int width = heif_image_get_width(image.get(), heif_channel_Y);
    const int height = heif_image_get_height(image.get(), heif_channel_Y);
    int lumaStride = 0, cbStride = 0, crStride = 0;
    const std::uint8_t* luma = heif_image_get_plane_readonly(image.get(), heif_channel_Y, &lumaStride);
    const std::uint8_t* cb =
        grey ? nullptr : heif_image_get_plane_readonly(image.get(), heif_channel_Cb, &cbStride);
    const std::uint8_t* cr =
        grey ? nullptr : heif_image_get_plane_readonly(image.get(), heif_channel_Cr, &crStride);
    if (!luma || width <= 0 || height <= 0 || (!grey && (!cb || !cr)))
        throw std::runtime_error("The HEIF picture is damaged");
    // Chroma planes of half the width or height, as the chroma format gives them.
    const int chromaWidth = grey ? width : heif_image_get_width(image.get(), heif_channel_Cb);
    const int chromaHeight = grey ? height : heif_image_get_height(image.get(), heif_channel_Cb);
    const int shiftX = chromaWidth < width ? 1 : 0, shiftY = chromaHeight < height ? 1 : 0;
    if (!grey && (((width + shiftX) >> shiftX) > chromaWidth || ((height + shiftY) >> shiftY) > chromaHeight))
        throw std::runtime_error("The HEIF picture is damaged");

    TRowReducer reducer(QSize(width, height), wanted.isValid() ? wanted : QSize(width, height));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* lumaRow = luma + std::ptrdiff_t{y} * lumaStride;
        const std::uint8_t* cbRow = grey ? nullptr : cb + std::ptrdiff_t{y >> shiftY} * cbStride;
        const std::uint8_t* crRow = grey ? nullptr : cr + std::ptrdiff_t{y >> shiftY} * crStride;
        std::uint8_t* out = row.data();
        for (int x = 0; x < width; ++x, out += 4)
        {
            out[0] = grey ? 128 : cbRow[x >> shiftX];
            out[1] = lumaRow[x];
            out[2] = grey ? 128 : crRow[x >> shiftX];
            out[3] = 0xFF;
        }
        reducer.Add(y, row.data());
    }
    QImage reduced = reducer.Take();
    const TYCbCrMatrix matrix(handle);
    for (int y = 0; y < reduced.height(); ++y)
    {
        auto* pixels = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        for (int x = 0; x < reduced.width(); ++x)
            pixels[x] = matrix.Converted(pixels[x]);
    }
    return reduced;
}

} // namespace

QSize HeifSize(const QByteArray& data)
{
    return SizeOf(Primary(data).Handle.get());
}

std::int64_t HeifCost(const QByteArray& data, QSize own)
{
    // Measured on 12-megapixel photos: libde265 holds about 3 bytes a pixel of its own besides the
    // planes, which are held twice (its picture and libheif's): 76 MB for 8-bit 4:2:0. Pictures with
    // transparency or of more bits, read through libheif's RGB picture, hold about 11 and 18.
    const TPrimary primary = Primary(data);
    const std::int64_t area = std::int64_t{own.width()} * own.height();
    if (!ReadAsPlanes(primary.Handle.get()))
        return area * (heif_image_handle_get_luma_bits_per_pixel(primary.Handle.get()) > 8 ? 18 : 11);
    const int chroma = StreamChroma(data);
    const std::int64_t quarters = chroma == 3 ? 12 : chroma == 2 ? 8 : chroma == 1 ? 6 : 4;
    return area * 3 + 2 * (area * quarters / 4);
}

QImage DecodeHeif(const QByteArray& data, QSize wanted)
{
    UseThreadedHevcDecoder();
    const TPrimary primary = Primary(data);
    const THeif<heif_image_handle> thumbnail = CoveringThumbnail(primary.Handle.get(), wanted);
    const heif_image_handle* handle = thumbnail ? thumbnail.get() : primary.Handle.get();
    if (ReadAsPlanes(handle))
        return ReducedPlanes(handle, StreamChroma(data), wanted);
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    const THeif<heif_image> image = Decoded(
        handle, heif_colorspace_RGB, alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    int stride = 0;
    const std::uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        throw std::runtime_error("The HEIF picture is damaged");
    // Reduced straight from the library's rows: no copy of the whole picture.
    TRowReducer reducer(QSize(width, height), wanted.isValid() ? wanted : QSize(width, height));
    for (int y = 0; y < height; ++y)
        reducer.AddRgb(y, pixels + std::ptrdiff_t{y} * stride, alpha ? 4 : 3);
    return reducer.Take();
}
