#pragma once

// The application object as tests use it: errors that escape a handler are recorded here
// instead of being shown in an error box.

#include "TApplication.h"

#include <QStringList>

class TestApplication : public TApplication {
public:
    TestApplication(int &argc, char **argv);

    static TestApplication &instance() { return static_cast<TestApplication &>(*Application); }

    // The messages of the errors reported since the last call, oldest first.
    QStringList takeErrors();

protected:
    void ShowException(const QString &message) override;

private:
    QStringList m_errors;
};

// Use in place of QTEST_MAIN for tests that create forms or controls.
#define TESSARYN_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TestApplication application(argc, argv);                                                   \
        application.Initialize();                                                                  \
        application.Title = QStringLiteral("Tessaryn查询");                                        \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
