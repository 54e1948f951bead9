/*
 * Puts one shared set of coefficient arrays behind the virtual-array calls of several libjpeg
 * decoders. Once Attach has installed the hooks, each decoder asks for its arrays through Request,
 * the first Realize that finds arrays but no pages allocates them, and Access hands out rows. A
 * writing Access records its decoder's scan and row, then waits for the groups of lower index; a
 * reading one waits for all groups. FLock guards positions, arrays and flags, and Finish and
 * Cancel release waiters that no further row would wake.
 */
#include "graphics/TJpegSharedCoefficients.h"

#include <jerror.h>

#include <algorithm>
#include <new>

namespace {
// A waiting decoder is woken once the one it waits for is this many rows past its own, not at
// every row.
constexpr JDIMENSION Slack = 16;

// Only plain objects in the frames that call this: it leaves them by a long jump.
[[noreturn]] void Fail(j_common_ptr info, int code)
{
    info->err->msg_code = code;
    (*info->err->error_exit)(info);
    std::abort(); // error_exit does not return
}
} // namespace

TJpegSharedCoefficients::TJpegSharedCoefficients(std::vector<int> scans) : FGroups(scans.size())
{
    for (std::size_t g = 0; g < FGroups.size(); ++g)
    {
        FGroups[g].Owner = this;
        FGroups[g].Index = g;
        FGroups[g].Scans = scans[g];
    }
    // Request returns pointers to elements, so a reallocation would leave earlier decoders with
    // dangling handles.
    FArrays.reserve(MAX_COMPONENTS); // handed out by address
}

void TJpegSharedCoefficients::Attach(jpeg_decompress_struct& info, std::size_t group)
{
    info.client_data = &FGroups[group];
    // Kept because Realize must still run the library's own allocation. The hooks find their group
    // through client_data, so nothing else may use that field.
    FGroups[group].Realize = info.mem->realize_virt_arrays;
    info.mem->request_virt_barray = Request;
    info.mem->realize_virt_arrays = Realize;
    info.mem->access_virt_barray = Access;
}

