/*
 * Walks a JPEG held in memory segment by segment and returns to the caller at a frame header, a
 * scan header, the end or a refusal. Next() finds a marker, makes sure its segment fits in the
 * bytes and passes the body to the reader for its kind. Tables and flags met on the way stay in
 * the object, where ReadScan() looks up those a scan needs. A later segment may replace a table,
 * so what DcTable() and AcTable() give belongs to the scan just read only until the next call.
 */
#include "graphics/jpeg/TJpegMarkerReader.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint8_t Soi = 0xD8, Eoi = 0xD9, Sos = 0xDA, Dht = 0xC4, Dqt = 0xDB, Dri = 0xDD, Dnl = 0xDC,
                       Com = 0xFE, Tem = 0x01;
// libjpeg's bounds: components in a frame, sampling factor, picture side.
constexpr int MostComponents = 10, MostSampling = 4, MostSide = 65500;
} // namespace

TJpegMarkerReader::TJpegMarkerReader(TBytes data) : FData(data) {}

// The first rule that applies decides, so an Adobe transform of 0 counts only when no JFIF segment
// was seen. With neither segment, ids 1, 2, 3 give true.
bool TJpegMarkerReader::Colour() const
{
    // The file format's rules, in libjpeg's order.
    const auto& c = FFrame.Components;
    if (c.size() != 3)
        return false;
    if (FJfif || FAdobeTransform > 0)
        return true;
    if (FAdobeTransform == 0)
        return false; // RGB as it is
    return !(c[0].Id == 'R' && c[1].Id == 'G' && c[2].Id == 'B');
}

// FAt is the next unread byte and is kept between calls, so each call goes on where the last one
// stopped. Table and application segments are taken in passing without returning.
TJpegMarkerReader::TStep TJpegMarkerReader::Next()
{
    const std::size_t size = FData.size();
    if (!FStarted)
    {
        if (size < 4 || FData[0] != 0xFF || FData[1] != Soi)
            return TStep::Refused;
        FStarted = true;
        FAt = 2;
    }
    for (;;)
    {
        // To the next marker: a scan's data, or bytes out of place that libjpeg passes over.
        if (FAt >= size)
        {
            FCutShort = true;
            if (FInScan)
                FDataEnd = size;
            return FSawFrame ? TStep::End : TStep::Refused;
        }
        if (FData[FAt] != 0xFF)
        {
            if (!FInScan)
                FExtraneous = true;
            const void* mark = std::memchr(FData.data() + FAt, 0xFF, size - FAt);
            FAt =
                mark ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(mark) - FData.data()) : size;
            continue;
        }
        if (FAt + 1 >= size)
            return TStep::Refused; // cut inside a marker
        const std::uint8_t marker = FData[FAt + 1];
        if (marker == 0xFF)
        {
            // One byte at a time keeps the last 0xFF of a run as the marker's own: FF FF D9 ends
            // up read as FF D9.
            ++FAt; // fill before a marker
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))
        {
            // A stuffed byte or a restart marker: a scan's data (elsewhere libjpeg passes over them).
            FExtraneous = FExtraneous || (!FInScan && marker == 0x00);
            FAt += 2;
            continue;
        }
        if (FInScan)
        {
            FInScan = false;
            // FAt is still on the marker's 0xFF, which makes this the exclusive end of the data.
            FDataEnd = FAt;
        }
        if (marker == Eoi)
            return FSawFrame ? TStep::End : TStep::Refused;
        if (marker == Soi)
            return TStep::Refused;
        if (marker == Tem)
        {
            FAt += 2;
            continue;
        }
        if (FAt + 4 > size)
            return TStep::Refused;
        // The length counts its own two bytes but not the marker: 00 43 is 67, so the segment ends
        // 69 bytes after FAt and n is 65, room for one table of 8-bit quantisation steps.
        const std::size_t length = std::size_t{FData[FAt + 2]} << 8 | FData[FAt + 3];
        const std::size_t at = FAt, body = FAt + 4, end = FAt + 2 + length;
        // A length of 0 or 1 would make the unsigned n below wrap round to a huge number.
        if (length < 2 || end > size)
            return TStep::Refused; // libjpeg reads on into a fake end of image, and may refuse
        const std::size_t n = length - 2;
        // Moved before the body is read, so that the next turn or call resumes after this segment.
        FAt = end;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2)
        {
            if (!ReadFrame(body, n, marker))
                return TStep::Refused;
            return TStep::Frame;
        }
        if (marker == Sos)
        {
            if (!ReadScan(at, body, n))
                return TStep::Refused;
            FInScan = true;
            return TStep::Scan;
        }
        if (marker == Dht)
        {
            if (!ReadHuffman(body, n))
                return TStep::Refused;
        }
        else if (marker == Dqt)
        {
            if (!ReadQuant(body, n))
                return TStep::Refused;
        }
        else if (marker == Dri)
        {
            if (n != 2)
                return TStep::Refused;
            FRestartInterval = FData[body] << 8 | FData[body + 1];
        }
        else if (marker >= 0xE0 && marker <= 0xEF)
        {
            // libjpeg chooses the colour space by the segments before the first scan.
            const std::uint8_t* p = FData.data() + body;
            // Begin is 0 only until a scan has been read, as offset 0 holds the start-of-image
            // marker.
            if (FScan.Begin != 0)
                continue;
            if (marker == 0xE0 && n >= 14 && std::equal(p, p + 5, "JFIF"))
                FJfif = true;
            else if (marker == 0xEE && n >= 12 && std::equal(p, p + 5, "Adobe"))
                FAdobeTransform = p[11];
        }
        else if (marker != Com && marker != Dnl)
            return TStep::Refused; // another kind of frame, arithmetic coding, a reserved marker
    }
}

