/*
 * Reported messages queue up in m_errors until takeErrors() moves them out, leaving the list
 * empty.
 */
#include "TestApplication.h"

TestApplication::TestApplication(int &argc, char **argv)
    : TApplication(argc, argv)
{
}

QStringList TestApplication::takeErrors()
{
    return std::exchange(m_errors, {});
}

void TestApplication::ShowException(const QString &message)
{
    m_errors.append(message);
}
