/*
 * Turns the kind of failure into one translated sentence that names the file; CannotLoad alone
 * also passes on the detail.
 */
#include "NetworkFailure.h"

#include "Messages.h"

namespace classify {

std::string networkFailure(const ModelUnavailable &unavailable)
{
    const std::string file = unavailable.file().string();
    switch (unavailable.kind()) {
    case ModelUnavailable::Kind::CannotOpen:
        return tr("cannot open the network file {1}", {file});
    case ModelUnavailable::Kind::CannotRead:
        return tr("cannot read the network file {1}", {file});
    case ModelUnavailable::Kind::NotExpected:
        return tr("the network file {1} is not the one this program was built with", {file});
    // Handled after the switch, so that a value matching no case still gets a message.
    case ModelUnavailable::Kind::CannotLoad:
        break;
    }
    return tr("cannot load the network file {1}: {2}", {file, unavailable.detail()});
}

} // namespace classify
