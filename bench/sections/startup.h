#pragma once
// Start-up: process start to the first present, a form with a frame against a bare Qt window
// wrapped by raw SDL 2 (both run by startup_probe).
#include "section.h"

Section StartUp();
