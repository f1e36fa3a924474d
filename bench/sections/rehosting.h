#pragma once
// A frame given to another top-level window (as a "pop out" does), from setParent to its picture
// shown there, against a fresh frame shown in that window, from show() to its first picture
// (its SDL window, renderer and first drawing made on the way).
#include "section.h"

Section RehostingCost();
