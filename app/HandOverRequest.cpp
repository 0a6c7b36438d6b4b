/*
 * Builds a request from the arguments and converts it to and from its channel message; an empty
 * code stands for a plain raise throughout.
 */
#include "HandOverRequest.h"

#include "FingerprintCodes.h"

namespace {

constexpr QByteArrayView RaiseMessage = "raise\n";
constexpr QByteArrayView CodePrefix = "code ";

} // namespace

HandOverRequest requestFromArguments(const QStringList &arguments)
{
    if (arguments.size() == 1 && reading::isFingerprintCode(arguments.first()))
        return {arguments.first()};
    return {};
}

QByteArray encodeHandOver(const HandOverRequest &request)
{
    if (request.code.isEmpty())
        return RaiseMessage.toByteArray();
    return CodePrefix.toByteArray() + request.code.toLatin1() + '\n';
}

std::optional<HandOverRequest> decodeHandOver(QByteArrayView message)
{
    if (message == RaiseMessage)
        return HandOverRequest{};
    // The length is exact: 5 for the prefix, 5 for the code and 1 for the newline make 11, so the
    // slice below stays in range.
    if (message.size() != MaxHandOverMessageSize || !message.startsWith(CodePrefix) ||
        !message.endsWith('\n'))
        return std::nullopt;
    const QString code = QString::fromLatin1(message.sliced(CodePrefix.size(), 5));
    if (!reading::isFingerprintCode(code))
        return std::nullopt;
    return HandOverRequest{code};
}
