#include "TestApplication.h"

TestApplication::TestApplication(int &argc, char **argv)
    : TApplication(argc, argv)
{
    OnException = [this](TObject *, const QString &message) { m_errors.append(message); };
}

QStringList TestApplication::takeErrors()
{
    return std::exchange(m_errors, {});
}
