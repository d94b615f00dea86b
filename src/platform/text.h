#pragma once
// Small text helpers with the C library's DOS-era meaning (base/text.h), under the platform's
// names.
#include "base/text.h"

namespace platform {

using base::hasLoneCarriageReturn;
using base::isBlank;
using base::lowerCase;
using base::lowerCaseInPlace;
using base::parseDecimal;
using base::parseDecimalAt;
using base::upperCase;

}  // namespace platform
