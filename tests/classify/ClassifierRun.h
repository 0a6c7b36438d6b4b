#pragma once
// Starting the built classifier (TESSARYN_CLASSIFY) and collecting what it printed.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

struct ClassifierRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;

    QStringList outLines() const;
    QStringList errLines() const;
    // Each line of --json output as an object; a line that is not one fails the test
    // through the empty object it gives.
    QList<QJsonObject> jsonLines() const;
};

// Runs the classifier with `arguments`, waiting generously: a loaded machine is slow, but
// a hang must still end the test. `environment` adds or replaces variables ("NAME=value").
ClassifierRun runClassifier(const QStringList &arguments, const QStringList &environment = {});

// The labelled prints, or an empty string when they are not there.
QString fingerprintsDir();

// Runs `test` when the labelled prints are there; without them says so and returns ctest's
// skip code, 77.
int execWithPrints(QObject &test, int argc, char *argv[]);
