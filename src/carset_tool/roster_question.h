#pragma once
// The roster command ("-0"): the question before the roster's player line is patched.

namespace mforge {

// Asks whether to patch the roster and does so on "y" or "Y"; end of input counts as no.
// False when the patch failed.
bool askAndPatchRoster();

}  // namespace mforge
