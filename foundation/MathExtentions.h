#pragma once

#include <cstdint>

// Small numeric helpers. Invalid ranges are logged and give minValue (or newMin).
namespace game::MathExtentions {

// Wraps into minValue..maxValue, both included.
int Repeat(int value, int minValue, int maxValue);
// Wraps into [minValue, maxValue).
float Repeat(float value, float minValue, float maxValue);
float Abs(float value);
// The lowest int has no positive counterpart; it gives the highest int.
int Abs(int value);
float Clamp(float value);
float Clamp(float value, float minValue, float maxValue);
float AbsClamp(float value);
float AbsClamp(float value, float minValue, float maxValue);
// Nearest integer, halves to the even neighbour; not-a-number gives 0, out of range saturates.
int ToInt(float value);
// Packs -1..1 into a byte (not-a-number as 0); ToFloat01 unpacks it.
std::uint8_t ToByte01(float value);
float ToFloat01(std::uint8_t value);
float RemapValue(float value, float oldMin, float oldMax, float newMin, float newMax);

}  // namespace game::MathExtentions
