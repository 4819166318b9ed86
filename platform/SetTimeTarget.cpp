/*
 * Checks set-time and set-date texts in two stages, first their shape and then whether the value
 * exists, and converts a date and time in a zone to UTC. An empty optional stands for each kind of
 * failure, without telling them apart.
 */
#include "platform/SetTimeTarget.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <array>

namespace {

// The three numbers of "nn<sep>nn<sep>nn" with the given digit counts.
std::optional<std::array<int, 3>> ThreeNumbers(const QString& text, const QRegularExpression& form)
{
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The forms capture at most four ASCII digits, so toInt can neither fail nor overflow.
    return std::array<int, 3>{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

} // namespace

std::optional<QTime> TimeFromSetText(const QString& timeText)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(([0-9]{2}):([0-9]{2}):([0-9]{2}))")));
    const auto numbers = ThreeNumbers(timeText, form);
    if (!numbers)
        return std::nullopt;
    const auto [hour, minute, second] = *numbers;
    if (!QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QTime(hour, minute, second);
}

std::optional<QDate> DateFromSetText(const QString& dateText)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(([0-9]{4})/([0-9]{2})/([0-9]{2}))")));
    const auto numbers = ThreeNumbers(dateText, form);
    if (!numbers)
        return std::nullopt;
    // "0000/01/01" has the right shape but is refused here, as QDate has no year 0.
    const auto [year, month, day] = *numbers;
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<qint64> UtcMicroseconds(QDate date, QTime time, const QTimeZone& zone)
{
    const QDateTime local(date, time, zone);
    // Qt marks a wall-clock time inside a forward jump as invalid.
    if (!local.isValid())
        return std::nullopt;
    const qint64 msecs = local.toMSecsSinceEpoch();
    // Zero is refused too: 1970-01-01 00:00:00 UTC gives nothing, one second later gives 1000 ms
    // and so 1000000.
    if (msecs <= 0)
        return std::nullopt;
    return msecs * 1000;
}
