/*
 * Sorts an errno into missing, not permitted or any other system failure, and pairs that kind with
 * the text systemError gives for it.
 */
#include "UnreadablePicture.h"

#include "Messages.h"

#include <cerrno>

namespace classify {

UnreadablePicture UnreadablePicture::fromErrno(int error)
{
    const Kind kind = error == ENOENT || error == ENOTDIR ? Kind::Missing
                      : error == EACCES || error == EPERM ? Kind::NotPermitted
                                                          : Kind::SystemError;
    return UnreadablePicture(kind, systemError(error));
}

} // namespace classify
