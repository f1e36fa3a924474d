/*
 * Formats through snprintf: 1.5 with 3 decimals gives 1.500.
 */
#include "section.h"

#include <cstdio>

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}
