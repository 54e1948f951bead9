/*
 * Lets several libjpeg decoders work on one set of coefficient arrays by replacing three calls of
 * their memory managers. Attach() installs the replacements, Request() agrees on the arrays,
 * Realize() maps them once, and Access() both hands out rows and reports progress. A decoder
 * blocks inside Access() until the scans it depends on have left that row. Progress and flags are
 * guarded by FLock. Each group must end in Finish() or Cancel(), because no further access shows
 * that its last row is done.
 */
#include "graphics/jpeg/TJpegSharedCoefficients.h"

#include <QThreadPool>

#include <jerror.h>

#include <algorithm>
#include <memory>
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

TJpegSharedCoefficients::TJpegSharedCoefficients(TPlan plan) : FGroups(plan.size())
{
    // FGroups keeps this size for good: Attach() gives out the address of its elements.
    for (std::size_t g = 0; g < FGroups.size(); ++g)
    {
        FGroups[g].Owner = this;
        FGroups[g].Index = g;
        FGroups[g].After = std::move(plan[g]);
    }
    FArrays.reserve(MAX_COMPONENTS); // handed out by address
}

TJpegSharedCoefficients::~TJpegSharedCoefficients()
{
    // Unmapping tens of megabytes takes milliseconds the decode need not wait for: a job of the
    // shared pool, which the process joins at its end.
    if (FPages.Data() == nullptr)
        return;
    auto pages = std::make_shared<TZeroedPages>(std::move(FPages));
    QThreadPool::globalInstance()->start([pages] { *pages = TZeroedPages(); });
}

void TJpegSharedCoefficients::Attach(jpeg_decompress_struct& info, std::size_t group)
{
    info.client_data = &FGroups[group];
    // Kept so that our Realize() can still run the library's own.
    FGroups[group].Realize = info.mem->realize_virt_arrays;
    info.mem->request_virt_barray = Request;
    info.mem->realize_virt_arrays = Realize;
    info.mem->access_virt_barray = Access;
}

jvirt_barray_ptr TJpegSharedCoefficients::Request(j_common_ptr info, int, boolean, JDIMENSION width,
                                                  JDIMENSION height, JDIMENSION access)
{
    auto* group = static_cast<TGroup*>(info->client_data);
    TJpegSharedCoefficients& self = *group->Owner;
    TArray* array = nullptr;
    {
        const std::lock_guard lock(self.FLock);
        // Counts this decoder's requests, so its k-th request means array k. Whichever decoder
        // gets to k first adds the array; the others must ask for the same sizes. Nothing is added
        // once the pages are mapped, as their total is then fixed.
        const std::size_t k = group->Requested++;
        if (k == self.FArrays.size() && k < MAX_COMPONENTS && self.FPages.Data() == nullptr && access > 0)
            self.FArrays.push_back({width, height, access, {}});
        if (k < self.FArrays.size() && self.FArrays[k].Width == width && self.FArrays[k].Height == height &&
            self.FArrays[k].Access == access)
            array = &self.FArrays[k];
    }
    // Raised outside the locked block, since the long jump would skip the guard's destructor and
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
            for (const TArray& array : self.FArrays)
                bytes += std::size_t{array.Width} * array.Height * sizeof(JBLOCK);
            try
            {
                self.FPages = TZeroedPages(bytes);
                auto* blocks = reinterpret_cast<JBLOCKROW>(self.FPages.Data());
                for (TArray& array : self.FArrays)
                {
                    array.Rows.resize(array.Height);
                    // blocks runs on from one array into the next, so the arrays lie end to end in
                    // the pages.
                    for (JDIMENSION y = 0; y < array.Height; ++y, blocks += array.Width)
                        array.Rows[y] = blocks;
                }
            }
            catch (const std::bad_alloc&)
            {
                // Filling Rows can throw too; dropping the pages keeps a null Data() as the sign
                // that nothing is mapped.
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
    // Subtracting from the size, after first is known to be below it, avoids overflow in first +
    // count.
    if (count == 0 || first >= array->Rows.size() || count > array->Rows.size() - first)
        Fail(info, JERR_BAD_VIRTUAL_ACCESS);
    const auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    TJpegSharedCoefficients& self = *group->Owner;
    if (writable)
        self.Read(*group, decoder->input_scan_number, decoder->input_iMCU_row);
    else
        self.Output(decoder->output_iMCU_row);
    return &array->Rows[first];
}

std::uint64_t TJpegSharedCoefficients::Place(int scan, JDIMENSION row)
{
    // The scan fills the upper 32 bits, so row 0 of scan 2 comes after every row of scan 1.
    return std::uint64_t{static_cast<std::uint32_t>(std::max(scan, 0))} << 32 | row;
}

bool TJpegSharedCoefficients::Past(const TGroup& group, std::uint64_t place) const
{
    // Strictly greater, because At names the row about to be decoded: row 5 is done only when At
    // shows row 6 or a later scan.
    return FCancelled || group.Finished || group.At > place;
}

void TJpegSharedCoefficients::WaitPast(std::unique_lock<std::mutex>& lock, TGroup& group, int scan,
                                       JDIMENSION row)
{
    while (!Past(group, Place(scan, row)))
    {
        // The earliest wish of all waiters wins. A wait for row 10 asks to be woken past row 26,
        // that is at row 27; if the scan has fewer rows, the next scan or Finish() wakes it.
        group.WakeAfter = std::min(group.WakeAfter, Place(scan, row + Slack));
        group.Moved.wait(lock);
    }
}

void TJpegSharedCoefficients::Read(TGroup& group, int scan, JDIMENSION row)
{
    std::unique_lock lock(FLock);
    // Published before any waiting, so that decoders held up by earlier rows of this group can go
    // on meanwhile.
    group.At = Place(scan, row);
    if (Past(group, group.WakeAfter))
    {
        // Reset for the next round; a woken waiter that is still not satisfied sets its own place
        // again.
        group.WakeAfter = ~std::uint64_t{0};
        group.Moved.notify_all();
    }
    if (scan < 1 || static_cast<std::size_t>(scan) > group.After.size())
        return;
    for (const TAfter& after : group.After[static_cast<std::size_t>(scan) - 1])
        WaitPast(lock, FGroups[after.Group], after.Scan, row);
}

void TJpegSharedCoefficients::Output(JDIMENSION row)
{
    std::unique_lock lock(FLock);
    // The calling decoder's own group is included, and its last row counts as past only after
    // Finish() or Cancel().
    for (TGroup& group : FGroups)
        WaitPast(lock, group, static_cast<int>(group.After.size()), row);
}

void TJpegSharedCoefficients::Finish(std::size_t group, bool clean)
{
    const std::lock_guard lock(FLock);
    FGroups[group].Finished = true;
    FClean = FClean && clean;
    // Wakes everyone whatever WakeAfter says, since this group will make no further access to do
    // it.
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
    // A group still running makes this false, even if no fault has been reported.
    return FClean && std::all_of(FGroups.begin(), FGroups.end(), [](const TGroup& g) { return g.Finished; });
}
