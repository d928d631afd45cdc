#pragma once

#include <string>

#include "base/Markers.h"

namespace Quorvalin::Framework::Net {

/// The client's own certificate, offered in a TLS handshake when the server asks for one. Both
/// texts are PEM; CertificatePem may hold the chain after the leaf. Empty: nothing is offered.
struct QV_NO_SCRIPT CertificateCollection {
    std::string CertificatePem;
    std::string PrivateKeyPem;

    bool Empty() const { return CertificatePem.empty(); }
};

}  // namespace Quorvalin::Framework::Net
