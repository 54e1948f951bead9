#pragma once

#include "utils/TZeroedPages.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include <jpeglib.h>

// The coefficients of one progressive JPEG, shared by several decoders that each read a group of
// its scans at the same time. Each decoder's memory manager hands out these arrays (fresh zeroed
// pages, so no pass clears them), and before a row of blocks a decoder waits until the earlier
// scans of the same components are done with it; the decoder of the first group then makes the
// pixels of each row as soon as every group is past it.
//
// A file of one scan is read the same way by two decoders: one reads the scan, and the first
// group's decoder, given the file's header and no data, makes the pixels. Its own coefficients
// go nowhere, and the rows of blocks live in a ring of `ring` rows of MCUs that the reading
// decoder fills no further ahead of the pixels than that.
class TJpegSharedCoefficients
{
public:
    // A scan that a scan of a later group waits for, row by row: the group that reads it, and
    // which of that group's scans it is (from 1).
    struct TAfter
    {
        std::size_t Group;
        int Scan;
    };
    // For each group, for each scan it reads, the scans it waits for.
    using TPlan = std::vector<std::vector<std::vector<TAfter>>>;

    // `ring`: 0, or the rows of MCUs kept of a file of one scan.
    explicit TJpegSharedCoefficients(TPlan plan, JDIMENSION ring = 0);
    // The arrays go back to the system in the background.
    ~TJpegSharedCoefficients() { TZeroedPages::ReleaseInBackground(std::move(FPages)); }
    TJpegSharedCoefficients(const TJpegSharedCoefficients&) = delete;
    TJpegSharedCoefficients& operator=(const TJpegSharedCoefficients&) = delete;

    // Makes `info`, created and not yet started, the decoder of `group`.
    void Attach(jpeg_decompress_struct& info, std::size_t group);
    // The group's decoder has read all its scans, or has failed.
    void Finish(std::size_t group, bool clean);
    // No more waiting for anyone: once the rows are made, or where they failed.
    void Cancel();
    // Every group finished without a fault.
    bool Clean() const;
    bool Ring() const { return FRing > 0; }
    // The memory a ring of `ring` rows of MCUs of `blocks` blocks each takes, for the decode budget.
    static std::int64_t RingBytes(std::int64_t blocks, JDIMENSION ring);

private:
    struct TArray
    {
        JDIMENSION Width = 0, Height = 0;
        JDIMENSION Access = 0;          // rows of blocks in a row of MCUs, in a ring
        std::vector<JBLOCKROW> Rows;    // every row, in the ring where there is one
        std::vector<JBLOCKROW> Nowhere; // the first group's own rows, in a ring
    };
    struct TGroup
    {
        TJpegSharedCoefficients* Owner = nullptr;
        std::size_t Index = 0;
        std::size_t Requested = 0;
        void (*Realize)(j_common_ptr) = nullptr;
        std::vector<std::vector<TAfter>> After; // for each of its scans
        // Where its decoder is: the scan (from 1) and the row of blocks it decodes, as one number.
        std::uint64_t At = 0;
        bool Finished = false;
        // Waiters are woken once the decoder is past this place.
        std::uint64_t WakeAfter = ~std::uint64_t{0};
        std::condition_variable Moved;
    };

    static jvirt_barray_ptr Request(j_common_ptr info, int pool, boolean preZero, JDIMENSION width,
                                    JDIMENSION height, JDIMENSION access);
    static void Realize(j_common_ptr info);
    static JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION first, JDIMENSION count,
                              boolean writable);

    // A scan and a row of blocks as one number, in the order a decoder reaches them.
    static std::uint64_t Place(int scan, JDIMENSION row);
    // Under FLock: whether the group's decoder is past `place`.
    bool Past(const TGroup& group, std::uint64_t place) const;
    // Under FLock: waits until the group's decoder is past `place`.
    void WaitPast(std::unique_lock<std::mutex>& lock, TGroup& group, int scan, JDIMENSION row);
    // Records where a reading decoder is, then waits for the scans its scan waits for.
    void Read(TGroup& group, int scan, JDIMENSION row);
    // Waits until every group is past `row` of its last scan.
    void Output(JDIMENSION row);
    // The pixels are made from `row` on: the ring's earlier rows are cleared for reuse.
    void Show(JDIMENSION row);
    // Waits until the ring has room for `row`.
    void MakeRoom(JDIMENSION row);

    mutable std::mutex FLock;
    std::vector<TGroup> FGroups;
    std::vector<TArray> FArrays;
    TZeroedPages FPages;
    const JDIMENSION FRing;
    JDIMENSION FShown = 0; // the row of MCUs the pixels are made from
    JDIMENSION FShownWakeAfter = ~JDIMENSION{0};
    std::condition_variable FShownMoved;
    bool FClean = true;
    bool FCancelled = false;
};
