// What a start asks of the running copy: read from its arguments, and read back from the
// bytes the channel carries with the start's launch tokens. Anything that is not exactly a
// code, or exactly a message, must come to nothing.

#include "HandOverRequest.h"

#include <QtTest>

// Checks both ways a HandOverRequest comes about, from a start's arguments and from channel bytes,
// and then that encodeHandOver and decodeHandOver agree. The rows fix the message form: an
// optional `startup` line, an optional `activation` line, then `raise` or `code` with five
// letters, each x or o, and a line feed after every line. Failure differs between the two:
// unusable arguments still give a request, with an empty code, while an unusable message gives
// none at all. The functions are called directly, without an application object or a channel.
Q_DECLARE_METATYPE(HandOverRequest)
Q_DECLARE_METATYPE(std::optional<HandOverRequest>)

class HandOverRequestTest : public QObject {
    Q_OBJECT

private slots:
    void fromArguments_data();
    void fromArguments();
    void decode_data();
    void decode();
    void everyRequestSurvivesTheChannel_data();
    void everyRequestSurvivesTheChannel();
};

void HandOverRequestTest::fromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("code");

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("a code") << QStringList{"oxoxo"} << QStringLiteral("oxoxo");
    QTest::newRow("all loops") << QStringList{"xxxxx"} << QStringLiteral("xxxxx");
    QTest::newRow("upper case") << QStringList{"OXOXO"} << QString();
    QTest::newRow("mixed case") << QStringList{"oXoxo"} << QString();
    QTest::newRow("four letters") << QStringList{"oxox"} << QString();
    QTest::newRow("six letters") << QStringList{"oxoxox"} << QString();
    QTest::newRow("another letter") << QStringList{"oxoxa"} << QString();
    QTest::newRow("zero for o") << QStringList{"0x0x0"} << QString();
    QTest::newRow("file name") << QStringList{"oxoxo.txt"} << QString();
    QTest::newRow("path") << QStringList{"../oxox"} << QString();
    QTest::newRow("spaces around") << QStringList{" oxoxo"} << QString();
    QTest::newRow("full-width letters") << QStringList{"ｏｘｏｘｏ"} << QString();
    QTest::newRow("empty") << QStringList{""} << QString();
    QTest::newRow("two codes") << QStringList{"oxoxo", "xxxxx"} << QString();
    QTest::newRow("option before") << QStringList{"--code", "oxoxo"} << QString();
    QTest::newRow("option") << QStringList{"--help"} << QString();
}

void HandOverRequestTest::fromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, code);
    // Leaving out the launch tokens makes the comparison expect them empty: arguments alone never
    // supply any.
    QCOMPARE(requestFromArguments(arguments), HandOverRequest{code});
}

