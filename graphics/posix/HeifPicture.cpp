#include "graphics/posix/HeifPicture.h"

#include "graphics/TRowReducer.h"

#include <libheif/heif.h>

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
    if (count <= 0 || !wanted.isValid())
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

} // namespace

QSize HeifSize(const QByteArray& data)
{
    return SizeOf(Primary(data).Handle.get());
}

std::int64_t HeifCost(const QByteArray& data, QSize own)
{
    // Measured on a 12-megapixel photo of 8 bits a sample: the library holds about 10 bytes a
    // pixel while it decodes its tiles and makes the RGB picture the reduction reads; samples of
    // more bits hold their planes at twice the size.
    const int bits = heif_image_handle_get_luma_bits_per_pixel(Primary(data).Handle.get());
    return std::int64_t{own.width()} * own.height() * (bits > 8 ? 18 : 11);
}

QImage DecodeHeif(const QByteArray& data, QSize wanted)
{
    const TPrimary primary = Primary(data);
    const THeif<heif_image_handle> thumbnail = CoveringThumbnail(primary.Handle.get(), wanted);
    const heif_image_handle* handle = thumbnail ? thumbnail.get() : primary.Handle.get();
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    const THeif<heif_decoding_options> options(heif_decoding_options_alloc());
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())
            .code != heif_error_Ok)
        throw std::runtime_error("The HEIF picture is damaged");
    const THeif<heif_image> image(decoded);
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
