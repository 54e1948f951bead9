#include "graphics/TMetafileDrawing.h"

#include "utils/TThreadCpuClock.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace {

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Whether a number in the value passes the bound: the digits before its point, plus a positive
// exponent, tell its size.
bool ValueHasAbsurdNumber(const char* begin, const char* end)
{
    const int maxDigits =
        static_cast<int>(std::to_string(static_cast<long long>(TMetafileDrawing::MaxCoordinate)).size()) - 1;
    for (const char* p = begin; p < end; ++p)
    {
        if (!IsDigit(*p) || (p > begin && (IsDigit(p[-1]) || p[-1] == '.')))
            continue;
        int digits = 0;
        while (p < end && IsDigit(*p))
            ++digits, ++p;
        while (p < end && (IsDigit(*p) || *p == '.'))
            ++p;
        int exponent = 0;
        if (p + 1 < end && (*p == 'e' || *p == 'E'))
        {
            const char* q = p + 1;
            const bool negative = *q == '-';
            if (*q == '-' || *q == '+')
                ++q;
            while (q < end && IsDigit(*q) && exponent < 1000)
                exponent = exponent * 10 + (*q++ - '0');
            if (negative)
                exponent = -exponent;
            p = q;
        }
        if (digits + exponent > maxDigits)
            return true;
        --p;
    }
    return false;
}

// How often a drawing's CPU time is looked at.
constexpr std::chrono::milliseconds CheckEvery{10};

struct TJob
{
    std::optional<TThreadCpuClock> Clock; // the drawing thread's, once it runs
    QByteArray Svg;
    QSize Target;
    TDecodeBudget::TReservation Held;
    QImage Image;
    std::string Error;
    bool Done = false;
    std::mutex Lock;
    std::condition_variable Finished;
};

void Render(TJob& job)
{
    {
        const std::lock_guard lock(job.Lock);
        job.Clock = TThreadCpuClock::OfThisThread();
    }
    QImage image;
    std::string error;
    {
        QSvgRenderer renderer(job.Svg);
        if (!renderer.isValid())
            error = "The metafile's drawing could not be read";
        else
        {
            image = QImage(job.Target, QImage::Format_ARGB32_Premultiplied);
            if (image.isNull())
                error = "Not enough memory to draw the metafile";
            else
            {
                image.fill(Qt::transparent);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                const QRectF frame(QPointF(0, 0), QSizeF(job.Target));
                painter.setClipRect(frame);
                renderer.render(&painter, frame);
            }
        }
    }
    const std::lock_guard lock(job.Lock);
    job.Image = std::move(image);
    job.Error = std::move(error);
    job.Done = true;
    job.Held.Release();
    job.Finished.notify_all();
}

} // namespace

bool TMetafileDrawing::HasAbsurdCoordinates(const QByteArray& svg)
{
    // Attribute values of elements only: declarations, text runs and embedded pictures (links)
    // hold digits of other kinds.
    const std::string_view text(svg.constData(), static_cast<std::size_t>(svg.size()));
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos)
    {
        if (text.compare(at, 9, "<![CDATA[") == 0)
        {
            at = text.find("]]>", at);
            continue;
        }
        if (at + 1 < text.size() && (text[at + 1] == '!' || text[at + 1] == '?'))
        {
            at = text.find('>', at);
            continue;
        }
        for (++at; at < text.size() && text[at] != '>'; ++at)
        {
            if (text[at] != '"' && text[at] != '\'')
                continue;
            const std::size_t close = text.find(text[at], at + 1);
            if (close == std::string_view::npos)
                return false;
            std::size_t name = at;
            while (name > 0 && (text[name - 1] == '=' || text[name - 1] == ' '))
                --name;
            std::size_t nameStart = name;
            while (nameStart > 0 && text[nameStart - 1] != ' ' && text[nameStart - 1] != '<')
                --nameStart;
            const std::string_view attribute = text.substr(nameStart, name - nameStart);
            const std::string_view value = text.substr(at + 1, close - at - 1);
            // Names and references (ids, links, url(#...)) are no coordinates.
            const bool reference =
                attribute == "id" || attribute.ends_with("href") || value.find('#') != std::string_view::npos;
            if (!reference && ValueHasAbsurdNumber(value.data(), value.data() + value.size()))
                return true;
            at = close;
        }
    }
    return false;
}

QImage TMetafileDrawing::Draw(const QByteArray& svg, QSize target, TDecodeBudget::TReservation held,
                              std::chrono::milliseconds limit)
{
    auto job = std::make_shared<TJob>();
    job->Svg = svg;
    job->Target = target;
    job->Held = std::move(held);
    std::thread([job] { Render(*job); }).detach();
    std::unique_lock lock(job->Lock);
    // The drawing's own CPU time decides, looked at now and then: a machine busy with other work
    // makes a good drawing slower, not more costly. Its clock is read only while it runs.
    while (!job->Finished.wait_for(lock, CheckEvery, [&] { return job->Done; }))
        if (job->Clock && job->Clock->Used() > limit)
            throw std::runtime_error("The metafile takes too long to draw");
    if (!job->Error.empty())
        throw std::runtime_error(job->Error);
    return std::move(job->Image);
}