// The body is six fixed bytes and three for each component, so three components need n to be 15. A
// refusal can leave FFrame partly filled; it is complete once FSawFrame is set.
bool TJpegMarkerReader::ReadFrame(std::size_t body, std::size_t n, std::uint8_t marker)
{
    if (FSawFrame || n < 6)
        return false;
    const std::uint8_t* p = FData.data() + body;
    FFrame.Progressive = marker == 0xC2;
    FFrame.Height = p[1] << 8 | p[2];
    FFrame.Width = p[3] << 8 | p[4];
    const int count = p[5];
    if (p[0] != 8 || FFrame.Width == 0 || FFrame.Height == 0 || FFrame.Width > MostSide ||
        FFrame.Height > MostSide || count == 0 || count > MostComponents ||
        n != 6 + 3 * static_cast<std::size_t>(count))
        return false;
    for (int c = 0; c < count; ++c)
    {
        TComponent component;
        component.Id = p[6 + 3 * c];
        component.H = p[7 + 3 * c] >> 4;
        component.V = p[7 + 3 * c] & 15;
        component.QuantTable = p[8 + 3 * c];
        if (component.H < 1 || component.H > MostSampling || component.V < 1 || component.V > MostSampling)
            return false;
        // The largest factors are known only after the last component, so the ratios are tested in
        // a second loop: 4, 2 and 1 pass together, 3 beside 2 does not.
        FFrame.MaxH = std::max(FFrame.MaxH, component.H);
        FFrame.MaxV = std::max(FFrame.MaxV, component.V);
        FFrame.Components.push_back(component);
    }
    // libjpeg's upsampling takes whole ratios only.
    for (const TComponent& c : FFrame.Components)
        if (FFrame.MaxH % c.H != 0 || FFrame.MaxV % c.V != 0)
            return false;
    FSawFrame = true;
    return true;
}

