/*
 * Hashes the bytes with a single libcrypto call and spells the digest as hex text; a failure
 * reported by the library becomes an exception.
 */
#include "Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace classify {

std::string sha256Hex(std::span<const unsigned char> bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 could not be computed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0x3a becomes "3a".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xf];
    }
    return text;
}

} // namespace classify
