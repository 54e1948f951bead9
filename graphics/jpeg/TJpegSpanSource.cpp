#include "graphics/jpeg/TJpegSpanSource.h"

#include <jerror.h>

#include <cstddef>

namespace {
const JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};
}

TJpegSpanSource::TJpegSpanSource(const std::vector<TBytes>& parts)
    : FNext(parts.data()), FEnd(parts.data() + parts.size())
{
    FManager.init_source = Init;
    FManager.fill_input_buffer = Fill;
    FManager.skip_input_data = Skip;
    FManager.resync_to_restart = jpeg_resync_to_restart;
    FManager.term_source = Term;
}

// The manager is the first member, so the decoder's pointer to it leads back here.
boolean TJpegSpanSource::Fill(j_decompress_ptr info)
{
    auto* self = reinterpret_cast<TJpegSpanSource*>(info->src);
    while (self->FNext != self->FEnd && self->FNext->empty())
        ++self->FNext;
    if (self->FNext == self->FEnd)
    {
        // As the library's own memory source does at the end: a warning and an end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        self->FManager.next_input_byte = EndOfImage;
        self->FManager.bytes_in_buffer = sizeof EndOfImage;
        return TRUE;
    }
    self->FManager.next_input_byte = self->FNext->data();
    self->FManager.bytes_in_buffer = self->FNext->size();
    ++self->FNext;
    return TRUE;
}

void TJpegSpanSource::Skip(j_decompress_ptr info, long bytes)
{
    if (bytes <= 0)
        return;
    auto remaining = static_cast<std::size_t>(bytes);
    jpeg_source_mgr& manager = *info->src;
    while (remaining > manager.bytes_in_buffer)
    {
        remaining -= manager.bytes_in_buffer;
        manager.bytes_in_buffer = 0;
        (*manager.fill_input_buffer)(info);
    }
    manager.next_input_byte += remaining;
    manager.bytes_in_buffer -= remaining;
}
