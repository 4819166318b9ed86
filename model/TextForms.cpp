#include "model/TextForms.h"

#include <QLocale>
#include <QStringView>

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

namespace {

// Writes 0..99 as two digits at `out`. The clock builds its texts from these
// every second: they go without formatting machinery.
void WriteTwoDigits(QChar* out, int value)
{
    out[0] = QChar(u'0' + value / 10);
    out[1] = QChar(u'0' + value % 10);
}

} // namespace

QString TwoDigitText(int value)
{
    if (value < 0 || value >= 100)
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    QString text(2, u'0');
    WriteTwoDigits(text.data(), value);
    return text;
}

QString TimeText(const QDateTime& now)
{
    const QTime time = now.time();
    QString text(8, u':');
    WriteTwoDigits(text.data(), time.hour());
    WriteTwoDigits(text.data() + 3, time.minute());
    WriteTwoDigits(text.data() + 6, time.second());
    return text;
}

QString DateText(const QDateTime& now)
{
    const QDate date = now.date();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(TwoDigitText(date.month()), TwoDigitText(date.day()));
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

namespace {

// Scans the number's parts in turn. Written out rather than as a regular
// expression: the store reads its numbers before the first window, and a
// compiled pattern brings the regular expression library's pages in with it.
class NumberScanner {
public:
    explicit NumberScanner(QStringView text) : text_(text) {}

    // [+-]? (digits [. digits] | . digits) ([eE] [+-]? digits)?, and nothing
    // else.
    bool PlainNumber()
    {
        Sign();
        const qsizetype whole = Digits();
        qsizetype fraction = 0;
        if (Take(u'.'))
            fraction = Digits();
        if (whole == 0 && fraction == 0)
            return false;
        if (Take(u'e') || Take(u'E')) {
            Sign();
            if (Digits() == 0)
                return false;
        }
        return at_ == text_.size();
    }

private:
    bool Take(QChar c)
    {
        if (at_ == text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    void Sign()
    {
        if (!Take(u'+'))
            Take(u'-');
    }

    qsizetype Digits()
    {
        const qsizetype from = at_;
        while (at_ < text_.size() && IsAsciiDigit(text_[at_]))
            ++at_;
        return at_ - from;
    }

    QStringView text_;
    qsizetype at_ = 0;
};

} // namespace

std::optional<double> NumberFromText(const QString& text)
{
    const QString number = text.trimmed();
    if (!NumberScanner(number).PlainNumber())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
