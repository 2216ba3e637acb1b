// Numbers as level documents carry them: 32-bit floats in the general format
// with at most 7 significant digits, written and read the same way on every
// machine whatever its locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bt {

/// The document form of a float: 7 significant digits, "." separator, no
/// trailing zeros, no point for whole values; fixed notation for decimal
/// exponents -4 to 6 ("0.0001", "1234567"), scientific beyond ("1E-05",
/// "1.234568E+07"). Negative zero writes "0". NaN writes "0" and the
/// infinities write the largest float, so a document always stays valid JSON.
std::string FormatFloat(float value);

/// Parses decimal text ("1.5", "-2", "1E-05", "+3", ".5") into a float.
/// Surrounding spaces are allowed; anything else that is not part of the
/// number, an empty text, NaN, infinity or a value out of the float range
/// gives no value.
std::optional<float> ParseFloat(std::string_view text);

/// An angle in degrees brought into [0, 360), the form rotations are written in
/// (-90 -> 270, 360 -> 0, -0 -> 0).
float NormalizeDegrees(float degrees);

}  // namespace bt
