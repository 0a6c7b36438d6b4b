/*
 * Turns a request into the bytes of one message and back. Encoding writes the optional token lines
 * first and the raise or code line last; decoding takes the same lines off the front of a view in
 * the same order, so the two must change together. What is left after the tokens has to match one
 * closing line exactly, so trailing bytes are refused.
 */
#include "HandOverRequest.h"

#include "FingerprintCodes.h"

namespace {

constexpr QByteArrayView RaiseMessage = "raise\n";
constexpr QByteArrayView CodePrefix = "code ";
constexpr QByteArrayView StartupPrefix = "startup ";
constexpr QByteArrayView ActivationPrefix = "activation ";
// "code ", five letters and the line end.
constexpr qsizetype CodeMessageSize = CodePrefix.size() + 5 + 1;

// The header builds the limit from literals; this stops the build when the two spellings drift
// apart.
static_assert(MaxHandOverMessageSize == StartupPrefix.size() + ActivationPrefix.size() +
                                            2 * (MaxLaunchTokenSize + 1) + CodeMessageSize);

QByteArray tokenLine(QByteArrayView prefix, const QByteArray &token)
{
    return token.isEmpty() ? QByteArray() : prefix.toByteArray() + token + '\n';
}

// Takes a line "prefix token\n" off the front of `message` into `token`, when the message
// starts with `prefix`. False when that line is there but not whole or its token not usable.
bool takeTokenLine(QByteArrayView &message, QByteArrayView prefix, QByteArray &token)
{
    if (!message.startsWith(prefix))
        return true;
    const qsizetype end = message.indexOf('\n');
    if (end < 0)
        return false;
    // No prefix holds a newline, so `end` is at least the prefix's size: in "startup ab\n" it is
    // 10, which leaves 2 bytes from offset 8.
    const QByteArrayView value = message.sliced(prefix.size(), end - prefix.size());
    if (!isUsableLaunchToken(value))
        return false;
    token = value.toByteArray();
    message = message.sliced(end + 1);
    return true;
}

} // namespace

HandOverRequest requestFromArguments(const QStringList &arguments)
{
    if (arguments.size() == 1 && reading::isFingerprintCode(arguments.first()))
        return {arguments.first()};
    return {};
}

QByteArray encodeHandOver(const HandOverRequest &request)
{
    const QByteArray tokens = tokenLine(StartupPrefix, request.launch.startupId) +
                              tokenLine(ActivationPrefix, request.launch.activationToken);
    if (request.code.isEmpty())
        return tokens + RaiseMessage.toByteArray();
    return tokens + CodePrefix.toByteArray() + request.code.toLatin1() + '\n';
}

std::optional<HandOverRequest> decodeHandOver(QByteArrayView message)
{
    HandOverRequest request;
    // An absent token line passes, but with the two swapped the startup line stays in `message`
    // and matches neither ending.
    if (message.size() > MaxHandOverMessageSize ||
        !takeTokenLine(message, StartupPrefix, request.launch.startupId) ||
        !takeTokenLine(message, ActivationPrefix, request.launch.activationToken))
        return std::nullopt;
    if (message == RaiseMessage)
        return request;
    // The exact size, 5 + 5 + 1 = 11, also keeps the slice below in range.
    if (message.size() != CodeMessageSize || !message.startsWith(CodePrefix) ||
        !message.endsWith('\n'))
        return std::nullopt;
    request.code = QString::fromLatin1(message.sliced(CodePrefix.size(), 5));
    if (!reading::isFingerprintCode(request.code))
        return std::nullopt;
    return request;
}
