/*
 * Registers with libheif a plugin that decodes HEVC on libde265's worker threads. libheif drives
 * it through a table of functions: one rates a format, one makes a decoder context, one takes the
 * stream's units, one returns the picture and one frees the context. The context travels as a void
 * pointer and holds all the state of a decode, so the functions share only constants. The units
 * must be pushed before the picture is asked for, because asking ends the stream. Failures go back
 * as heif_error values.
 */
#include "graphics/posix/ThreadedHevc.h"

#include "graphics/posix/CodecThreads.h"

#include <libde265/de265.h>
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <cstring>
#include <mutex>

namespace {

// Only the pointer is stored, so the message must outlive the call: a literal, or one of
// libde265's own constant texts.
heif_error Failure(const char* message)
{
    return {heif_error_Decoder_plugin_error, heif_suberror_Unspecified, message};
}

const heif_error Success{heif_error_Ok, heif_suberror_Unspecified, "Success"};

const char* Name()
{
    return "libde265 on worker threads";
}

// libheif takes the plugin with the highest number, and 0 means the format is not handled.
int Supports(heif_compression_format format)
{
    // Above libheif's own decoder of the same library (100).
    return format == heif_compression_HEVC ? 200 : 0;
}

heif_error NewDecoder(void** decoder)
{
    de265_decoder_context* context = de265_new_decoder();
    if (context == nullptr)
        return Failure("No memory for the HEVC decoder");
    // Without threads libde265 still decodes, on the caller's.
    de265_start_worker_threads(context, CodecThreads());
    *decoder = context;
    return Success;
}

void FreeDecoder(void* decoder)
{
    de265_free_decoder(static_cast<de265_decoder_context*>(decoder));
}

// libheif hands the stream's units each after its size in four bytes, high byte first.
heif_error PushData(void* decoder, const void* data, std::size_t size)
{
    auto* context = static_cast<de265_decoder_context*>(decoder);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size >= 4)
    {
        // Widened before the shift, so a high first byte cannot overflow an int. The bytes 0, 0,
        // 1, 2 give a unit of 258 bytes.
        const std::size_t unit =
            std::size_t{bytes[0]} << 24 | std::size_t{bytes[1]} << 16 | std::size_t{bytes[2]} << 8 | bytes[3];
        bytes += 4;
        size -= 4;
        // Checked before the push, so libde265 is never pointed past the buffer: with 10 bytes, 6
        // are left after the size, and a unit of 7 is refused.
        if (unit > size)
            return Failure("The HEVC stream is cut short");
        if (!de265_isOK(de265_push_NAL(context, bytes, static_cast<int>(unit), 0, nullptr)))
            return Failure("No memory for the HEVC stream");
        bytes += unit;
        size -= unit;
    }
    // One to three bytes left over cannot hold a size, so the stream was cut; an empty push
    // succeeds.
    return size == 0 ? Success : Failure("The HEVC stream is cut short");
}

heif_chroma ChromaOf(de265_chroma chroma)
{
    switch (chroma)
    {
    case de265_chroma_mono:
        return heif_chroma_monochrome;
    case de265_chroma_420:
        return heif_chroma_420;
    case de265_chroma_422:
        return heif_chroma_422;
    case de265_chroma_444:
        return heif_chroma_444;
    }
    return heif_chroma_undefined;
}

// The decoded picture's planes copied into libheif's picture. As libheif's own decoder, it leaves
// the colour description to the file's boxes.
heif_error Copied(const de265_image* decoded, heif_image** out)
{
    const heif_chroma chroma = ChromaOf(de265_get_chroma_format(decoded));
    if (chroma == heif_chroma_undefined)
        return Failure("The HEVC picture has an unknown chroma format");
    const heif_colorspace colourspace =
        chroma == heif_chroma_monochrome ? heif_colorspace_monochrome : heif_colorspace_YCbCr;
    heif_image* image = nullptr;
    heif_error error = heif_image_create(de265_get_image_width(decoded, 0),
                                         de265_get_image_height(decoded, 0), colourspace, chroma, &image);
    if (error.code != heif_error_Ok)
        return error;
    // A monochrome picture has only the Y plane. Otherwise c runs over Y, Cb and Cr, whose channel
    // numbers follow one another, and the chroma planes have their own, often smaller, sizes.
    const int planes = chroma == heif_chroma_monochrome ? 1 : 3;
    for (int c = 0; c < planes && error.code == heif_error_Ok; ++c)
    {
        const int width = de265_get_image_width(decoded, c);
        const int height = de265_get_image_height(decoded, c);
        const int bits = de265_get_bits_per_pixel(decoded, c);
        const auto channel = static_cast<heif_channel>(heif_channel_Y + c);
        error = heif_image_add_plane(image, channel, width, height, bits);
        if (error.code != heif_error_Ok)
            break;
        int sourceStride = 0, targetStride = 0;
        const std::uint8_t* source = de265_get_image_plane(decoded, c, &sourceStride);
        std::uint8_t* target = heif_image_get_plane(image, channel, &targetStride);
        // Samples deeper than 8 bits take two bytes: a 10-bit row of 1000 samples is 2000 bytes.
        // Rows are copied one at a time because the two strides may differ.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * (bits > 8 ? 2 : 1);
        for (int y = 0; y < height; ++y)
            std::memcpy(target + std::ptrdiff_t{y} * targetStride, source + std::ptrdiff_t{y} * sourceStride,
                        rowBytes);
    }
    // A half-filled picture is released here and never reaches the caller; on success the caller
    // owns it.
    if (error.code != heif_error_Ok)
    {
        heif_image_release(image);
        return error;
    }
    *out = image;
    return Success;
}

heif_error DecodeImage(void* decoder, heif_image** out)
{
    auto* context = static_cast<de265_decoder_context*>(decoder);
    // Tells libde265 that no more units follow; without it the last picture could be held back
    // waiting for more.
    if (!de265_isOK(de265_flush_data(context)))
        return Failure("The HEVC stream is damaged");
    // A still picture: the first one the decoder hands out.
    int more = 1;
    while (more)
    {
        const de265_error error = de265_decode(context, &more);
        // Looked for before the error is judged, so a picture that is ready is used even when the
        // same step reports a problem.
        if (const de265_image* decoded = de265_get_next_picture(context))
        {
            const heif_error copied = Copied(decoded, out);
            de265_release_next_picture(context);
            return copied;
        }
        if (!de265_isOK(error) && error != DE265_ERROR_WAITING_FOR_INPUT_DATA)
            return Failure(de265_get_error_text(error));
    }
    return Failure("The HEVC stream holds no picture");
}

// Must live as long as the process, since libheif keeps the pointer and not a copy.
const heif_decoder_plugin Plugin{
    .plugin_api_version = 1,
    .get_plugin_name = Name,
    .init_plugin = nullptr,
    .deinit_plugin = nullptr,
    .does_support_format = Supports,
    .new_decoder = NewDecoder,
    .free_decoder = FreeDecoder,
    .push_data = PushData,
    .decode_image = DecodeImage,
    .set_strict_decoding = nullptr,
    .id_name = nullptr,
};

} // namespace

void UseThreadedHevcDecoder()
{
    static std::once_flag registered;
    std::call_once(registered, [] { heif_register_decoder_plugin(&Plugin); });
}
