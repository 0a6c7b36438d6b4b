// Five labelled prints as one hand: the code the classifier gives, in words and in --json,
// is the code their labels make. Skipped (77) without the labelled prints.

#include "ClassifierRun.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <cstdio>

namespace {

// Thumb to little finger: two whorls and three loops of both slants, each named with a
// clear margin, so the hand reads oxxox.
const QStringList HandPrints = {"s0025181.png", "s0026969.png", "s0024355.png", "s0026041.png",
                                "s0025609.png"};

} // namespace

class KnownPrintsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fiveFingersGiveTheirCode();
    void jsonAnswersParseBack();

private:
    QStringList handPaths() const;

    QString m_dir;
    QHash<QString, QString> m_labels; // file → W, L, R, A or T
    QString m_code;
};

void KnownPrintsTest::initTestCase()
{
    m_dir = fingerprintsDir();
    QFile labels(m_dir + "/labels.tsv");
    QVERIFY(labels.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!labels.atEnd()) {
        const QList<QByteArray> fields = labels.readLine().trimmed().split('\t');
        if (fields.size() == 2)
            m_labels.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]));
    }
    for (const QString &print : HandPrints) {
        const QString label = m_labels.value(print);
        QVERIFY2(label == "W" || label == "L" || label == "R", qPrintable(print));
        m_code += label == "W" ? 'o' : 'x';
    }
}

QStringList KnownPrintsTest::handPaths() const
{
    QStringList paths;
    for (const QString &print : HandPrints)
        paths << m_dir + '/' + print;
    return paths;
}

void KnownPrintsTest::fiveFingersGiveTheirCode()
{
    const ClassifierRun run = runClassifier(handPaths());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 7);
    const QStringList fingers = {"拇指", "食指", "中指", "无名指", "小指"};
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(lines[i].startsWith(fingers[i]), qPrintable(lines[i]));
        QVERIFY2(lines[i].contains(m_code[i] == 'o' ? "斗" : "簸箕"), qPrintable(lines[i]));
        QVERIFY(lines[i].endsWith(HandPrints[i]));
    }
    QCOMPARE(lines[5], "指纹编码：" + m_code);
    QCOMPARE(lines[6], "请在主窗口的指纹列表中选择 " + m_code + "。");
}

void KnownPrintsTest::jsonAnswersParseBack()
{
    const ClassifierRun run = runClassifier(QStringList{"--json"} + handPaths());
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> answers = run.jsonLines();
    QCOMPARE(answers.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QJsonObject &answer = answers[i];
        QCOMPARE(answer.value("file").toString(), handPaths()[i]);
        QCOMPARE(answer.value("class").toString(), m_code[i] == 'o' ? "whorl" : "loop");
        const double confidence = answer.value("confidence").toDouble(-1);
        QVERIFY(confidence > 0 && confidence <= 1);
        QVERIFY(answer.value("seconds").toDouble(-1) >= 0);
        // Every singular point is a pair inside the 832 × 768 print.
        QVERIFY(!answer.value("cores").toArray().isEmpty());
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

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (fingerprintsDir().isEmpty()) {
        std::printf("SKIP: the labelled prints are not in %s (set TESSARYN_FINGERPRINTS_DIR)\n",
                    qPrintable(qEnvironmentVariable("TESSARYN_FINGERPRINTS")));
        return 77;
    }
    KnownPrintsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_classify_known_prints.moc"