// Fills a local scan and stores it last, so after a refusal Scan() still gives the scan before.
bool TJpegMarkerReader::ReadScan(std::size_t at, std::size_t body, std::size_t n)
{
    if (!FSawFrame || n < 1)
        return false;
    const std::uint8_t* p = FData.data() + body;
    const std::size_t count = p[0];
    if (count < 1 || count > 4 || n != 4 + 2 * count)
        return false;
    TScan scan;
    scan.Begin = at;
    scan.DataBegin = body + n;
    // libjpeg's match: the i-th component named is one of the frame's first four whose place is
    // not before i, and not one named already.
    const std::size_t frameCount = std::min<std::size_t>(FFrame.Components.size(), 4);
    for (std::size_t i = 0; i < count; ++i)
    {
        const int id = p[1 + 2 * i];
        std::size_t found = frameCount;
        // Starting at i forbids going back: a scan naming the frame's components 2 and then 0 is
        // refused, since the second search begins at 1.
        for (std::size_t c = i; c < frameCount && found == frameCount; ++c)
            if (FFrame.Components[c].Id == id)
                found = c;
        if (found == frameCount ||
            std::any_of(scan.Components.begin(), scan.Components.end(),
                        [&](const TScanComponent& s) { return s.Index == int(found); }))
            return false;
        scan.Components.push_back({static_cast<int>(found), p[2 + 2 * i] >> 4, p[2 + 2 * i] & 15});
    }
    const std::uint8_t* tail = p + 1 + 2 * count;
    scan.Ss = tail[0];
    scan.Se = tail[1];
    scan.Ah = tail[2] >> 4;
    scan.Al = tail[2] & 15;
    scan.BlocksInMcu = 0;
    for (const TScanComponent& s : scan.Components)
    {
        const TComponent& c = FFrame.Components[static_cast<std::size_t>(s.Index)];
        // A lone component has one block in its MCU whatever its sampling; factors of 2x2, 1x1 and
        // 1x1 together give 4 + 1 + 1 = 6.
        scan.BlocksInMcu += count == 1 ? 1 : c.H * c.V;
    }
    if (scan.BlocksInMcu > MostBlocksInMcu)
        return false;
    bool needsDc = true, needsAc = true;
    if (FFrame.Progressive)
    {
        const bool dc = scan.Ss == 0;
        // A DC scan holds coefficient 0 alone, while an AC band lies within 1 to 63 and has one
        // component. A refinement adds exactly one bit, so Ah 2 must come with Al 1.
        if ((dc && scan.Se != 0) || (!dc && (scan.Ss > scan.Se || scan.Se > 63 || count != 1)) ||
            (scan.Ah != 0 && scan.Al != scan.Ah - 1) || scan.Al > 13)
            return false;
        needsDc = dc && scan.Ah == 0;
        needsAc = !dc;
    }
    for (const TScanComponent& s : scan.Components)
    {
        // The header's four-bit table numbers go up to 15, so the test against 3 must come first
        // to keep the index within the four tables.
        if ((needsDc && (s.DcTable > 3 || !TableUsable(FDc[static_cast<std::size_t>(s.DcTable)], true))) ||
            (needsAc && (s.AcTable > 3 || !TableUsable(FAc[static_cast<std::size_t>(s.AcTable)], false))))
            return false;
        // The quantisation table is taken once, at the component's first scan.
        TComponent& c = FFrame.Components[static_cast<std::size_t>(s.Index)];
        if (!c.Latched)
        {
            if (c.QuantTable > 3 || !FQuantDefined[static_cast<std::size_t>(c.QuantTable)])
                return false;
            c.Quant = FQuantDc[static_cast<std::size_t>(c.QuantTable)];
            c.Latched = true;
        }
    }
    FScan = std::move(scan);
    return true;
}

bool TJpegMarkerReader::TableUsable(const TTable& table, bool dc) const
{
    // libjpeg's own table is used where a file defines none; ours are never guessed.
    if (!table.Defined)
        return false;
    // After each length, code is one past the last code handed out. One code of length 1 and one
    // of length 2 give 1, then 2 + 1 = 3; two of length 3 then make 6 + 2 = 8, which equals 1 << 3
    // and is refused, while a single one makes 7 and passes.
    std::int32_t code = 0;
    int k = 0;
    for (int l = 1; l <= 16; ++l, code <<= 1)
    {
        code += table.Counts[static_cast<std::size_t>(l)];
        k += table.Counts[static_cast<std::size_t>(l)];
        if (code >= (1 << l))
            return false; // more codes than the length holds, or a code of ones only
    }
    if (dc)
        for (int i = 0; i < k; ++i)
            if (table.Values[static_cast<std::size_t>(i)] > 15)
                return false;
    return true;
}

bool TJpegMarkerReader::ReadHuffman(std::size_t body, std::size_t n)
{
    const std::uint8_t* p = FData.data() + body;
    std::size_t at = 0;
    // A table starts with an index byte and 16 counts, so fewer than 17 bytes cannot hold one. The
    // checks below keep at from passing n, so n - at does not wrap.
    while (n - at > 16)
    {
        const int index = p[at];
        TTable table;
        int total = 0;
        for (std::size_t i = 1; i <= 16; ++i)
            total += table.Counts[i] = p[at + i];
        at += 17;
        if (total > 256 || static_cast<std::size_t>(total) > n - at)
            return false;
        std::copy(p + at, p + at + total, table.Values.begin());
        at += static_cast<std::size_t>(total);
        // 0x11 is AC table 1; other high bits stay in id and fail the test, as 0x20 gives 32.
        const int id = index & ~0x10;
        if (id > 3)
            return false;
        table.Defined = true;
        ((index & 0x10) ? FAc : FDc)[static_cast<std::size_t>(id)] = table;
    }
    return at == n;
}

bool TJpegMarkerReader::ReadQuant(std::size_t body, std::size_t n)
{
    const std::uint8_t* p = FData.data() + body;
    for (std::size_t q = 0; q < n;)
    {
        const bool wide = (p[q] >> 4) != 0;
        const int id = p[q] & 15;
        if (id > 3 || q + 1 + (wide ? 128u : 64u) > n)
            return false;
        // Only the first entry, the DC step, is kept; the other 63 are skipped.
        FQuantDc[static_cast<std::size_t>(id)] = wide ? (p[q + 1] << 8) | p[q + 2] : p[q + 1];
        FQuantDefined[static_cast<std::size_t>(id)] = true;
        q += 1 + (wide ? 128u : 64u);
    }
    return true;
}