void HandOverRequestTest::decode_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<std::optional<HandOverRequest>>("request");
    // Not the same as HandOverRequest{}, which is a valid request to raise the window without
    // choosing a code.
    const std::optional<HandOverRequest> nothing;

    QTest::newRow("raise") << QByteArray("raise\n") << std::optional(HandOverRequest{});
    QTest::newRow("code") << QByteArray("code oxoxo\n")
                          << std::optional(HandOverRequest{QStringLiteral("oxoxo")});
    QTest::newRow("empty") << QByteArray() << nothing;
    QTest::newRow("raise cut short") << QByteArray("rai") << nothing;
    QTest::newRow("raise without end") << QByteArray("raise") << nothing;
    QTest::newRow("code without end") << QByteArray("code oxoxo") << nothing;
    QTest::newRow("code cut short") << QByteArray("code ox") << nothing;
    QTest::newRow("two messages") << QByteArray("raise\nraise\n") << nothing;
    QTest::newRow("code then more") << QByteArray("code oxoxo\nx") << nothing;
    QTest::newRow("CR LF") << QByteArray("code oxoxo\r\n") << nothing;
    QTest::newRow("upper case") << QByteArray("code OXOXO\n") << nothing;
    QTest::newRow("other letter") << QByteArray("code oxoxa\n") << nothing;
    // With the trailing space this has the same 11 bytes as a good message, so a check of the
    // length alone would let it through.
    QTest::newRow("short code, padded") << QByteArray("code oxox \n") << nothing;
    // The length is given because the constructor would otherwise stop at the NUL and leave "code
    // ox", which is already tested above. Counted out: 5 bytes for "code ", 5 for the code with
    // its NUL, 1 for the line feed.
    QTest::newRow("NUL in code") << QByteArray("code ox\0xo\n", 11) << nothing;
    // Five bytes stand where the code belongs, so only a check of each byte can refuse them.
    QTest::newRow("high bytes") << QByteArray("code \xEF\xBD\x8F\xEF\xBD\n") << nothing;
    QTest::newRow("path") << QByteArray("code ../..\n") << nothing;
    QTest::newRow("other word") << QByteArray("show oxoxo\n") << nothing;
    QTest::newRow("oversized") << QByteArray(4096, 'o') << nothing;

    // Builds the expected request with the tokens in message order; leaving out `code` means a
    // raise.
    const auto launched = [](const char *startupId, const char *activationToken,
                             const char *code = "") {
        return std::optional(HandOverRequest{QString::fromLatin1(code),
                                             {QByteArray(startupId), QByteArray(activationToken)}});
    };
    // Exactly at the limit and still accepted; the "token too long" row adds a single byte and
    // loses the whole message, not just the token.
    const QByteArray longest(MaxLaunchTokenSize, 't');
    QTest::newRow("startup id, raise")
        << QByteArray("startup menu-7_TIME1234\nraise\n") << launched("menu-7_TIME1234", "");
    QTest::newRow("both tokens, code") << QByteArray("startup s-1\nactivation a:b/c=\ncode oxoxo\n")
                                       << launched("s-1", "a:b/c=", "oxoxo");
    QTest::newRow("activation token alone")
        << QByteArray("activation 9f2e\nraise\n") << launched("", "9f2e");
    QTest::newRow("longest tokens")
        << "startup " + longest + "\nactivation " + longest + "\ncode xxxxx\n"
        << std::optional(HandOverRequest{QStringLiteral("xxxxx"), {longest, longest}});
    QTest::newRow("token too long") << "startup " + longest + "t\nraise\n" << nothing;
    // The order is fixed, with the startup id first, although either line may be missing.
    QTest::newRow("tokens the other way round")
        << QByteArray("activation a\nstartup s\nraise\n") << nothing;
    QTest::newRow("startup id twice") << QByteArray("startup a\nstartup b\nraise\n") << nothing;
    // A token that is not there is expressed by leaving out its line, so a line without a value is
    // an error.
    QTest::newRow("empty token") << QByteArray("startup \nraise\n") << nothing;
    QTest::newRow("space in token") << QByteArray("startup a b\nraise\n") << nothing;
    QTest::newRow("quote in token") << QByteArray("startup a\"b\nraise\n") << nothing;
    QTest::newRow("high byte in token") << QByteArray("startup a\xE9\nraise\n") << nothing;
    // Token lines only accompany a request; without `raise` or `code` after them there is nothing
    // to follow.
    QTest::newRow("token, no request") << QByteArray("startup a\n") << nothing;
    QTest::newRow("token cut short") << QByteArray("startup abc") << nothing;
    QTest::newRow("token before a bad code") << QByteArray("startup a\ncode oxoxa\n") << nothing;
}

void HandOverRequestTest::decode()
{
    QFETCH(QByteArray, message);
    QFETCH(std::optional<HandOverRequest>, request);
    QCOMPARE(decodeHandOver(message), request);
}

void HandOverRequestTest::everyRequestSurvivesTheChannel_data()
{
    QTest::addColumn<HandOverRequest>("request");
    // Fills the tokens with the last printable ASCII character, so the upper end of the accepted
    // range makes the trip as well.
    const QByteArray longest(MaxLaunchTokenSize, '~');
    QTest::newRow("raise") << HandOverRequest{};
    for (const char *code : {"xxxxx", "ooooo", "xoxox"})
        QTest::newRow(code) << HandOverRequest{QString::fromLatin1(code)};
    QTest::newRow("raise, startup id") << HandOverRequest{QString(), {"x-2_TIME77", {}}};
    QTest::newRow("code, activation token")
        << HandOverRequest{QStringLiteral("oxxoo"), {{}, "token-5"}};
    QTest::newRow("code, longest tokens")
        << HandOverRequest{QStringLiteral("oxxoo"), {longest, longest}};
}

void HandOverRequestTest::everyRequestSurvivesTheChannel()
{
    QFETCH(HandOverRequest, request);
    const QByteArray message = encodeHandOver(request);
    QVERIFY(message.size() <= MaxHandOverMessageSize);
    // Compares the whole request, so a token lost or swapped on the way fails here even when the
    // code is right.
    QCOMPARE(decodeHandOver(message), std::optional(request));
}

QTEST_APPLESS_MAIN(HandOverRequestTest)
#include "tst_hand_over_request.moc"
