#include "model/TextForms.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString DecimalIntegerText(qint64 value)
{
    return QString::number(value);
}

QString DecimalNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString SingleNumberText(float value)
{
    // Seven significant digits, then the shortest text of that decimal, so
    // that neither trailing zeros nor an exponent appear (12345678 -> 12345680).
    return DecimalNumberText(QString::number(static_cast<double>(value), 'e', 6).toDouble());
}

QString TwoDigitText(int value)
{
    // The clock builds its texts from these every second: the common case
    // goes without formatting machinery.
    if (value >= 0 && value < 100) {
        const QChar digits[] = {QChar(u'0' + value / 10), QChar(u'0' + value % 10)};
        return QString(digits, 2);
    }
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString TimeText(const QDateTime& now)
{
    // Built in place: the clock reads it every second.
    const QTime time = now.time();
    const int fields[] = {time.hour(), time.minute(), time.second()};
    QString text(8, u':');
    QChar* out = text.data();
    for (const int field : fields) {
        *out++ = QChar(u'0' + field / 10);
        *out++ = QChar(u'0' + field % 10);
        ++out;
    }
    return text;
}

QString DateText(const QDateTime& now)
{
    const QDate date = now.date();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(TwoDigitText(date.month()), TwoDigitText(date.day()));
}

std::optional<double> NumberFromText(const QString& text)
{
    static const QRegularExpression plainNumber(
        QStringLiteral(R"(^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$)"));
    if (!plainNumber.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
