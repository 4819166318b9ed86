/*
 * Builds small WAVE files in memory and checks which of them IsCompleteWave accepts. Chunk writes
 * one RIFF chunk, Riff wraps chunks into a whole file, and each row joins them in a sound or
 * broken order before the test reads the result through a QBuffer.
 */
#include "platform/sound/SoundFileSource.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

namespace {

// Writes the id, a little-endian length and the body. A declaredLength of zero or more replaces
// the true length, which is how rows lie about a size. An odd body gets a pad byte that the length
// does not count.
QByteArray Chunk(const QByteArray& id, const QByteArray& body, qint64 declaredLength = -1)
{
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(declaredLength < 0 ? body.size() : declaredLength), length.data());
    QByteArray chunk = id + length + body;
    if (body.size() % 2)
        chunk += '\0';
    return chunk;
}

QByteArray Riff(const QByteArray& chunks)
{
    return Chunk("RIFF", "WAVE" + chunks);
}

// 16-bit mono PCM at 8 kHz.
const QByteArray Format = Chunk("fmt ", QByteArray::fromHex("01000100401f0000803e000002001000"));
const QByteArray Samples(800, '\x10');

} // namespace

class tst_SoundFileSource : public QObject {
    Q_OBJECT

private slots:
    void IsCompleteWave_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("complete");

        QTest::newRow("plain") << Riff(Format + Chunk("data", Samples)) << true;
        // "INFOx" has five bytes, so its chunk is followed by a pad byte; a reader that does not
        // skip it looks for the next chunk one byte too early.
        QTest::newRow("chunks before the data, one of odd length")
            << Riff(Format + Chunk("LIST", "INFOx") + Chunk("fact", "abcd") + Chunk("data", Samples)) << true;
        // The samples start at byte 44 of 844, so cutting 300 leaves 500 of the declared 800
        // bytes.
        QTest::newRow("data cut short") << Riff(Format + Chunk("data", Samples)).chopped(300) << false;
        QTest::newRow("data longer than declared (trailing chunk)")
            << Riff(Format + Chunk("data", Samples) + Chunk("junk", "zz")) << true;
        QTest::newRow("data declared longer than the file")
            << Riff(Format + Chunk("data", Samples, 0xFFFFFFF0)) << false;
        QTest::newRow("empty data") << Riff(Format + Chunk("data", {})) << false;
        QTest::newRow("no format before the data") << Riff(Chunk("data", Samples) + Format) << false;
        QTest::newRow("no data chunk") << Riff(Format) << false;
        QTest::newRow("chunk running past the end")
            << Riff(Format + Chunk("LIST", "abcd", 5000) + Chunk("data", Samples)) << false;
        QTest::newRow("not WAVE") << Chunk("RIFF", "AVI " + Format + Chunk("data", Samples)) << false;
        QTest::newRow("text") << QByteArray("This is not a sound.\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QByteArray manyChunks;
        for (int i = 0; i < 100; ++i)
            manyChunks += Chunk("pad ", "xx");
        // Every chunk here is well formed, yet the file is refused: the search for the data has a
        // limit, and a hundred chunks go beyond it.
        QTest::newRow("endless chunks before the data") << Riff(Format + manyChunks + Chunk("data", Samples)) << false;
    }

    void IsCompleteWave()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, complete);
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The leading :: reaches the free function, which the test method of the same name hides.
        QCOMPARE(::IsCompleteWave(buffer), complete);
    }
};

QTEST_APPLESS_MAIN(tst_SoundFileSource)
#include "tst_SoundFileSource.moc"
