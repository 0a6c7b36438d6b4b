// Decoding of reading files: the byte-order mark chooses the encoding, otherwise the
// locale's character set does; nothing is dropped silently.

#include "TextDecoding.h"

#include <QtTest>

// Feeds raw bytes and a character set name to `decodeText` and compares the resulting string with
// the expected one. QtTest runs `decodes_data` first, then `decodes` once per row of the table it
// built. The character set is an argument, so one run can cover several without switching the
// process's locale.
class TextDecodingTest : public QObject {
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
};

void TextDecodingTest::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QString>("text");

    const QString fu = QStringLiteral("斗");
    QTest::newRow("UTF-8 mark wins over the locale")
        << QByteArray("\xEF\xBB\xBF\xE6\x96\x97") << QByteArray("GB18030") << fu;
    // The low byte comes first: 97 65 is U+6597, the same character that the next row spells 65
    // 97.
    QTest::newRow("UTF-16 LE mark")
        << QByteArray("\xFF\xFE\x97\x65", 4) << QByteArray("UTF-8") << fu;
    QTest::newRow("UTF-16 BE mark")
        << QByteArray("\xFE\xFF\x65\x97", 4) << QByteArray("UTF-8") << fu;
    QTest::newRow("locale GB18030")
        << QByteArray("\xB6\xB7\r\nA") << QByteArray("GB18030") << fu + QStringLiteral("\nA");
    // GB18030 takes E6 96 as one two-byte character; 97 is then a lead byte with nothing after it
    // and becomes U+FFFD.
    QTest::newRow("UTF-8 text read as GB18030 is garbled, not lost")
        << QByteArray("\xE6\x96\x97") << QByteArray("GB18030") << QStringLiteral("鏂\uFFFD");
    QTest::newRow("locale ASCII: high bytes become U+FFFD")
        << QByteArray("a\xB6z") << QByteArray("ANSI_X3.4-1968") << QStringLiteral("a\uFFFDz");
    QTest::newRow("unknown locale charset read as ASCII")
        << QByteArray("ok\x80") << QByteArray("NO-SUCH-CHARSET") << QStringLiteral("ok\uFFFD");
    QTest::newRow("GB18030 cut off at the end")
        << QByteArray("A\xB6") << QByteArray("GB18030") << QStringLiteral("A\uFFFD");

    // C3 needs a continuation byte and "(" is not one, so only C3 is replaced and "(" survives.
    // The literal is split because `\xBF` would otherwise take the following "a" as another hex
    // digit.
    QTest::newRow("invalid UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                 "a\xC3(b")
                                   << QByteArray("UTF-8") << QStringLiteral("a\uFFFD(b");
    QTest::newRow("UTF-8 cut off at the end, one U+FFFD per byte")
        << QByteArray("\xE6\x96") << QByteArray("UTF-8") << QStringLiteral("\uFFFD\uFFFD");
    // The explicit size keeps the bytes after the NUL, where the constructor would otherwise stop.
    // 41 00 gives "A"; the single 42 left over gives U+FFFD.
    QTest::newRow("UTF-16 of odd length") << QByteArray("\xFF\xFE"
                                                        "A\0B",
                                                        5)
                                          << QByteArray("UTF-8") << QStringLiteral("A\uFFFD");
    QTest::newRow("UTF-16 lone surrogate") << QByteArray("\xFF\xFE\x00\xD8"
                                                         "A\0",
                                                         6)
                                           << QByteArray("UTF-8") << QStringLiteral("\uFFFDA");
    // D83D and DE00 combine into U+1F600, so a valid pair must not be replaced half by half.
    QTest::newRow("UTF-16 surrogate pair kept")
        << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QByteArray("UTF-8")
        << QString::fromUtf8("\xF0\x9F\x98\x80");
    // Only the first mark is removed.
    QTest::newRow("a second mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx")
                                           << QByteArray("UTF-8") << QStringLiteral("\uFEFFx");
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QByteArray("UTF-8") << QString();
    QTest::newRow("CR only") << QByteArray("one\rtwo\r") << QByteArray("UTF-8")
                             << QStringLiteral("one\ntwo\n");
    // CR LF counts as one line end but CR CR as two, so each blank line survives.
    QTest::newRow("CR, LF and CR LF mixed, blank lines kept")
        << QByteArray("a\r\n\r\nb\r\rc\n\nd") << QByteArray("UTF-8")
        << QStringLiteral("a\n\nb\n\nc\n\nd");
    // In UTF-16 a zero byte separates CR from LF, so the pair can only be recognised among decoded
    // characters, not raw bytes.
    QTest::newRow("CR LF in UTF-16") << QByteArray("\xFE\xFF\0a\0\r\0\n\0b", 10)
                                     << QByteArray("UTF-8") << QStringLiteral("a\nb");
    QTest::newRow("NUL bytes kept") << QByteArray("a\0b", 3) << QByteArray("UTF-8")
                                    << QString(QStringLiteral("a") + QChar(0) + u'b');
}

void TextDecodingTest::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codeset);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes, codeset), text);
}

QTEST_GUILESS_MAIN(TextDecodingTest)
#include "tst_text_decoding.moc"
