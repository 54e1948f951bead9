/*
 * Compares three readers with libjpeg on malformed JPEG files. A table pairs a well-formed base
 * file with an edit that breaks one rule; the test applies the edit to a fresh copy, confirms that
 * libjpeg refuses the result, then gives the same bytes to the DC decoder and the scan layout
 * reader and, through a file on disk, to the picture loader. The bases are checked first, so that
 * a later refusal can be put down to the edit.
 */
#include "graphics/TPictureLoader.h"
#include "graphics/jpeg/TJpegDcDecoder.h"
#include "graphics/jpeg/TJpegScanLayout.h"
#include "tests/support/JpegOracle.h"
#include "tests/support/JpegSurgery.h"
#include "tests/support/WriteJpeg.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A hand-made file of tests/data/jpeg (see make-fixtures.py there).
std::string Fixture(const char* name)
{
    QFile file(QString::fromUtf8(ORVANE_JPEG_FIXTURES_DIR "/") + QString::fromUtf8(name));
    // A fixture that cannot be opened comes back as an empty string, which libjpeg would refuse as
    // well. The size check in the test, made before the variants run, keeps that from passing as a
    // real refusal.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// One way to break a file: Change edits a copy of the base named by Kind in place, and Name labels
// the failure messages.
struct THostile
{
    const char* Name;
    TJpegBase Kind;
    std::function<void(std::string&)> Change;
};

const std::vector<THostile>& HostileVariants()
{
    // Finds the frame header, baseline (C0) or else progressive (C2). From its marker, byte 4 is
    // the sample precision, 7 and 8 the width, 11 the first component's sampling and 12 its
    // quantisation table; the next component's fields lie three bytes further on.
    const auto frame = [](std::string& f) {
        return Segment(f, 0xC0) != std::string::npos ? Segment(f, 0xC0) : Segment(f, 0xC2);
    };
    // Built once and kept for the whole run, so the edits capture the local helper by value; a
    // reference would dangle after the first call. In the scan edits a component's second number
    // holds its DC table in the high four bits and its AC table in the low four, and the last
    // argument holds Ah and Al the same way.
    static const std::vector<THostile> variants = {
        {"a DC scan of no components", TJpegBase::Progressive,
         [](std::string& f) { SetScan(f, 0, {}, 0, 0, 0x01); }},
        {"an AC scan of no components", TJpegBase::Progressive,
         [](std::string& f) { SetScan(f, 1, {}, 1, 5, 0x02); }},
        {"a baseline scan of no components", TJpegBase::Baseline,
         [](std::string& f) { SetScan(f, 0, {}, 0, 63, 0); }},
        {"one 4 x 4 component named four times", TJpegBase::Separate,
         [](std::string& f) {
             // A component sampled 4 x 4 brings 16 blocks, so naming it four times makes 64 in an
             // MCU, where the standard allows ten.
             SetScan(f, 1, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 0, 0, 0x01);
         }},
        {"the 494-byte file whose second scan names its 4 x 4 luma four times", TJpegBase::Separate,
         [](std::string& f) { f = Fixture("one-component-four-times.jpg"); }},
        {"a component named twice in a DC scan", TJpegBase::Progressive,
         [](std::string& f) {
             // The scan still names three components, but 1 stands in the place of 2.
             SetScan(f, 0, {{1, 0x00}, {1, 0x11}, {3, 0x11}}, 0, 0, 0x01);
         }},
        {"a component named twice in a later scan", TJpegBase::Separate,
         [](std::string& f) {
             // 0x10 is Ah 1 and Al 0, a refinement, so the repeated name is met after earlier
             // scans have been read.
             SetScan(f, 6, {{1, 0}, {1, 0}}, 0, 0, 0x10);
         }},
        {"a component unknown to the frame", TJpegBase::Progressive,
         [](std::string& f) {
             SetScan(f, 3, {{9, 0x11}}, 1, 63, 0x01);
         }},
        {"a component unknown, in a DC refinement", TJpegBase::Progressive,
         [](std::string& f) {
             SetScan(f, 6, {{7, 0}}, 0, 0, 0x10);
         }},
        {"components out of the frame's order", TJpegBase::Progressive,
         [](std::string& f) {
             // The standard wants a scan's components in the order of the frame header; here 3
             // comes before 1 and 2.
             SetScan(f, 0, {{3, 0x11}, {1, 0x00}, {2, 0x11}}, 0, 0, 0x01);
         }},
        {"an AC scan of two components", TJpegBase::Progressive,
         [](std::string& f) {
             // Progressive AC scans may hold only one component, while DC scans may interleave
             // several.
             SetScan(f, 2, {{2, 0x11}, {3, 0x11}}, 1, 63, 0x00);
         }},
        {"more than ten blocks an MCU", TJpegBase::Baseline,
         [frame](std::string& f) {
             // 0x22 is 2 x 2 sampling, four blocks for each of three components: 12 in an MCU, two
             // over the limit.
             for (std::size_t c = 0; c < 3; ++c)
                 Byte(f, frame(f) + 11 + 3 * c) = 0x22;
         }},
        {"more than ten blocks in a DC scan", TJpegBase::Separate,
         [](std::string& f) {
             SetScan(f, 0, {{1, 0}, {2, 0}}, 0, 0, 0x01);
         }},
        {"a sampling factor of 0", TJpegBase::Baseline,
         [frame](std::string& f) { Byte(f, frame(f) + 14) = 0x01; }},
        {"a sampling factor of 5", TJpegBase::Baseline,
         [frame](std::string& f) { Byte(f, frame(f) + 11) = 0x52; }},
        {"a fractional sampling", TJpegBase::Baseline,
         [frame](std::string& f) {
             // The first component becomes 3 x 2 and the second 2 x 1. The horizontal ratio 3 / 2
             // is not whole, though the vertical 2 / 1 is.
             Byte(f, frame(f) + 11) = 0x32;
             Byte(f, frame(f) + 14) = 0x21;
         }},
        {"12-bit samples", TJpegBase::Baseline, [frame](std::string& f) { Byte(f, frame(f) + 4) = 12; }},
        {"no width", TJpegBase::Baseline,
         [frame](std::string& f) { Byte(f, frame(f) + 7) = Byte(f, frame(f) + 8) = 0; }},
        {"a frame length one short", TJpegBase::Baseline,
         [frame](std::string& f) {
             // The length must be 8 + 3 * 3 = 17 for three components. Lowering it to 16 and
             // removing the header's last byte keeps the following marker where the length says,
             // so only the mismatch with the component count is wrong.
             Byte(f, frame(f) + 3) -= 1;
             f.erase(frame(f) + 18, 1);
         }},
        {"a scan length one long", TJpegBase::Progressive,
         [](std::string& f) { Byte(f, Segment(f, 0xDA, 2) + 3) += 1; }},
        {"a DC scan with Se 1", TJpegBase::Progressive,
         [](std::string& f) {
             // A progressive scan that starts at coefficient 0 must also end there, as DC and AC
             // may not share a scan.
             SetScan(f, 0, {{1, 0x00}, {2, 0x11}, {3, 0x11}}, 0, 1, 0x01);
         }},
        {"an AC scan with Ss after Se", TJpegBase::Progressive,
         [](std::string& f) {
             SetScan(f, 1, {{1, 0x00}}, 6, 5, 0x02);
         }},
        {"an AC scan past coefficient 63", TJpegBase::Progressive,
         [](std::string& f) {
             // Coefficients are numbered 0 to 63, so 64 is the first number outside the block.
             SetScan(f, 1, {{1, 0x00}}, 1, 64, 0x02);
         }},
        {"a refinement whose Al is not Ah - 1", TJpegBase::Progressive,
         [](std::string& f) {
             // 0x20 is Ah 2 and Al 0; a refinement adds one bit at a time, so Al would have to be
             // 1.
             SetScan(f, 6, {{1, 0}, {2, 0}, {3, 0}}, 0, 0, 0x20);
         }},
        {"an Al of 14", TJpegBase::Progressive,
         [](std::string& f) {
             // 0x0E is Ah 0 and Al 14, one more than the highest shift of 13.
             SetScan(f, 0, {{1, 0x00}, {2, 0x11}, {3, 0x11}}, 0, 0, 0x0E);
         }},
        {"a DC table never defined", TJpegBase::Progressive,
         [](std::string& f) {
             // DC table 2 is a valid number, so the refusal has to come from the missing
             // definition, unlike the case of table 5 below.
             SetScan(f, 0, {{1, 0x20}, {2, 0x11}, {3, 0x11}}, 0, 0, 0x01);
         }},
        {"a DC table number past 3", TJpegBase::Baseline,
         [](std::string& f) {
             SetScan(f, 0, {{1, 0x50}, {2, 0x11}, {3, 0x11}}, 0, 63, 0);
         }},
        {"an AC table never defined", TJpegBase::Baseline,
         [](std::string& f) {
             SetScan(f, 0, {{1, 0x03}, {2, 0x11}, {3, 0x11}}, 0, 63, 0);
         }},
        {"a quantisation table never defined", TJpegBase::Baseline,
         [frame](std::string& f) { Byte(f, frame(f) + 12) = 2; }},
        {"a quantisation table number past 3", TJpegBase::Baseline,
         [frame](std::string& f) { Byte(f, frame(f) + 12) = 5; }},
        {"a quantisation table defined as number 5", TJpegBase::Baseline,
         [](std::string& f) { Byte(f, Segment(f, 0xDB) + 4) = 0x05; }},
        {"a DC table of symbols past 15", TJpegBase::Baseline,
         [](std::string& f) {
             // Length 0x14 is 20: two bytes for itself, one for the table's class and number, 16
             // code counts and one symbol. The single code has one bit and stands for 16, past the
             // DC limit of 15.
             std::string table = {'\xFF', '\xC4', '\0', '\x14', '\x00', '\x01'};
             table += std::string(15, '\0') + '\x10';
             InsertBeforeScan(f, 0, table);
         }},
        {"a Huffman table of more codes than bits", TJpegBase::Progressive,
         [](std::string& f) {
             // Claims three codes of one bit, where only 0 and 1 exist. The length 0x16, 22, does
             // match the three symbols, so the code counts alone are at fault.
             std::string table = {'\xFF', '\xC4', '\0', '\x16', '\x00', '\x03'};
             table += std::string(15, '\0') + std::string("\x00\x01\x02", 3);
             InsertBeforeScan(f, 0, table);
         }},
        {"a Huffman table of a length left over", TJpegBase::Baseline,
         [](std::string& f) { InsertBeforeScan(f, 0, std::string("\xFF\xC4\x00\x05\x00\x00\x00", 7)); }},
        {"a restart interval of the wrong length", TJpegBase::Progressive,
         [](std::string& f) { InsertBeforeScan(f, 2, std::string("\xFF\xDD\x00\x05\x00\x01\x00", 7)); }},
        {"a reserved marker between scans", TJpegBase::Progressive,
         [](std::string& f) { InsertBeforeScan(f, 3, std::string("\xFF\xF0\x00\x04\x00\x00", 6)); }},
        {"an arithmetic-coded frame between scans", TJpegBase::Progressive,
         [frame](std::string& f) { InsertBeforeScan(f, 3, f.substr(frame(f), 19)); }},
        {"a second start of image", TJpegBase::Progressive,
         [](std::string& f) { InsertBeforeScan(f, 4, std::string("\xFF\xD8", 2)); }},
    };
    return variants;
}

} // namespace

