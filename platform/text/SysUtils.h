#pragma once

// Errors of the program. Handlers never catch them: whatever escapes an event handler
// reaches TApplication::HandleException, which shows its Message in the error box.

#include <QString>

#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message)
        : Message(std::move(message))
        , m_utf8(Message.toUtf8())
    {
    }
    const char *what() const noexcept override { return m_utf8.constData(); }

    const QString Message;

private:
    QByteArray m_utf8;
};

// A file could not be opened or read; the message names its full path and the reason.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};