jvirt_barray_ptr TJpegSharedCoefficients::Request(j_common_ptr info, int, boolean, JDIMENSION width,
                                                  JDIMENSION height, JDIMENSION)
{
    auto* group = static_cast<TGroup*>(info->client_data);
    TJpegSharedCoefficients& self = *group->Owner;
    TArray* array = nullptr;
    {
        const std::lock_guard lock(self.FLock);
        const std::size_t k = group->Requested++;
        // The first decoder to reach its k-th request creates the array and later ones share it,
        // but only if their dimensions match. Once the pages exist no array can be added, as it
        // would have no memory.
        if (k == self.FArrays.size() && k < MAX_COMPONENTS && self.FPages.Data() == nullptr)
            self.FArrays.push_back({width, height, {}});
        if (k < self.FArrays.size() && self.FArrays[k].Width == width && self.FArrays[k].Height == height)
            array = &self.FArrays[k];
    }
    // Fail is called outside the locked block: its long jump would skip the guard's destructor and
    // leave FLock held.
    if (array == nullptr)
        Fail(info, JERR_BAD_VIRTUAL_ACCESS); // every decoder of one file asks the same
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

void TJpegSharedCoefficients::Realize(j_common_ptr info)
{
    auto* group = static_cast<TGroup*>(info->client_data);
    (*group->Realize)(info); // the library's own arrays, if any
    TJpegSharedCoefficients& self = *group->Owner;
    bool allocated = true;
    {
        const std::lock_guard lock(self.FLock);
        if (self.FPages.Data() == nullptr && !self.FArrays.empty())
        {
            std::size_t bytes = 0;
            // Widened before multiplying, since the product can pass 32 bits. An array of 500 x
            // 375 blocks of 128 bytes takes 24,000,000 bytes.
            for (const TArray& array : self.FArrays)
                bytes += std::size_t{array.Width} * array.Height * sizeof(JBLOCK);
            try
            {
                self.FPages = TZeroedPages(bytes);
                auto* blocks = reinterpret_cast<JBLOCKROW>(self.FPages.Data());
                for (TArray& array : self.FArrays)
                {
                    array.Rows.resize(array.Height);
                    for (JBLOCKROW& row : array.Rows)
                    {
                        row = blocks;
                        blocks += array.Width;
                    }
                }
            }
            catch (const std::bad_alloc&)
            {
                self.FPages = {};
                allocated = false;
            }
        }
    }
    if (!allocated)
        Fail(info, JERR_OUT_OF_MEMORY);
}

JBLOCKARRAY TJpegSharedCoefficients::Access(j_common_ptr info, jvirt_barray_ptr handle, JDIMENSION first,
                                            JDIMENSION count, boolean writable)
{
    auto* group = static_cast<TGroup*>(info->client_data);
    auto* array = reinterpret_cast<TArray*>(handle);
    // Subtracting instead of adding first and count avoids wraparound. Before Realize the array
    // has no rows, so every access fails here.
    if (count == 0 || first >= array->Rows.size() || count > array->Rows.size() - first)
        Fail(info, JERR_BAD_VIRTUAL_ACCESS);
    const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (writable)
        group->Owner->Advance(group, decoder->input_scan_number, decoder->input_iMCU_row, group->Index);
    else
        group->Owner->Advance(nullptr, 0, decoder->output_iMCU_row, group->Owner->FGroups.size());
    return &array->Rows[first];
}

bool TJpegSharedCoefficients::Past(const TGroup& group, JDIMENSION row) const
{
    // Rows count only in the group's last scan, because earlier scans will be followed by another
    // pass over the same row: with 3 scans, scan 2 at row 40 is not past row 5. Row is still being
    // decoded, hence the strict comparison.
    return FCancelled || group.Finished || (group.Scan == group.Scans && group.Row > row);
}

void TJpegSharedCoefficients::Advance(TGroup* group, int scan, JDIMENSION row, std::size_t before)
{
    std::unique_lock lock(FLock);
    if (group != nullptr)
    {
        group->Scan = scan;
        group->Row = row;
        if (Past(*group, group->WakeAfter))
        {
            // Reset so that later rows do not notify again; a woken waiter that still has to wait
            // sets a new mark under the same lock.
            group->WakeAfter = ~JDIMENSION{0};
            group->Moved.notify_all();
        }
    }
    for (;;)
    {
        // Waits for one group at a time and searches again after each wake. A writer depends on
        // lower indexes only, so writers cannot wait in a circle.
        const auto waitFor =
            std::find_if(FGroups.begin(), FGroups.begin() + static_cast<std::ptrdiff_t>(before),
                         [&](const TGroup& g) { return !Past(g, row); });
        if (waitFor == FGroups.begin() + static_cast<std::ptrdiff_t>(before))
            return;
        // The nearest mark wins: waiters for rows 5 and 12 ask for 21 and 28, so both are woken at
        // row 22.
        waitFor->WakeAfter = std::min(waitFor->WakeAfter, row + Slack);
        waitFor->Moved.wait(lock);
    }
}

void TJpegSharedCoefficients::Finish(std::size_t group, bool clean)
{
    const std::lock_guard lock(FLock);
    // Needed for the last rows too: of 30 rows, a waiter for row 20 sets mark 36, which no row
    // reaches.
    FGroups[group].Finished = true;
    FClean = FClean && clean;
    FGroups[group].Moved.notify_all();
}

void TJpegSharedCoefficients::Cancel()
{
    const std::lock_guard lock(FLock);
    FCancelled = true;
    for (TGroup& group : FGroups)
        group.Moved.notify_all();
}

bool TJpegSharedCoefficients::Clean() const
{
    const std::lock_guard lock(FLock);
    return FClean && std::all_of(FGroups.begin(), FGroups.end(), [](const TGroup& g) { return g.Finished; });
}

std::size_t TJpegSharedCoefficients::Bytes() const
{
    const std::lock_guard lock(FLock);
    return FPages.Size();
}
