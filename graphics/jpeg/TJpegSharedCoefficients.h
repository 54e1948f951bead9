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
// What it relies on is no documented interface but how libjpeg-turbo's decoder (jdcoefct.c,
// jdapistd.c) uses its memory manager, as verified with the versions in LibraryVerified:
// - request_virt_barray is called once per component, in component order and with the same
//   sizes in every decoder of one file, before realize_virt_arrays;
// - while it reads coefficients (jpeg_read_coefficients, or the input side of a buffered
//   decode), a decoder calls access_virt_barray with writable TRUE for each component's row of
//   MCUs in order, input_scan_number and input_iMCU_row naming the scan and row it is about to
//   decode, and writes no row before asking for it;
// - the output pass calls it with writable FALSE for output_iMCU_row before making that row's
//   pixels, and reads no other row.
// A decoder's progress is read from those calls alone; another version of the library may order
// them otherwise, so it gets one decoder (ScanDecoders).
class TJpegSharedCoefficients
{
public:
    // The libjpeg-turbo versions (from jconfig.h at build time) the order above was verified with.
#if defined(LIBJPEG_TURBO_VERSION_NUMBER) && LIBJPEG_TURBO_VERSION_NUMBER == 2001005
    static constexpr bool LibraryVerified = true;
#else
    static constexpr bool LibraryVerified = false;
#endif

    // A scan that a scan of a later group waits for, row by row: the group that reads it, and
    // which of that group's scans it is (from 1).
    struct TAfter
    {
        std::size_t Group;
        int Scan;
    };
    // For each group, for each scan it reads, the scans it waits for.
    using TPlan = std::vector<std::vector<std::vector<TAfter>>>;

    explicit TJpegSharedCoefficients(TPlan plan);
    // The arrays go back to the system in the background.
    ~TJpegSharedCoefficients();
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

private:
    struct TArray
    {
        JDIMENSION Width = 0, Height = 0;
        JDIMENSION Access = 0;       // rows of blocks in a row of MCUs
        std::vector<JBLOCKROW> Rows; // every row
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

    mutable std::mutex FLock;
    std::vector<TGroup> FGroups;
    std::vector<TArray> FArrays;
    TZeroedPages FPages;
    bool FClean = true;
    bool FCancelled = false;
};
