#pragma once

namespace cadernal {

// Rounds a value to n decimals (0 means 2) on its decimal text, half away from zero.
// Raises ConvertError when the value's text is in exponent notation with a separator.
double ArredondaValor(int n, double value);

// Rounds a mark to half points: .1/.2 down, .3 to .7 to .5, .8/.9 up.
double ArredondaMeioPonto(double value);

} // namespace cadernal
