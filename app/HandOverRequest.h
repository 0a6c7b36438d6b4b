#pragma once

// What a new start asks of the copy that already runs: choose a code and come to the front,
// or only come to the front. The program takes one command-line argument, a code, so that
// another program (the recognition window, a launcher, a script) can open a reading
// directly; the same request then travels to a running copy as one short message.
//
// On the command line, the code must be the only argument and exactly one of the 32 codes
// as the list spells them (lowercase); anything else is ignored as if there were no
// argument, so a mistyped start still opens the window as a plain start does.
//
// On the channel, a message is "raise\n" or "code " + the code + "\n", after the start's
// launch tokens, when it has them: "startup " + its startup id + "\n", then "activation " +
// its activation token + "\n". The sender closes its end after it. Only a whole message of
// exactly that form counts; anything else, a part of one or more than the longest message,
// is thrown away.

#include "LaunchActivation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

struct HandOverRequest {
    // The code to choose; empty to only bring the window to the front.
    QString code;
    // What the desktop gave the start, for the window to take the focus with.
    LaunchTokens launch = {};

    bool operator==(const HandOverRequest &) const = default;
};

// No message is longer: "startup " and "activation ", each with the longest token and a line
// end, then "code " with a code and a line end. A sender that writes more is not one of ours.
inline constexpr qsizetype MaxHandOverMessageSize =
    QByteArrayView("startup \n").size() + QByteArrayView("activation \n").size() +
    2 * MaxLaunchTokenSize + QByteArrayView("code xxxxx\n").size();

// The request a start with these arguments (the program's name left out) makes, without
// launch tokens.
HandOverRequest requestFromArguments(const QStringList &arguments);

QByteArray encodeHandOver(const HandOverRequest &request);

// The request a whole received message holds, or nothing when it is not one.
std::optional<HandOverRequest> decodeHandOver(QByteArrayView message);
