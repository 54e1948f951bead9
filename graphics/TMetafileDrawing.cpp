#include "graphics/TMetafileDrawing.h"

#include "utils/TCpuTimeLimit.h"

#include <QPainter>
#include <QSemaphore>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Whether a number in the value passes the bound: the digits before its point, plus a positive
// exponent, tell its size.
bool ValueHasAbsurdNumber(const char* begin, const char* end)
{
    // The bound 1e7 prints as 8 digits, so this is 7: 9999999 passes, while 10000000 and 1e7 (1 +
    // 7 = 8) do not.
    const int maxDigits =
        static_cast<int>(std::to_string(static_cast<long long>(TMetafileDrawing::MaxCoordinate)).size()) - 1;
    for (const char* p = begin; p < end; ++p)
    {
        if (!IsDigit(*p) || (p > begin && (IsDigit(p[-1]) || p[-1] == '.')))
            continue;
        int digits = 0;
        while (p < end && IsDigit(*p))
            ++digits, ++p;
        // The fraction adds nothing to the size and is skipped.
        while (p < end && (IsDigit(*p) || *p == '.'))
            ++p;
        int exponent = 0;
        if (p + 1 < end && (*p == 'e' || *p == 'E'))
        {
            const char* q = p + 1;
            const bool negative = *q == '-';
            if (*q == '-' || *q == '+')
                ++q;
            // Stopping at 1000 keeps a long run of exponent digits from overflowing the int; the
            // digits left over are skipped by the outer loop, as each follows a digit.
            while (q < end && IsDigit(*q) && exponent < 1000)
                exponent = exponent * 10 + (*q++ - '0');
            // A negative exponent shrinks the number: 12345678e-3 counts as 8 - 3 = 5 digits.
            if (negative)
                exponent = -exponent;
            p = q;
        }
        if (digits + exponent > maxDigits)
            return true;
        // Undoes the loop's own step, so the character after the number is looked at too.
        --p;
    }
    return false;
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
        // Tested before the other declarations, because character data may hold a > of its own.
        // Without an end mark, at becomes npos and the outer search stops.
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
        // Quoted values are jumped over whole, so a > inside one does not end the element.
        for (++at; at < text.size() && text[at] != '>'; ++at)
        {
            if (text[at] != '"' && text[at] != '\'')
                continue;
            const std::size_t close = text.find(text[at], at + 1);
            if (close == std::string_view::npos)
                return false;
            // Steps back over the equals sign and spaces, then over the name: both d="..." and d =
            // "..." give d.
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
            // The # test also spares colours, as #00000000 would count as 8 digits.
            if (!reference && ValueHasAbsurdNumber(value.data(), value.data() + value.size()))
                return true;
            at = close;
        }
    }
    return false;
}

// `held` is the drawing's share of the budget, given back when it returns.
QImage TMetafileDrawing::Draw(const QByteArray& svg, QSize target,
                              [[maybe_unused]] TDecodeBudget::TReservation held,
                              std::chrono::milliseconds limit)
{
    const TCpuTimeLimit bound(limit);
    QSvgRenderer renderer(svg);
    return Painted(renderer, target);
}

QImage TMetafileDrawing::Draw(QSvgRenderer& renderer, QSize target,
                              [[maybe_unused]] TDecodeBudget::TReservation held,
                              std::chrono::milliseconds limit)
{
    const TCpuTimeLimit bound(limit);
    return Painted(renderer, target);
}

QImage TMetafileDrawing::Painted(QSvgRenderer& renderer, QSize target)
{
    if (!renderer.isValid())
        throw std::runtime_error("The metafile's drawing could not be read");
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::runtime_error("Not enough memory to draw the metafile");
    image.fill(Qt::transparent);
    // The toolkit's fills hand every fill of more than a few dozen rows to its global thread pool
    // in pieces, unless they are drawn on one of that pool's threads: at a wallpaper's size that
    // is thousands of hand-overs, which cost more CPU than the fills. On a pool thread they stay
    // on it.
    const auto draw = [&] {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(QPointF(0, 0), QSizeF(target));
        painter.setClipRect(frame);
        renderer.render(&painter, frame);
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread()))
    {
        draw();
        return image;
    }
    QSemaphore done;
    pool->start([&] {
        draw();
        done.release();
    });
    done.acquire();
    return image;
}
