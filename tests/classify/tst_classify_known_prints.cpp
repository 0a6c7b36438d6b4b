// Labelled prints as the five fingers of a hand: the code the classifier gives, in words and
// in --json, is the code their labels make, with a ? for each arch. Skipped (77) without
// the labelled prints.

#include "ClassifierRun.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <sys/resource.h>

namespace {

// Indexed by position in the hand, thumb first, so entry i belongs to prints[i] and to character i
// of the code. The Chinese output is matched against these words exactly.
const QStringList FingerNames = {"拇指", "食指", "中指", "无名指", "小指"};

// W whorl, L and R loops, A and T arches: the letter each should give in the code.
QChar codeLetter(const QString &label)
{
    if (label == "W")
        return 'o';
    // Whatever is not W, L or R falls to a question mark, including the empty label of a print
    // that labels.tsv does not list. Labels W, R, A give "ox?".
    return label == "L" || label == "R" ? 'x' : '?';
}

// A print enlarged `scale` times and tinted as skin, as a phone photo of a fingertip.
QImage photoOf(const QImage &print, double scale)
{
    QImage photo =
        print.convertToFormat(QImage::Format_RGB32)
            .scaled(print.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&photo);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(photo.rect(), QColor(240, 190, 160));
    return photo;
}

// The largest peak resident memory of the programs this test has started and seen end.
long childrenPeakKiB()
{
    rusage use{};
    ::getrusage(RUSAGE_CHILDREN, &use);
    return use.ru_maxrss;
}

} // namespace

class KnownPrintsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fiveFingersGiveTheirCode_data();
    void fiveFingersGiveTheirCode();
    void jsonAnswersParseBack_data() { fiveFingersGiveTheirCode_data(); }
    void jsonAnswersParseBack();
    void photoSizedColourPictureGivesTheSameAnswer_data();
    void photoSizedColourPictureGivesTheSameAnswer();
    void cardScannedSidewaysIsSaidToBe();
    void handOfPhotosTakesAboutTheMemoryOfOne();

private:
    QStringList paths(const QStringList &prints) const;
    QString code(const QStringList &prints) const;

    QString m_dir;
    QHash<QString, QString> m_labels; // file → W, L, R, A or T
};

void KnownPrintsTest::initTestCase()
{
    m_dir = fingerprintsDir();
    QFile labels(m_dir + "/labels.tsv");
    QVERIFY(labels.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!labels.atEnd()) {
        // readLine keeps the line break. Without trimmed it would stay on the label, "W" would no
        // longer match, and the print would count as a question mark.
        const QList<QByteArray> fields = labels.readLine().trimmed().split('\t');
        if (fields.size() == 2)
            m_labels.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]));
    }
}

QStringList KnownPrintsTest::paths(const QStringList &prints) const
{
    QStringList paths;
    for (const QString &print : prints)
        paths << m_dir + '/' + print;
    return paths;
}

QString KnownPrintsTest::code(const QStringList &prints) const
{
    QString code;
    for (const QString &print : prints)
        code += codeLetter(m_labels.value(print));
    return code;
}

// Thumb to little finger; prints the analysis names with a clear margin.
void KnownPrintsTest::fiveFingersGiveTheirCode_data()
{
    QTest::addColumn<QStringList>("prints");
    QTest::newRow("whorls and loops of both slants") << QStringList{
        "s0025181.png", "s0026969.png", "s0024355.png", "s0026041.png", "s0025609.png"};
    QTest::newRow("a plain and a tented arch") << QStringList{
        "s0026041.png", "s0026907.png", "s0025609.png", "s0024517.png", "s0025181.png"};
}

