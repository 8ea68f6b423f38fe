#pragma once
// The code signer of the system ssaver-make runs on, for signing what a show
// ships (authoring/code_signing.h): osslsigncode on Linux, the Windows SDK's
// signtool on Windows, each found in PATH's fully qualified folders only,
// never in the current folder or beside ssaver-make.
#include "authoring/code_signing.h"

#include <string>

namespace ssaver {

// Raises AppError saying what to install when there is none.
Signer findSigner();

// Signs `input` into `output` (the same file, or a copy made new) with the
// system's signer, the password read as `options` say; raises AppError with
// the signer's message when it fails. The MSI and every other file a show
// ships is signed through this.
void signFile(const SigningOptions& options, const std::string& input, const std::string& output,
              const std::string& description);

}  // namespace ssaver