// Each file of a kind that libjpeg refuses when it sets up the frame or a scan is refused by our
// own readers too, however late in the file it stands, and so at intake; the unchanged files
// are read by both.
TEST(JpegStrictness, WhatLibjpegRefusesIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TJpegBase kind : {TJpegBase::Progressive, TJpegBase::Baseline, TJpegBase::Separate})
    {
        const std::string good = JpegBase(kind);
        // Stops the test if libjpeg refuses a base, since refusals of its variants would then
        // prove nothing.
        ASSERT_TRUE(LibjpegDecodes(good));
        EXPECT_TRUE(TJpegDcDecoder::Decode(QByteArray::fromStdString(good), QSize(8, 6)));
    }
    EXPECT_TRUE(TJpegScanLayout::Read(AsBytes(JpegBase(TJpegBase::Progressive))));
    // The hand-made file is good up to its second scan (ours want every component's DC, which
    // it never gets).
    std::string firstScan = Fixture("one-component-four-times.jpg");
    ASSERT_EQ(firstScan.size(), 494u);
    // Scans are counted from 0, so this cuts just before the second one; the end-of-image marker
    // then closes the file properly.
    firstScan.resize(Segment(firstScan, 0xDA, 1));
    firstScan += "\xFF\xD9";
    EXPECT_TRUE(LibjpegDecodes(firstScan));
    const auto thumbnailSize = [](QSize own) { return own / 8; };
    for (const THostile& variant : HostileVariants())
    {
        SCOPED_TRACE(variant.Name);
        std::string file = JpegBase(variant.Kind);
        variant.Change(file);
        // A variant that libjpeg decodes ends the whole test here, and the variants after it are
        // not run.
        ASSERT_FALSE(LibjpegDecodes(file)) << "libjpeg takes it: not a fixture of a refusal";
        EXPECT_FALSE(TJpegDcDecoder::Decode(QByteArray::fromStdString(file), QSize(8, 6)));
        EXPECT_FALSE(TJpegScanLayout::Read(AsBytes(file)));
        const QString path = dir.filePath(QStringLiteral("hostile.jpg"));
        QFile out(path);
        // The path is reused for each variant, so truncating keeps the tail of a longer earlier
        // file from staying behind.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file.data(), static_cast<qint64>(file.size()));
        // Closing flushes the buffered bytes to disk before the loader opens the path.
        out.close();
        // The loader reports refusal by throwing, whereas the two readers above return a result
        // that tests false.
        EXPECT_THROW(TPictureLoader::LoadScaled(path, thumbnailSize), std::runtime_error);
    }
}