void KnownPrintsTest::fiveFingersGiveTheirCode()
{
    QFETCH(QStringList, prints);
    const QString expected = code(prints);
    // The words checked below are the Chinese ones.
    const ClassifierRun run = runClassifier(paths(prints), {"LC_ALL=zh_CN.UTF-8"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QStringList lines = run.outLines();
    // Five finger lines, then the code at index 5 and the advice at index 6.
    QCOMPARE(lines.size(), 7);
    QStringList unjudged;
    for (int i = 0; i < 5; ++i) {
        const QString &line = lines[i];
        QVERIFY2(line.startsWith(FingerNames[i]) && line.endsWith(prints[i]), qPrintable(line));
        if (expected[i] == 'o')
            QVERIFY2(line.contains("斗"), qPrintable(line));
        else if (expected[i] == 'x')
            QVERIFY2(line.contains("簸箕"), qPrintable(line));
        else
            QVERIFY2(line.contains("弓形纹") || line.contains("无法判断"), qPrintable(line));
        // Collected in finger order, as the advice line must name them in that order.
        if (expected[i] == '?')
            unjudged << FingerNames[i];
    }
    QCOMPARE(lines[5], "指纹编码：" + expected);
    if (unjudged.isEmpty()) {
        QCOMPARE(lines[6], "请在主窗口的指纹列表中选择 " + expected + "。");
    } else {
        // The brackets at both ends make the list exact, with no finger missing or added: for the
        // code "o?x?x" the line must contain （食指、无名指）.
        QVERIFY2(lines[6].contains("（" + unjudged.join("、") + "）"), qPrintable(lines[6]));
    }
}

void KnownPrintsTest::jsonAnswersParseBack()
{
    QFETCH(QStringList, prints);
    const QString expected = code(prints);
    const ClassifierRun run = runClassifier(QStringList{"--json"} + paths(prints));
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> answers = run.jsonLines();
    QCOMPARE(answers.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QJsonObject &answer = answers[i];
        QCOMPARE(answer.value("file").toString(), paths(prints)[i]);
        const QString answered = answer.value("class").toString();
        if (expected[i] == '?') {
            QVERIFY2(answered == "arch" || answered == "unsure", qPrintable(answered));
        } else {
            QCOMPARE(answered, expected[i] == 'o' ? "whorl" : "loop");
            QVERIFY(!answer.value("cores").toArray().isEmpty());
        }
        const double confidence = answer.value("confidence").toDouble(-1);
        QVERIFY(confidence >= 0 && confidence <= 1);
        QVERIFY(answer.value("seconds").toDouble(-1) >= 0);
        QCOMPARE(answer.value("turned").toInt(-1), 0);
        // Every singular point is a pair inside the 832 × 768 print.
        for (const char *kind : {"cores", "deltas"}) {
            for (const QJsonValue &point : answer.value(kind).toArray()) {
                const QJsonArray xy = point.toArray();
                QCOMPARE(xy.size(), 2);
                QVERIFY(xy[0].toDouble(-1) >= 0 && xy[0].toDouble() < 832);
                QVERIFY(xy[1].toDouble(-1) >= 0 && xy[1].toDouble() < 768);
            }
        }
    }
}

void KnownPrintsTest::photoSizedColourPictureGivesTheSameAnswer_data()
{
    QTest::addColumn<QString>("print");
    QTest::newRow("whorl") << "s0025181.png";
    QTest::newRow("loop") << "s0026969.png";
}

// A print enlarged 3.8 times (about 10 megapixels, as a phone photo of a fingertip) and
// tinted as skin, saved as JPEG: the same class, and its singular points where the
// original's are, scaled, since they are given in the picture's own pixels.
void KnownPrintsTest::photoSizedColourPictureGivesTheSameAnswer()
{
    QFETCH(QString, print);
    const double scale = 3.8;
    const QImage original(m_dir + '/' + print);
    QVERIFY(!original.isNull());
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    QVERIFY(photoOf(original, scale).save(path, "JPG", 90));

    const ClassifierRun run = runClassifier({"--json", m_dir + '/' + print, path});
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> answers = run.jsonLines();
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[1].value("class"), answers[0].value("class"));
    for (const char *kind : {"cores", "deltas"}) {
        const QJsonArray before = answers[0].value(kind).toArray();
        const QJsonArray after = answers[1].value(kind).toArray();
        QCOMPARE(after.size(), before.size());
        for (const QJsonValue &point : after) {
            const QPointF scaledBack(point[0].toDouble() / scale, point[1].toDouble() / scale);
            const bool nearOne =
                std::any_of(before.begin(), before.end(), [&](const QJsonValue &p) {
                    return QLineF(scaledBack, QPointF(p[0].toDouble(), p[1].toDouble())).length() <
                           30;
                });
            QVERIFY2(nearOne, kind);
        }
    }
}

// The answer is the upright card's, and the user hears that the card lay turned.
void KnownPrintsTest::cardScannedSidewaysIsSaidToBe()
{
    const QString print = m_dir + "/s0025181.png";
    QTemporaryDir dir;
    const QString turned = dir.filePath("turned.png");
    // Clockwise as the picture is seen, its rows running down.
    QVERIFY(QImage(print).transformed(QTransform().rotate(90)).save(turned));
    const ClassifierRun run = runClassifier({"--json", print, turned});
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> answers = run.jsonLines();
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[1].value("class"), answers[0].value("class"));
    QCOMPARE(answers[1].value("turned").toInt(), 90);
    QVERIFY2(answers[1].value("note").toString().contains("90 degrees clockwise"),
             run.out.constData());
    QVERIFY(!answers[0].contains("note"));
    QCOMPARE(run.errLines(), QStringList("tessaryn-classify: " + turned + ": " +
                                         answers[1].value("note").toString()));
}

// Five large photos are answered in about the memory one takes: each picture's pixels and
// print area go once it is answered, and only the answers wait for the words.
void KnownPrintsTest::handOfPhotosTakesAboutTheMemoryOfOne()
{
    const QImage print(m_dir + "/s0026969.png");
    QVERIFY(!print.isNull());
    QTemporaryDir dir;
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer holds freed memory back to catch late uses of it, which would count here
    // as memory kept.
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":quarantine_size_mb=0");
#endif
    const QString path = dir.filePath("photo.jpg");
    const QImage photo = photoOf(print, 6); // about 23 megapixels
    QVERIFY(photo.save(path, "JPG", 90));
    QCOMPARE(runClassifier({path}).exitCode, 0);
    const long one = childrenPeakKiB();
    QCOMPARE(runClassifier({path, path, path, path, path}).exitCode, 0);
    const long five = childrenPeakKiB();
    const long printAreaKiB = long(photo.width()) * photo.height() / 1024;
    QVERIFY2(five - one < printAreaKiB / 2,
             qPrintable(QString("one photo %1 KiB, five %2 KiB").arg(one).arg(five)));
}

// Written out in place of Qt Test's main macro, so that execWithPrints runs the test object and
// decides the exit code. The application object is built first and exists for the whole run.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    KnownPrintsTest test;
    return execWithPrints(test, argc, argv);
}

#include "tst_classify_known_prints.moc"
